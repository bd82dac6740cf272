/*
 * Tests grid drawing through a recording device context. It covers the phase carried from one area
 * to the next so adjoining areas draw one continuous grid, phase reset to an area's edge, a pen
 * for each level, frame sides, and the geometry helpers for zero spacing and start phase. The two
 * helpers pick vertical and horizontal lines out of the recorded primitives.
 */
#include "render/DrawGrid.h"
#include "render/GridGeometry.h"
#include "tests/render/PaperHarness.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace render {
namespace {

using test::PaperHarness;

// Keeps only lines whose two ends share an x, that is vertical ones, by their x.
std::vector<int> VerticalLineXs(const RecordingDC& dc) {
    std::vector<int> xs;
    for (const Primitive& p : dc.OfKind(Primitive::kLine)) {
        if (p.points[0].x == p.points[1].x)
            xs.push_back(p.points[0].x);
    }
    return xs;
}

std::vector<int> HorizontalLineYs(const RecordingDC& dc) {
    std::vector<int> ys;
    for (const Primitive& p : dc.OfKind(Primitive::kLine)) {
        if (p.points[0].y == p.points[1].y)
            ys.push_back(p.points[0].y);
    }
    return ys;
}

// Areas side by side, including one narrower than a spacing, draw the same
// lines as one wide area: no seam, no doubled line.
TEST(DrawGrid, ContiguousAreasContinueTheVerticalPhase) {
    PaperHarness h(MM_TEXT); // 10 units per mm
    CDrawGrid& grid = h.paper.GetGrid();
    grid.SetGridLevels(
        {.level1 = true, .level2 = false, .horizontal = false, .level3 = false, .frame = false});
    grid.DrawGrid(0, 0, 95, 50);
    const std::vector<int> whole = VerticalLineXs(h.dc);
    // Lines fall every 10 units from the left edge but not on it, and 95 leaves no line after 90.
    EXPECT_EQ(whole, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90}));

    h.dc.Clear();
    grid.DrawGrid(0, 0, 25, 50);
    grid.DrawGridContinue(25, 0, 28, 50); // narrower than 10: passes the phase on
    // The phase is the distance to the next line: after x 28 the next line is at 30, 2 units on.
    EXPECT_EQ(grid.GetPhase(CDrawGrid::kLevel1).x, 2);
    grid.DrawGridContinue(28, 0, 61, 50);
    grid.DrawGridContinue(61, 0, 95, 50);
    // 0..25 draws 10 and 20, 28..61 draws 30 to 60 and 61..95 draws the rest, matching the single
    // wide area.
    EXPECT_EQ(VerticalLineXs(h.dc), whole);
}

TEST(DrawGrid, HorizontalPhaseContinuesDownAnUpwardPaper) {
    PaperHarness h(MM_LOMETRIC);
    CDrawGrid& grid = h.paper.GetGrid();
    grid.SetGridLevels(
        {.level1 = true, .level2 = false, .horizontal = true, .level3 = false, .frame = false});
    // On an upward paper the area runs down to negative y. Lines sit at -10 and -20, and the phase
    // -5 points down to the next line at -30.
    grid.DrawGrid(0, 0, 5, -25);
    EXPECT_EQ(HorizontalLineYs(h.dc), (std::vector<int>{-10, -20}));
    EXPECT_EQ(grid.GetPhase(CDrawGrid::kLevel1).y, -5);
    h.dc.Clear();
    grid.DrawGridContinue(0, -25, 5, -50);
    // The continued area draws its bottom edge, -50, as a line.
    EXPECT_EQ(HorizontalLineYs(h.dc), (std::vector<int>{-30, -40, -50}));
}

TEST(DrawGrid, PhaseResetStartsOnTheEdgeAndEachLevelUsesItsPen) {
    PaperHarness h(MM_TEXT);
    CDrawGrid& grid = h.paper.GetGrid();
    grid.SetGridLevels(
        {.level1 = false, .level2 = true, .horizontal = false, .level3 = true, .frame = false});
    // Only level 2 is reset, so its lines start on the left edge at 7 and repeat every 50 units.
    // Level 3 keeps its phase and first falls 250 units in, at 257.
    grid.SetPhaseReset({.level1 = false, .level2 = true, .level3 = false});
    grid.DrawGrid(7, 0, 300, 10);
    std::set<int> level2;
    std::set<int> level3;
    for (const Primitive& p : h.dc.OfKind(Primitive::kLine)) {
        (p.pen == h.paper.GetPen(CECGBasePaper::kPenGrid5) ? level2 : level3).insert(p.points[0].x);
    }
    EXPECT_EQ(level2, (std::set<int>{7, 57, 107, 157, 207, 257})); // from the edge, every 5 mm
    EXPECT_EQ(level3, (std::set<int>{257}));                       // one spacing (25 mm) in
    EXPECT_EQ(h.dc.GetPen(), LOGPEN{});                            // restored
}

TEST(DrawGrid, FrameDrawsTheSwitchedSidesInOrder) {
    PaperHarness h(MM_TEXT);
    CDrawGrid& grid = h.paper.GetGrid();
    grid.SetGridLevels(
        {.level1 = false, .level2 = false, .horizontal = false, .level3 = false, .frame = true});
    grid.SetFrameSides({.left = true, .top = false, .right = true, .bottom = true});
    // The sides come left, right, then bottom. In MM_TEXT the bottom side lies at the rectangle's
    // bottom y, 40.
    grid.DrawGrid(1, 2, 30, 40);
    const auto lines = h.dc.OfKind(Primitive::kLine);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].points, (std::vector<POINT>{{1, 2}, {1, 40}}));
    EXPECT_EQ(lines[1].points, (std::vector<POINT>{{30, 2}, {30, 40}}));
    EXPECT_EQ(lines[2].points, (std::vector<POINT>{{1, 40}, {30, 40}}));
    EXPECT_EQ(lines[0].pen, h.paper.GetPen(CECGBasePaper::kPenFrame));
}

TEST(GridGeometry, NonPositiveSpacingDrawsNothingAndKeepsTheSpacingAsPhase) {
    // Zero spacing draws nothing and returns a zero phase, whatever phase is passed in.
    const GridLevelLines g = ComputeGridLevel({0, 0, 100, 100}, 0, 0, {3, 3}, 1, true);
    EXPECT_TRUE(g.lines.empty());
    EXPECT_EQ(g.phase, (POINT{0, 0}));
    // Without a reset, the start phase is truncated to whole units and its y takes the sign of the
    // direction -1. With a reset it is zero.
    EXPECT_EQ(GridStartPhase(12.7, 4.2, -1, false), (POINT{12, -4}));
    EXPECT_EQ(GridStartPhase(12.7, 4.2, -1, true), (POINT{0, 0}));
}

} // namespace
} // namespace render
