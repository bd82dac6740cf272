/*
 * Draws up to three grid levels and a frame through the paper's DC, each level with its own
 * spacing, pen and phase. DrawGrid recomputes every phase with GridStartPhase and then does what
 * DrawGridContinue does. DrawGridContinue draws the lines ComputeGridLevel returns and stores the
 * phase it hands back, so a following call for an adjacent area starts from there. The setters
 * change this shared state between draws.
 */
#include "render/DrawGrid.h"

#include "render/GridGeometry.h"

namespace render {

CDrawGrid::CDrawGrid(CPaperBase* pPaper)
    : CDrawBase(pPaper), m_pens{LOGPEN{PS_SOLID, 1, RGB(0, 0, 255)},
                                LOGPEN{PS_SOLID, 1, RGB(0, 255, 0)},
                                LOGPEN{PS_SOLID, 2, RGB(255, 0, 0)},
                                LOGPEN{PS_SOLID, 2, RGB(0, 0, 0)}},
      m_spacing{GridSpacing{4, 4}, GridSpacing{20, 20}, GridSpacing{100, 0}} {
    // Level 3 starts with no vertical step (dY 0), and every phase is taken as for a level that is
    // not reset.
    const int d = GetYDir();
    for (int level = 0; level < kLevelCount; ++level)
        m_phase[level] = GridStartPhase(m_spacing[level].dX, m_spacing[level].dY, d, false);
}

void CDrawGrid::SetGridSpacing(std::optional<GridSpacing> level1, std::optional<GridSpacing> level2,
                               std::optional<GridSpacing> level3) {
    if (level1)
        m_spacing[kLevel1] = *level1;
    if (level2)
        m_spacing[kLevel2] = *level2;
    if (level3)
        m_spacing[kLevel3] = *level3;
}

void CDrawGrid::SetGridPens(const LOGPEN* pLevel1, const LOGPEN* pLevel2, const LOGPEN* pLevel3,
                            const LOGPEN* pFrame) {
    const LOGPEN* pens[] = {pLevel1, pLevel2, pLevel3, pFrame};
    for (int i = 0; i < 4; ++i) {
        // A null pointer keeps that pen; index 3 is the frame's pen.
        if (pens[i] != nullptr)
            m_pens[i] = *pens[i];
    }
}

void CDrawGrid::DrawGrid(int left, int top, int right, int bottom) {
    const int d = GetYDir();
    // SetGridSpacing does not touch the phases, so this is where they are rebuilt from the current
    // spacing.
    const bool reset[kLevelCount] = {m_phaseReset.level1, m_phaseReset.level2, m_phaseReset.level3};
    for (int level = 0; level < kLevelCount; ++level)
        m_phase[level] = GridStartPhase(m_spacing[level].dX, m_spacing[level].dY, d, reset[level]);
    DrawGridContinue(left, top, right, bottom);
}

void CDrawGrid::DrawGridContinue(int left, int top, int right, int bottom) {
    CDC* pDC = GetDC();
    if (pDC == nullptr)
        return;
    const RECT rc{left, top, right, bottom};
    const int d = GetYDir();
    const bool drawn[kLevelCount] = {m_levels.level1, m_levels.level2, m_levels.level3};
    for (int level = 0; level < kLevelCount; ++level) {
        // A level that is switched off keeps its old phase.
        if (!drawn[level])
            continue;
        // Spacing is truncated to whole units here, so 3.78 is passed as 3.
        const GridLevelLines grid = ComputeGridLevel(rc, static_cast<int>(m_spacing[level].dX),
                                                     static_cast<int>(m_spacing[level].dY),
                                                     m_phase[level], d, m_levels.horizontal);
        CPenScope pen(*pDC, m_pens[level]);
        for (const LineSegment& line : grid.lines) {
            pDC->MoveTo(line.from);
            pDC->LineTo(line.to);
        }
        m_phase[level] = grid.phase;
    }
    // The frame is drawn after the grid lines, so it lies over them.
    if (m_levels.frame)
        DrawFrame(*pDC, rc);
}

void CDrawGrid::DrawFrame(CDC& dc, const RECT& rc) {
    CPenScope pen(dc, m_pens[3]);
    auto side = [&dc](bool on, POINT from, POINT to) {
        if (!on)
            return;
        dc.MoveTo(from);
        dc.LineTo(to);
    };
    side(m_frameSides.left, {rc.left, rc.top}, {rc.left, rc.bottom});
    side(m_frameSides.top, {rc.left, rc.top}, {rc.right, rc.top});
    side(m_frameSides.right, {rc.right, rc.top}, {rc.right, rc.bottom});
    side(m_frameSides.bottom, {rc.left, rc.bottom}, {rc.right, rc.bottom});
}

} // namespace render
