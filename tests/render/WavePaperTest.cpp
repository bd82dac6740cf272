/*
 * Tests the on-screen wave view by replaying its repaint onto a RecordingDC and checking the
 * captured lines, texts, bitmaps, fills and polylines. Each case writes a record into the
 * fixture's temporary folder and opens it at a zoom through Open, which attaches the framework and
 * data before the first Repaint. Trace segments are told apart from grid and pulse lines only by
 * their pen. One case also draws a CPrintPaper report on a printer DC to compare the two traces.
 */
#include "render/WavePaper.h"
#include "app/ECGFramework.h"
#include "render/DrawCalibration.h"
#include "render/DrawGrid.h"
#include "render/DrawLine.h"
#include "tests/render/ReportFixture.h"

#include <gtest/gtest.h>

#include <time.h>

#include <string>
#include <vector>

namespace render {
namespace {

using test::MakeRecord;

// TraceLines keeps only lines drawn with exactly this pen, so the grey (153) calibration pen and
// the grid's lines are left out.
constexpr LOGPEN kTracePen{PS_SOLID, 2, RGB(0, 0, 0)};

// Trace segments as end-point pairs in drawing order, so two traces compare segment by segment
// with ==.
std::vector<std::pair<POINT, POINT>> TraceLines(const RecordingDC& dc) {
    std::vector<std::pair<POINT, POINT>> lines;
    for (const Primitive& p : dc.OfKind(Primitive::kLine))
        if (p.pen == kTracePen)
            lines.emplace_back(p.points[0], p.points[1]);
    return lines;
}

class WavePaperTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so tz has already put JST-9 in TZ and tzset makes
    // the C library's local-time conversions use it.
    WavePaperTest() { ::tzset(); }

    // The wave view's repaint: SetDC, SetContents, ApplyGraphOptions, Draw.
    void Repaint(RecordingDC& target) {
        const int z = paper.GetZoom();
        paper.SetDC(&target);
        // The sheet's extent scaled by zoom and negated because y runs downward; integer division
        // truncates, so at zoom 150 this gives -3090 by -4455.
        paper.SetContents(0, 0, -(z * 2060 / 100), -(z * 2970 / 100));
        paper.ApplyGraphOptions({});
        // Clearing right before Draw leaves only this draw's primitives in the DC for the checks.
        target.Clear();
        paper.Draw();
    }
    // Order matters: the framework and data are set before the zoom and repaint.
    void Open(const records::CECGContentsData* record, int zoom) {
        paper.SetFramework(&framework);
        paper.SetData(record);
        paper.SetZoom(zoom);
        Repaint(dc);
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const Primitive& p : dc.OfKind(Primitive::kText))
            out.push_back(p.strText);
        return out;
    }

    testsupport::ScopedEnv tz{"TZ", std::string("JST-9")};
    testsupport::TempFolder folder;
    RecordingDC dc{test::ScreenCaps(1280, 1024)};
    app::CECGFramework framework;
    CWavePaper paper;
};

TEST_F(WavePaperTest, LaysOutTheScreenAreasAndFiveStripsAtZoom100) {
    // 3750 samples fill five strips of 875 samples each, the last one only partly.
    const auto record = MakeRecord(folder, "d.ecg", 3750);
    Open(record.get(), 100);
    EXPECT_EQ(paper.GetPaperRect(), (RECT{0, 0, 2060, -2970}));
    // The five strip rows (last five) are each 300 units tall and start 350 units apart.
    const std::vector<RECT> areas{
        {200, -85, 1950, -150},    {200, -300, 1950, -980},   {200, -236, 780, -280},
        {200, -190, 920, -230},    {200, -998, 1950, -2798},  {200, -150, 1950, -998},
        {200, -2808, 1950, -2908}, {200, -998, 1950, -1098},  {200, -1048, 1950, -1348},
        {200, -1398, 1950, -1698}, {200, -1748, 1950, -2048}, {200, -2098, 1950, -2398},
        {200, -2448, 1950, -2748}};
    // Exactly these thirteen areas, in this order.
    ASSERT_EQ(paper.GetAreaCount(), static_cast<int>(areas.size()));
    for (int i = 0; i < paper.GetAreaCount(); ++i)
        EXPECT_EQ(paper.GetAreaRect(i), areas[static_cast<std::size_t>(i)]) << "area " << i;
    ASSERT_EQ(paper.GetStripCount(), 5);
    for (int s = 0; s < 5; ++s)
        EXPECT_EQ(paper.GetStripStart(s), s * 875);

    // The pulse's flat top at the waveform area's top-left corner, 16 wide
    // per segment and 100 (10 mm) tall.
    const auto& pulse = paper.GetCalibration().GetPoints();
    // At zoom 100 the pulse's 16-unit segments give pulse[2] at x 216 and pulse[5] at x 248.
    EXPECT_EQ(pulse[0], (POINT{200, -1098}));
    EXPECT_EQ(pulse[2], (POINT{216, -998}));
    EXPECT_EQ(pulse[5], (POINT{248, -1098}));
    EXPECT_EQ(paper.GetCalibration().GetPen(), (LOGPEN{PS_SOLID, 2, RGB(153, 153, 153)}));

    // The window shows the large body picture, not the report's.
    bool wavePicture = false;
    for (const Primitive& p : dc.OfKind(Primitive::kBitmap)) {
        EXPECT_NE(p.nFormat, 255u);
        wavePicture = wavePicture || p.nFormat == 227u;
    }
    EXPECT_TRUE(wavePicture);
}

TEST_F(WavePaperTest, TraceMatchesTheReportShiftedToTheScreenAreas) {
    const auto record = MakeRecord(folder, "d.ecg", 3750);
    Open(record.get(), 100);
    const auto wave = TraceLines(dc);

    RecordingDC printer(test::A4PrinterCaps(), true);
    CPrintPaper report;
    report.SetData(record.get());
    report.SetDC(&printer);
    printer.Clear();
    report.Draw();
    auto expected = TraceLines(printer);

    ASSERT_FALSE(expected.empty());
    // Each report segment moves 18 units lower (more negative y) to land in the screen's waveform
    // areas.
    for (auto& [from, to] : expected) {
        from.y -= 18;
        to.y -= 18;
    }
    EXPECT_EQ(wave, expected);
}

TEST_F(WavePaperTest, ZoomScalesGridTracePulseAndScrollPage) {
    const auto record = MakeRecord(folder, "d.ecg", 3750);
    struct Case {
        int zoom;
        double unitsPerMm;
        int unitsPerSecond;
        int fullScale;
        int pulseHeight;
        PageSize page;
    };
    // Values scale with zoom/100. Units per mm are zoom/10, one second is 25 mm (2.5 × zoom
    // units), and the page is truncated: 125 × 1.5 = 187.5 gives 187, and 885 × 1.5 = 1327.5 gives
    // 1327.
    for (const Case& c :
         {Case{100, 10, 250, 2000, 100, {125, 885}}, Case{150, 15, 375, 3000, 150, {187, 1327}},
          Case{200, 20, 500, 4000, 200, {250, 1770}}}) {
        Open(record.get(), c.zoom);
        EXPECT_EQ(paper.GetUnitsPerMmX(), c.unitsPerMm) << c.zoom;
        EXPECT_EQ(paper.GetGrid().GetGridSpacing(CDrawGrid::kLevel1).dX, c.unitsPerMm);
        EXPECT_EQ(paper.SecondsToUnits(1), c.unitsPerSecond);
        // 1 mV (5 % of the full-scale height) is the pulse height.
        EXPECT_EQ(paper.GetFullScaleUnits(), c.fullScale) << c.zoom;
        const auto& pulse = paper.GetCalibration().GetPoints();
        EXPECT_EQ(pulse[2].y - pulse[0].y, c.pulseHeight) << c.zoom;
        EXPECT_EQ(paper.GetPageSize(), c.page) << c.zoom;
        EXPECT_EQ(paper.GetPaperRect().bottom, -(c.zoom * 2970 / 100));
    }
    // The first strip starts at the zoomed left edge of the waveform area.
    const auto lines = TraceLines(dc);
    ASSERT_FALSE(lines.empty());
    // After the loop the zoom is 200, so the area's left edge of 200 at zoom 100 becomes 400.
    EXPECT_EQ(lines.front().first.x, 400);

    // The 200 read back is also the zoom the last case set.
    paper.SetZoom(0);
    EXPECT_EQ(paper.GetZoom(), 200);
}

// At every zoom the label, the pulse and a 1 mV step of the trace agree in
// millimetres of the window's grid, as on the report.
TEST_F(WavePaperTest, EachSensitivityDrawsWhatItsLabelSaysAtEveryZoom) {
    const auto record = test::MakeStepRecord(folder, "d.ecg");
    // The record's step size in mV; MeasureScale divides the trace's step height in mm by it to
    // get traceMmPerMv.
    const double millivolts = test::StepMillivolts(*record);
    struct Case {
        int index;
        double mmPerMv;
        const char* label;
    };
    for (const int zoom : {100, 150, 200}) {
        for (const Case& c :
             {Case{0, 20, "20mm/mV"}, Case{1, 10, "10mm/mV"}, Case{2, 5, "5mm/mV"}}) {
            // Set before Open attaches the framework, yet the framework reports this index
            // afterwards.
            paper.SetSensitivity(c.index);
            Open(record.get(), zoom);
            EXPECT_EQ(framework.GetSensitivity(), c.index);
            const test::DrawnScale drawn =
                test::MeasureScale(dc.Primitives(), paper.GetUnitsPerMmY(), kTracePen,
                                   LOGPEN{PS_SOLID, 2, RGB(153, 153, 153)}, millivolts);
            EXPECT_NEAR(drawn.pulseMm, c.mmPerMv, 0.1) << zoom << " " << c.index;
            EXPECT_NEAR(drawn.traceMmPerMv, c.mmPerMv, 0.2) << zoom << " " << c.index;
            EXPECT_EQ(drawn.scaleLine, test::ScaleLine(c.label)) << zoom << " " << c.index;
        }
    }
}

TEST_F(WavePaperTest, AnUnknownSensitivityKeepsTheGainAndPrintsNoScaleLine) {
    const auto record = MakeRecord(folder, "d.ecg", 3750);
    paper.SetSensitivity(7);
    Open(record.get(), 100);
    EXPECT_EQ(framework.GetSensitivity(), 7);
    // 1333 against the 2000 that the known sensitivity cases give at zoom 100, and no "Scale:"
    // text is drawn.
    EXPECT_EQ(paper.GetFullScaleUnits(), 1333);
    for (const std::string& text : Texts())
        EXPECT_EQ(text.find("Scale:"), std::string::npos) << text;
}

TEST_F(WavePaperTest, DeskSheetAndOutlineFollowTheZoom) {
    const auto record = MakeRecord(folder, "d.ecg", 875);
    Open(record.get(), 200);
    const auto fills = dc.OfKind(Primitive::kFillRect);
    ASSERT_GE(fills.size(), 2u);
    // The grey desk fill is a fixed 50000-unit square; the white sheet fill comes next.
    EXPECT_EQ(fills[0].rc, (RECT{0, 0, 50000, -50000}));
    EXPECT_EQ(fills[0].colour, RGB(224, 224, 224));
    const RECT sheet{52, -52, 4148, -5868};
    EXPECT_EQ(fills[1].rc, sheet);
    EXPECT_EQ(fills[1].colour, RGB(255, 255, 255));
    const auto outlines = dc.OfKind(Primitive::kPolyline);
    ASSERT_FALSE(outlines.empty());
    // The outline is five points, ending on its first, so the sheet's border is closed.
    EXPECT_EQ(
        outlines[0].points,
        (std::vector<POINT>{{52, -5868}, {52, -52}, {4148, -52}, {4148, -5868}, {52, -5868}}));
}

TEST_F(WavePaperTest, FontZoomFollowsTheScreenWidth) {
    const auto record = MakeRecord(folder, "d.ecg", 875);
    Open(record.get(), 100);
    EXPECT_EQ(paper.GetFontZoom(), 100);
    // Font zoom is the screen width against 1280 at 100: 1920 gives 150 and 1024 gives 80.
    for (auto [width, zoom] : {std::pair{1920, 150}, std::pair{1024, 80}}) {
        RecordingDC screen(test::ScreenCaps(width, 1080));
        Repaint(screen);
        EXPECT_EQ(paper.GetFontZoom(), zoom) << width;
    }
}

TEST_F(WavePaperTest, OnlyPageStaysWhenPagingAndAnEmptyRecordDoesNotSpoilTheNext) {
    const auto record = MakeRecord(folder, "d.ecg", 3750);
    records::CECGContentsData empty;
    // An empty record yields no strips and no trace lines but must still draw without failing.
    Open(&empty, 150);
    EXPECT_EQ(paper.GetStripCount(), 0);
    EXPECT_TRUE(TraceLines(dc).empty());

    paper.SetData(record.get());
    Repaint(dc);
    // With a single page, paging either way returns -1 and the current page stays 0.
    EXPECT_EQ(paper.NextPage(), -1);
    EXPECT_EQ(paper.PreviousPage(), -1);
    Repaint(dc);
    EXPECT_EQ(paper.GetCurrentPage(), 0);
    EXPECT_EQ(paper.GetStripCount(), 5);
    EXPECT_FALSE(TraceLines(dc).empty());
}

// At a low sampling rate the recording needs more strips than a page holds:
// the sheet pages on with its grid, and a page kept from a longer recording
// is no page of a shorter one.
TEST_F(WavePaperTest, ARecordingLongerThanOnePagePagesOnWithItsGrid) {
    records::RecordFields fields;
    fields.sampleRate = 50; // 4375 samples: 87.5 s, 13 strips of 7 s
    const auto slow = MakeRecord(folder, "slow.ecg", 4375, fields);
    Open(slow.get(), 100);
    // 13 strips at five per page make three pages: 5, 5 and 3.
    ASSERT_EQ(paper.GetPageCount(), 3);
    const int stripsOnPage[] = {5, 5, 3};
    for (int page = 0; page < 3; ++page) {
        EXPECT_EQ(paper.GetCurrentPage(), page);
        EXPECT_EQ(paper.GetPageStripCount(), stripsOnPage[page]) << page;
        // The rows of every page are those of the first.
        EXPECT_EQ(paper.GetPageStripRect(0), (RECT{200, -1048, 1950, -1348})) << page;
        EXPECT_FALSE(TraceLines(dc).empty()) << page;
        // The grid: hundreds of lines besides the trace's.
        EXPECT_GT(dc.OfKind(Primitive::kLine).size(), TraceLines(dc).size() + 100) << page;
        // On the last page NextPage leaves the current page at 2, as the check after the loop
        // shows.
        paper.NextPage();
        Repaint(dc);
    }
    EXPECT_EQ(paper.GetCurrentPage(), 2);
    // Page 2 holds three strips, so strip index 3 gives an empty rectangle.
    EXPECT_EQ(paper.GetPageStripRect(3), (RECT{}));

    const auto short_ = MakeRecord(folder, "short.ecg", 875);
    // Loading a one-page record after paging to page 2 must reset the current page to 0.
    paper.SetData(short_.get());
    Repaint(dc);
    EXPECT_EQ(paper.GetPageCount(), 1);
    EXPECT_EQ(paper.GetCurrentPage(), 0);
    EXPECT_FALSE(TraceLines(dc).empty());
}

} // namespace
} // namespace render
