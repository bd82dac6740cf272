/*
 * Draws the report page on screen instead of on paper. The constructor sets screen pens and grid
 * settings, and SetZoom sets the logical scale. SetContents then lays out the report areas and the
 * strips of the record's view window, over as many pages as the window needs. Each paint runs
 * BeginDraw, which draws the desk and the sheet and picks the strips of m_nCurrentPage, then
 * DrawArea for each area, then EndDraw. The sensitivity is held both here and in the optional
 * framework, and the trace height only changes at the next SetContents. GetPageStripCount and
 * GetPageStripRect read the pages that the last SetContents built.
 */
#include "render/WavePaper.h"

#include "app/ECGFramework.h"
#include "render/DrawCalibration.h"
#include "render/DrawGrid.h"
#include "render/DrawLine.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace render {

namespace {

// The grid is read at a glance on a screen, a glossy surface seen from
// further away than a printed page: each level stands clearly apart from the
// white sheet and from the level below it (contrast to the sheet about 1.3,
// 1.8 and 2.4).
constexpr std::array<LOGPEN, 6> kScreenPens{
    LOGPEN{PS_SOLID, 1, RGB(226, 226, 226)}, LOGPEN{PS_SOLID, 4, RGB(196, 196, 196)},
    LOGPEN{PS_SOLID, 4, RGB(168, 168, 168)}, LOGPEN{PS_SOLID, 4, RGB(168, 168, 168)},
    LOGPEN{PS_SOLID, 2, RGB(0, 0, 0)},       LOGPEN{PS_SOLID, 2, RGB(153, 153, 153)}};

constexpr COLORREF kDesk = RGB(224, 224, 224);
// Text keeps its nominal size on a screen this many pixels wide.
constexpr double kNominalScreenWidth = 1280.0;

// The areas sit 15 to 18 units lower than on the printed A4 report.
constexpr int kWaveTop = -998;

} // namespace

// Pushes the screen pens to the drawers before the grid is set to draw every level with the whole
// frame.
CWavePaper::CWavePaper() {
    m_pens = kScreenPens;
    PushDrawSettings();
    m_nCurrentPage = 0;
    m_nSensitivity = kSensitivity10;
    m_nZoom = 100;
    m_nFontZoom = 100;
    m_pGrid->SetGridLevels(kEveryGridLine);
    m_pGrid->SetPhaseReset({.level1 = true, .level2 = true, .level3 = false});
    m_pGrid->SetFrameSides(kWholeFrame);
}

void CWavePaper::InitPage(CDC* pDC) {
    CPrintPaper::InitPage(pDC);
    SetFontSize(120);
}

void CWavePaper::Layout(RECT /*rc*/) {}

// Refusing zero or negative percents keeps m_nZoom positive, which matters because SetContents
// divides by it. At 100 percent there are 10 units per mm; at 150 there are 15. PushDrawSettings
// passes the new scale on to the drawers.
void CWavePaper::SetZoom(int percent) {
    if (percent <= 0)
        return;
    m_nZoom = percent;
    const double unitsPerMm = percent / 100.0 * 10;
    SetUnitsPerMm(unitsPerMm, unitsPerMm);
    PushDrawSettings();
}

// Any index other than the three named ones falls back to the base paper's full-scale height.
int CWavePaper::FullScaleFor(int index) const {
    switch (index) {
    case kSensitivity20:
        return 6000;
    case kSensitivity10:
        return 3000;
    case kSensitivity5:
        return 1500;
    default:
        return GetFullScaleHeight();
    }
}

// This sets m_nFullScale at once, but the line's Y scale keeps the old value until SetContents
// runs.
void CWavePaper::SetSensitivity(int index) {
    m_nSensitivity = index;
    if (m_pFramework != nullptr)
        m_pFramework->SetSensitivity(index);
    m_nFullScale = FullScaleFor(index);
}

PageSize CWavePaper::GetPageSize() const {
    // For the height, zoom 150 gives 150 * 885 / 100 = 1327.5, which truncates to 1327.
    return PageSize{static_cast<int>(5.0 * 0.5 * m_dUnits5mmX),
                    static_cast<int>(m_nZoom * 885.0 / 100)};
}

void CWavePaper::SetContents(int left, int top, int right, int bottom) {
    // For example, the window's rectangle (0, 0, -2060, -2970) becomes {0, 0, 2060, -2970}, so the
    // paper's y keeps running downward into negative values.
    const RECT paper{0, 0, std::abs(right) - std::abs(left), std::abs(top) - std::abs(bottom)};

    m_pLine->SetMarkerValues(0, 2047.0);
    m_pLine->SetMarkerChecks({.low = true, .high = true});
    m_pGrid->SetPhaseReset({.level1 = true, .level2 = true, .level3 = false});
    m_pGrid->SetGridLevels(kEveryGridLine);
    m_pGrid->SetFrameSides(kWholeFrame);

    // With no record, the window is 0..0, so the page ends up with no strips.
    SetWindowMs(m_pRecord != nullptr ? m_pRecord->GetViewStartMs() : 0,
                m_pRecord != nullptr ? m_pRecord->GetViewEndMs() : 0);
    const long long rate = m_nSampleRate;

    SetSpeedFactor(5.0);
    SetGainFactor(40.0);
    // Each strip holds seven seconds of samples, so 125 Hz gives 875 samples.
    m_dSamplesPerStrip = rate > 0 ? static_cast<double>(rate) * 7.0 : 0.0;
    m_nWindowLength = m_nWindowEnd - m_nWindowStart;

    if (m_pFramework != nullptr)
        m_pFramework->SetSensitivity(m_nSensitivity);
    const int height = FullScaleFor(m_nSensitivity);

    // The window's samples divided by the rate give seconds, which are then scaled to units. For
    // example, 1750 samples at 125 Hz is 14 s.
    const int xUnits =
        rate > 0 ? static_cast<int>(static_cast<double>(m_nWindowLength) / rate * m_dUnitsPerSecX)
                 : 0;
    m_pLine->SetXScale(rate > 0 ? m_nWindowLength : 0, xUnits);

    // The heights are those of zoom 150; at zoom 100 they are the report's.
    m_nFullScale = static_cast<int>(static_cast<float>(height) / (150.0f / m_nZoom));
    m_pLine->SetYScale(2047.0, m_nFullScale);
    // The pulse is 5% of full scale, so 2000 gives a pulse 100 units high.
    const int pulseHeight = static_cast<int>(m_nFullScale * 0.05);
    m_pCalibration->SetPulseSize(static_cast<int>(static_cast<float>(SecondsToUnits(0.1)) / 1.5),
                                 pulseHeight);

    // The font area runs from -150 down to kWaveTop, where the waveform area begins. The
    // calibration area hangs below that same top edge by the pulse height.
    static constexpr PageLayout kScreenPage{
        {200, -85, 1950, -150},
        {200, -300, 1950, -980},
        {200, -236, 780, -280},
        {200, -190, 920, -230},
        {200, kWaveTop, 1950, -2798},
        {200, -150, 1950, kWaveTop},
        {200, -2808, 1950, -2908},
        {{{50, 350}, {400, 700}, {750, 1050}, {1100, 1400}, {1450, 1750}}}};
    AddPageAreas(kScreenPage);
    SetAreaRect(kAreaCalibration, 200, kWaveTop, 1950, kWaveTop - pulseHeight);

    // This fills m_pages and m_nPageCount with as many pages as the window needs, up to kMaxPages.
    LayoutStrips(kScreenPage, kMaxPages);
    // A page kept from a longer record or window is no page of this one.
    m_nCurrentPage = std::clamp(m_nCurrentPage, 0, m_nPageCount - 1);

    // The paper rectangle is set only after every area is in place.
    SetPaperRect(paper);
}

void CWavePaper::BeginDraw(RECT rc) {
    if (CDC* pDC = GetDC()) {
        const int z = m_nZoom;
        // The desk fill covers far more than any sheet, so nothing from an earlier paint shows
        // through.
        pDC->FillRect(RECT{0, 0, 50000, -50000}, kDesk);
        // The sheet is offset by the zoom. At zoom 150 that is 39 units at the left and top, 21 at
        // the right and 54 at the bottom.
        const RECT sheet{rc.left + z * 26 / 100, rc.top - z * 26 / 100, rc.right + z * 14 / 100,
                         rc.bottom + z * 36 / 100};
        pDC->FillRect(sheet, m_crPaper);
        const std::array<POINT, 5> outline{
            POINT{sheet.left, sheet.bottom}, POINT{sheet.left, sheet.top},
            POINT{sheet.right, sheet.top}, POINT{sheet.right, sheet.bottom},
            POINT{sheet.left, sheet.bottom}};
        pDC->Polyline(outline);
        // A screen 1920 pixels wide gives a font zoom of 150.
        m_nFontZoom = static_cast<int>(pDC->GetDeviceCaps(HORZRES) / kNominalScreenWidth * 100);
    }

    // This runs even without a device context, so the strip areas always follow the current page.
    AddPageStrips();
}

void CWavePaper::DrawArea(int index, RECT rc) {
    // The memo form here shows the wave window's larger body picture.
    if (index == kAreaMemo) {
        DrawMemo(rc, BodyPicture::kWave);
        return;
    }
    CPrintPaper::DrawArea(index, rc);
}

void CWavePaper::EndDraw() {
    SelectPaperFont();
}

// Without a device context nothing is drawn. The grid uses the zoomed rectangle.
void CWavePaper::DrawGridArea(const RECT& rc) {
    if (GetDC() == nullptr)
        return;
    const RECT z = Z(rc);
    m_pGrid->DrawGrid(z.left, z.top, z.right, z.bottom);
}

int CWavePaper::GetPageStripCount() const {
    // Before any SetContents the page count is 0, so every page index gives 0.
    if (m_nCurrentPage < 0 || m_nCurrentPage >= m_nPageCount)
        return 0;
    return m_pages[static_cast<std::size_t>(m_nCurrentPage)].nStrips;
}

RECT CWavePaper::GetPageStripRect(int row) const {
    if (row < 0 || row >= GetPageStripCount())
        return {};
    const PageEntry& page = m_pages[static_cast<std::size_t>(m_nCurrentPage)];
    // Strip rectangles are stored unzoomed and are zoomed only when they are returned.
    return Z(m_rcStrips[static_cast<std::size_t>(page.nFirstStrip + row)]);
}

} // namespace render
