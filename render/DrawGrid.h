// Draws the millimetre grid of an area in three levels (1 mm, 5 mm, one
// second) and its frame, continuing the line phases across contiguous areas.
#pragma once

#include "render/DrawBase.h"

#include <array>
#include <optional>

namespace render {

struct GridSpacing {
    double dX = 0; // across
    double dY = 0; // up
};

// The lines a grid draws.
struct GridLevels {
    bool level1 = true;     // 1 mm
    bool level2 = true;     // 5 mm
    bool horizontal = true; // the horizontal lines of the three levels
    bool level3 = true;     // one second
    bool frame = true;
};
inline constexpr GridLevels kEveryGridLine{};

// The levels whose lines DrawGrid starts on the area's edge; the others
// start one spacing in.
struct GridPhaseReset {
    bool level1 = false;
    bool level2 = false;
    bool level3 = false;
};

struct FrameSides {
    bool left = true;
    bool top = true;
    bool right = true;
    bool bottom = true;
};
inline constexpr FrameSides kWholeFrame{};

class CDrawGrid : public CDrawBase {
public:
    enum Level { kLevel1, kLevel2, kLevel3, kLevelCount };

    explicit CDrawGrid(CPaperBase* pPaper);

    void SetGridSpacing(std::optional<GridSpacing> level1, std::optional<GridSpacing> level2,
                        std::optional<GridSpacing> level3);
    void SetGridPens(const LOGPEN* pLevel1, const LOGPEN* pLevel2, const LOGPEN* pLevel3,
                     const LOGPEN* pFrame);
    void SetGridLevels(const GridLevels& levels) { m_levels = levels; }
    void SetPhaseReset(const GridPhaseReset& reset) { m_phaseReset = reset; }
    void SetFrameSides(const FrameSides& sides) { m_frameSides = sides; }

    // A fresh grid: phases reset first.
    void DrawGrid(int left, int top, int right, int bottom);
    // Draws with the current phases and leaves those the next contiguous
    // area (to the right or below) needs to continue without a seam.
    void DrawGridContinue(int left, int top, int right, int bottom);

    GridSpacing GetGridSpacing(int level) const { return m_spacing[level]; }
    POINT GetPhase(int level) const { return m_phase[level]; }
    const LOGPEN& GetGridPen(int index) const { return m_pens[index]; }

private:
    void DrawFrame(CDC& dc, const RECT& rc);

    std::array<LOGPEN, 4> m_pens;
    std::array<GridSpacing, kLevelCount> m_spacing;
    std::array<POINT, kLevelCount> m_phase;
    GridLevels m_levels;
    GridPhaseReset m_phaseReset;
    FrameSides m_frameSides;
};

} // namespace render
