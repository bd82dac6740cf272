/*
 * Lays out and draws the printed report on a MM_LOMETRIC paper (0.1 mm units, y negative
 * downwards): title, memo form, heart rate, analysis, grid, footer, a calibration pulse and the
 * waveform cut into 7-second strips. Layout builds the fixed areas for A4 or Letter, clamps the
 * record's time window to the samples, and computes each strip's rectangle and first sample plus a
 * page table. BeginDraw then picks the current page from the print information and appends only
 * that page's strips as areas, which DrawArea dispatches to the drawing methods. The memo, heart
 * rate, analysis and grid are drawn on page 0 only, while the title and footer appear on every
 * page. EndDraw drops the print information, so a later draw without SetPrintInfo shows page 0.
 */
#include "render/ReportPaper.h"

#include "platform/CommonTexts.h"
#include "platform/ResourceText.h"
#include "platform/TextFormat.h"
#include "platform/Utf8Text.h"
#include "records/RecordTime.h"
#include "render/DrawCalibration.h"
#include "render/DrawGrid.h"
#include "render/DrawLine.h"
#include "render/FontFaces.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>

namespace render {

namespace {

// String resource ids. kTextWeekday plus tm_wday (0..6) gives the weekday name, and kTextAnalysis
// plus a class 0..12 gives the analysis text.
constexpr unsigned kTextWeekday = 62000;
constexpr unsigned kTextNoWeekday = 61999;
constexpr unsigned kTextAnalysis = 62020;
constexpr int kAnalysisCount = 13;
constexpr unsigned kTextTitle = 62460;
constexpr unsigned kTextName = 62461;
constexpr unsigned kTextAnalysisLabel = 62462;
constexpr unsigned kTextHeartRateLabel = 62463;
constexpr unsigned kTextHeartRate = 62464; // d
constexpr unsigned kTextNoHeartRate = 62465;
constexpr unsigned kTextScaleLine = 62466; // ssss: speed, sensitivity, filter, model
constexpr unsigned kTextDoctorComment = 62467;
constexpr unsigned kTextPoorContact = 62468;
constexpr unsigned kTextCopyright = 62470;

constexpr COLORREF kGrey = RGB(108, 108, 108);
constexpr COLORREF kBlack = RGB(0, 0, 0);

constexpr unsigned kLeftBottom = DT_LEFT | DT_BOTTOM | DT_SINGLELINE;
constexpr unsigned kLeftTop = DT_LEFT | DT_TOP | DT_SINGLELINE;
constexpr unsigned kRightTop = DT_RIGHT | DT_TOP | DT_SINGLELINE;
constexpr unsigned kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

// A value stands 16.5 mm right of its label's start, or 3 mm after the
// labels when they are too long for that.
constexpr int kValueIndent = 165;
// Also added to the poor-contact text's width when sizing its box in the title.
constexpr int kLabelGap = 30;

// Letter is 17.6 mm shorter than A4. Its page keeps the header and the
// memo form where they are, starts the grid 1 mm higher and draws the five
// 30 mm strips 2.5 mm apart instead of 5 mm, so the footer ends 7.6 mm
// above the bottom edge, as the title starts 7 mm below the top.
constexpr int kPaperLetter = 1;
// Header rectangles in 0.1 mm with y negative downwards, shared by both paper sizes.
constexpr RECT kTitle{200, -70, 1950, -134};
constexpr RECT kMemo{200, -300, 1950, -960};
constexpr RECT kHeartRate{200, -230, 780, -270};
constexpr RECT kAnalysis{200, -170, 920, -210};

// Pens for the base paper's pen slots, copied into m_pens by the constructor.
constexpr std::array<LOGPEN, 6> kReportPens{
    LOGPEN{PS_SOLID, 1, RGB(223, 223, 223)}, LOGPEN{PS_SOLID, 2, RGB(191, 191, 191)},
    LOGPEN{PS_SOLID, 3, RGB(159, 159, 159)}, LOGPEN{PS_SOLID, 3, RGB(159, 159, 159)},
    LOGPEN{PS_SOLID, 2, RGB(0, 0, 0)},       LOGPEN{PS_SOLID, 2, RGB(95, 95, 95)}};

// The record's local recording time; nullopt when the C library cannot
// convert it.
std::optional<std::tm> LocalTime(std::int64_t t) {
    // The cast is checked by converting back, so a record time that does not fit in time_t gives
    // nullopt just like a failed localtime_r.
    const std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    if (static_cast<std::int64_t>(tt) != t || localtime_r(&tt, &tm) == nullptr)
        return std::nullopt;
    return tm;
}

} // namespace

// Counts in half character heights: each ASCII byte counts one, the lead byte of any multi-byte
// character counts two, and continuation bytes count nothing. For example, "Ab" followed by one
// kanji at height 40 is 1 + 1 + 2 = 4 halves, giving 80 units. The 64-bit sum keeps the product
// wide until the final division.
int EstimateTextWidth(std::string_view utf8, const LOGFONT& font) {
    const int height = std::abs(font.lfHeight);
    long long width2 = 0; // in half character heights
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80)
            width2 += 1;
        else if (!platform::IsContinuationByte(utf8[i])) // the lead byte of a multi-byte character
            width2 += 2;
    }
    return static_cast<int>(width2 * height / 2);
}

// Ten units per millimetre in both directions. The report pens are installed and pushed, the grid
// draws every level, and the calibration pulse uses the calibration pen.
CPrintPaper::CPrintPaper() : CECGBasePaper(MM_LOMETRIC, 10.0, 10.0) {
    m_pens = kReportPens;
    PushDrawSettings();
    m_pGrid->SetGridLevels(kEveryGridLine);
    m_pCalibration->SetPen(m_pens[kPenCalibration]);
}

// The colours passed in are not used; only the calibration pen is taken again from m_pens.
void CPrintPaper::ApplyGraphOptions(std::array<app::COLORREF, app::kColourCount> /*colours*/) {
    m_pCalibration->SetPen(m_pens[kPenCalibration]);
}

// Places the paper rectangle. mx and my are half the difference between the sheet and the device's
// printable size in 0.1 mm, and the margins are added inside. For example, A4 with a 200 mm
// printable width gives devW 2000 and mx 30. Without a device context the printable size counts as
// zero. The print information is told the page count of the last layout.
void CPrintPaper::InitPage(CDC* pDC) {
    const bool letter = m_option.paperSize == kPaperLetter;
    const int paperW = letter ? 2160 : 2060;
    const int paperH = letter ? 2794 : 2970;
    const int devW = pDC != nullptr ? pDC->GetDeviceCaps(HORZSIZE) * 10 : 0;
    const int devH = pDC != nullptr ? pDC->GetDeviceCaps(VERTSIZE) * 10 : 0;
    const int mx = (paperW - devW) / 2;
    const int my = (paperH - devH) / 2;
    const auto& m = m_option.margins;
    const RECT rc{m[app::kMarginLeft] + mx, my - m[app::kMarginTop],
                  devW - m[app::kMarginRight] + mx, m[app::kMarginBottom] - 2 * my - devH};
    SetFontSize(100);
    SetPaperRect(rc);
    if (m_pInfo != nullptr)
        m_pInfo->SetMaxPage(m_nPageCount);
}

// Any size other than kPaperLetter gets the A4 layout. Strip offsets are distances below the
// waveform area's top; for example, A4's third strip spans 750 to 1050 below it.
const CPrintPaper::PageLayout& CPrintPaper::PageLayoutFor(int paperSize) {
    static constexpr StripOffsets kA4Strips{
        {{50, 350}, {400, 700}, {750, 1050}, {1100, 1400}, {1450, 1750}}};
    static constexpr StripOffsets kLetterStrips{
        {{30, 330}, {355, 655}, {680, 980}, {1005, 1305}, {1330, 1630}}};
    static constexpr PageLayout kA4{kTitle,
                                    kMemo,
                                    kHeartRate,
                                    kAnalysis,
                                    {200, -980, 1950, -2780},
                                    {200, -134, 1950, -980},
                                    {200, -2790, 1950, -2878},
                                    kA4Strips};
    static constexpr PageLayout kLetter{kTitle,
                                        kMemo,
                                        kHeartRate,
                                        kAnalysis,
                                        {200, -970, 1950, -2620},
                                        {200, -134, 1950, -970},
                                        {200, -2630, 1950, -2718},
                                        kLetterStrips};
    return paperSize == kPaperLetter ? kLetter : kA4;
}

// Rebuilds the fixed areas in this order, so they take indexes 0 to 6. The calibration area is
// index 7 and stays empty until Layout sets its rectangle. Strip areas are appended after these by
// AddPageStrips.
void CPrintPaper::AddPageAreas(const PageLayout& layout) {
    RemoveAllAreas();
    for (const RECT& rc : {layout.title, layout.memo, layout.heartRate, layout.analysis,
                           layout.waveform, layout.font, layout.footer})
        AddArea(rc.left, rc.top, rc.right, rc.bottom);
    AddEmptyArea(); // calibration
}

void CPrintPaper::Layout(RECT /*rc*/) {
    // Layout recomputes window, areas, scales and strips from the record. The counts are cleared
    // first, and SetWindowMs also empties the page and strip tables.
    m_nPageCount = 0;
    m_nStripCount = 0;
    SetWindowMs(m_pRecord != nullptr ? m_pRecord->GetRangeStartMs() : 0,
                m_pRecord != nullptr ? m_pRecord->GetRangeEndMs() : 0);
    const long long rate = m_nSampleRate;

    m_pLine->SetMarkerValues(0, 2047.0);
    m_pLine->SetMarkerChecks({.low = true, .high = true});
    const PageLayout& layout = PageLayoutFor(m_option.paperSize);
    AddPageAreas(layout);

    SetSpeedFactor(5.0);
    SetGainFactor(40.0);
    m_nWindowLength = m_nWindowEnd - m_nWindowStart;
    // A header without a sampling rate has no time axis: no strips.
    m_dSamplesPerStrip = rate > 0 ? static_cast<double>(rate) * 7.0 : 0.0;

    // 2047 sample units span the full scale and 1 mV is 5 % of it: 20, 10
    // or 5 mm per mV, as the footer says.
    switch (m_nSensitivity) {
    // For example, 2000 units times 5 % gives 100 units, which is 10 mm for 1 mV. Sensitivities
    // other than these three take the base paper's full-scale height.
    case kSensitivity20:
        m_nFullScale = 4000;
        break;
    case kSensitivity10:
        m_nFullScale = 2000;
        break;
    case kSensitivity5:
        m_nFullScale = 1000;
        break;
    default:
        m_nFullScale = GetFullScaleHeight();
        break;
    }
    // The horizontal scale is 250 units per second, i.e. 25 mm/s. A 7-second window of 875 samples
    // at 125 per second is 1750 units, exactly the 200..1950 width of a strip.
    const int xUnits =
        rate > 0 ? static_cast<int>(static_cast<double>(m_nWindowLength) / rate * 250.0) : 0;
    m_pLine->SetXScale(rate > 0 ? m_nWindowLength : 0, xUnits);
    m_pLine->SetYScale(2047.0, m_nFullScale);

    // The pulse is SecondsToUnits(0.1) divided by 1.5 wide and 5 % of the full scale high. The
    // calibration area hangs from the waveform top and is the pulse height plus 5 mm tall.
    m_pCalibration->SetPulseSize(static_cast<int>(static_cast<float>(SecondsToUnits(0.1)) / 1.5),
                                 static_cast<int>(m_nFullScale * 0.05));
    const int waveTop = layout.waveform.top;
    SetAreaRect(kAreaCalibration, 200, waveTop, 1950,
                waveTop - static_cast<int>(m_nFullScale * 0.05 + 50));

    LayoutStrips(layout);
}

// The trace is centred on the window's range; a page holds five strip
// rows, so on a single page a window longer than 35 seconds (a low
// sampling rate) is cut after the fifth strip.
void CPrintPaper::SetWindowMs(long long t0, long long t1) {
    // Each window change empties the page and strip tables; LayoutStrips fills them again.
    m_pages.fill({});
    m_rcStrips.fill({});
    m_nStripStarts.fill(0);
    m_nRecordLength = m_nSamples;
    // Without a record, 125 samples per second is assumed.
    m_nSampleRate = m_pRecord != nullptr ? m_pRecord->GetSampleRate() : 125;
    const long long rate = m_nSampleRate;
    // A window from a damaged header may lie outside the record or run
    // backwards: keep it inside the samples so it can only shrink.
    const long long start = std::clamp<long long>(rate * t0 / 1000, 0, m_nRecordLength);
    // The start rounds down and the end rounds up to whole samples. At 125 per second, 1000 ms to
    // 9010 ms gives samples 125 to 1127.
    const long long end = std::clamp<long long>((rate * t1 + 999) / 1000, start, m_nRecordLength);
    m_nWindowStart = static_cast<int>(start);
    m_nWindowEnd = static_cast<int>(end);
    m_pLine->SetRange(m_nWindowStart, m_nWindowEnd);
}

void CPrintPaper::LayoutStrips(const PageLayout& layout, int maxPages) {
    const int waveTop = layout.waveform.top;
    // The trace is centred on the middle of the window's minimum and maximum, or on 0 when the
    // line reports no range.
    const auto range = m_pLine->GetMinMax(m_nWindowStart, m_nWindowEnd);
    m_pLine->SetCenter(range ? (range->dMin + range->dMax) / 2 : 0.0);
    m_pLine->SetFixedCenter(true);

    // A strip is added while part of the window still lies after the previous strips, up to
    // kMaxStrips per page over at most kMaxPages pages. For example, 2000 samples at 875 per strip
    // give strips starting at 0, 875 and 1750: one page of three.
    const int maxStrips = std::clamp(maxPages, 1, kMaxPages) * kMaxStrips;
    int strips = 0;
    if (m_dSamplesPerStrip > 0) {
        while (strips < maxStrips && m_nWindowLength > strips * m_dSamplesPerStrip) {
            // The strips of each page reuse the layout's row offsets in the same order.
            const auto [top, bottom] = layout.strips[static_cast<std::size_t>(strips % kMaxStrips)];
            m_rcStrips[static_cast<std::size_t>(strips)] =
                RECT{200, waveTop - top, 1950, waveTop - bottom};
            // Starts are truncated to whole samples after the fractional multiplication.
            m_nStripStarts[static_cast<std::size_t>(strips)] =
                static_cast<int>(strips * m_dSamplesPerStrip + m_nWindowStart);
            ++strips;
        }
    }
    m_nStripCount = strips;
    // A window without strips still has its one page, the header's.
    m_nPageCount = std::max(1, (strips + kMaxStrips - 1) / kMaxStrips);
    // Each page records its first strip and its strip count; with no strips, page 0 has a count of
    // 0.
    for (int page = 0; page < m_nPageCount; ++page)
        m_pages[static_cast<std::size_t>(page)] =
            PageEntry{page * kMaxStrips, std::min(kMaxStrips, strips - page * kMaxStrips)};
}

void CPrintPaper::SetPrintInfo(CPrintInfo* pInfo) {
    if (pInfo == nullptr) {
        m_pInfo = nullptr;
        return;
    }
    pInfo->m_bDirect = true;
    // SetMaxPage receives the current layout's page count.
    pInfo->SetMaxPage(m_nPageCount);
    // The information stays even for a page the table does not hold, so the
    // next Draw paints nothing from the table instead of falling back to page 0.
    m_pInfo = pInfo;
    // The page number in the print information is 1-based. It is stored 0-based, and any value
    // outside the page table becomes -1.
    m_nCurrentPage = pInfo->m_nCurPage - 1;
    if (m_nCurrentPage < 0 || m_nCurrentPage >= m_nPageCount)
        m_nCurrentPage = -1;
}

// Steps the current page within the table and returns the new index, or returns -1 without moving
// at the last page.
int CPrintPaper::NextPage() {
    if (m_nCurrentPage + 1 >= m_nPageCount)
        return -1;
    return ++m_nCurrentPage;
}

// Returns -1 without moving at the first page.
int CPrintPaper::PreviousPage() {
    if (m_nCurrentPage <= 0)
        return -1;
    return --m_nCurrentPage;
}

// The current page is read again from the print information on each draw; without it, page 0 is
// drawn.
void CPrintPaper::BeginDraw(RECT /*rc*/) {
    if (m_pInfo != nullptr) {
        m_nCurrentPage = m_pInfo->m_nCurPage - 1;
        if (m_nCurrentPage < 0 || m_nCurrentPage >= m_nPageCount)
            m_nCurrentPage = -1;
    } else {
        m_nCurrentPage = 0;
    }
    AddPageStrips();
}

void CPrintPaper::AddPageStrips() {
    // Cuts the areas back to the fixed ones, then appends the strips of the current page.
    // m_nLastStripArea one below kAreaFirstStrip means no strips, so DrawArea's strip test fails
    // for page -1.
    TruncateAreas(kAreaFirstStrip);
    m_nLastStripArea = kAreaFirstStrip - 1;
    if (m_nCurrentPage < 0 || m_nCurrentPage >= m_nPageCount)
        return;
    const PageEntry& page = m_pages[static_cast<std::size_t>(m_nCurrentPage)];
    for (int s = 0; s < page.nStrips; ++s) {
        const RECT& rc = m_rcStrips[static_cast<std::size_t>(page.nFirstStrip + s)];
        m_nLastStripArea = AddArea(rc.left, rc.top, rc.right, rc.bottom);
    }
}

// Strip areas are tested first because their indexes follow the fixed ones. The font area draws
// nothing and only selects the paper font.
void CPrintPaper::DrawArea(int index, RECT rc) {
    if (index >= kAreaFirstStrip && index <= m_nLastStripArea) {
        DrawStripArea(rc, index - kAreaFirstStrip);
        return;
    }
    switch (index) {
    case kAreaTitle:
        DrawTitle(rc);
        break;
    case kAreaFont:
        SelectPaperFont();
        break;
    case kAreaWaveform:
        DrawGridArea(rc);
        break;
    case kAreaCalibration:
        DrawCalibrationArea(rc);
        break;
    case kAreaFooter:
        DrawFooter(rc);
        break;
    case kAreaMemo:
        DrawMemo(rc, BodyPicture::kReport);
        break;
    case kAreaHeartRate:
        DrawHeartRate(rc);
        break;
    case kAreaAnalysis:
        DrawAnalysis(rc);
        break;
    default:
        break;
    }
}

void CPrintPaper::EndDraw() {
    // The print information holds for one draw only; clearing it makes the next BeginDraw use page
    // 0.
    m_pInfo = nullptr;
    SelectPaperFont();
}

void CPrintPaper::OnDataSet(const records::CECGContentsData* pRecord, const double* /*pSamples*/,
                            int /*nCount*/) {
    // Choices and texts are cleared first, so a null record leaves an empty form.
    m_choices.fill(false);
    m_strSituation.clear();
    m_strSymptom.clear();
    m_strPosition.clear();
    m_strPosture.clear();
    m_nContact = 0;
    if (pRecord == nullptr)
        return;
    // Situation, position and posture mark an option only when the value is exactly one bit, so a
    // value with no bits or several bits marks none. Symptoms mark one option per set bit. For
    // example, situation 4 chooses row 2, and symptoms 5 chooses rows 10 and 12.
    for (int i = 0; i < 10; ++i) {
        m_choices[static_cast<std::size_t>(i)] = pRecord->GetSituation() == (1u << i);
        m_choices[static_cast<std::size_t>(10 + i)] = ((pRecord->GetSymptoms() >> i) & 1u) != 0;
    }
    for (int i = 0; i < 8; ++i)
        m_choices[static_cast<std::size_t>(20 + i)] = pRecord->GetPosition() == (1u << i);
    for (int i = 0; i < 3; ++i)
        m_choices[static_cast<std::size_t>(28 + i)] = pRecord->GetPosture() == (1u << i);
    m_strSituation = pRecord->GetSituationText();
    m_strSymptom = pRecord->GetSymptomText();
    m_strPosition = pRecord->GetPositionText();
    m_strPosture = pRecord->GetPostureText();
    m_nContact = pRecord->GetDeviceValue();
}

// Options are 1-based, and out-of-range options change nothing. Situation, position and posture
// allow one choice and clear their group first; symptoms allow several.
void CPrintPaper::SetSituationChoice(int option, bool chosen) {
    if (option < 1 || option > 10)
        return;
    std::fill_n(m_choices.begin(), 10, false);
    m_choices[static_cast<std::size_t>(option - 1)] = chosen;
}

void CPrintPaper::SetSymptomChoice(int option, bool chosen) {
    if (option < 1 || option > 10)
        return;
    m_choices[static_cast<std::size_t>(10 + option - 1)] = chosen;
}

void CPrintPaper::SetPositionChoice(int option, bool chosen) {
    if (option < 1 || option > 8)
        return;
    std::fill_n(m_choices.begin() + 20, 8, false);
    m_choices[static_cast<std::size_t>(20 + option - 1)] = chosen;
}

void CPrintPaper::SetPostureChoice(int option, bool chosen) {
    if (option < 1 || option > 3)
        return;
    std::fill_n(m_choices.begin() + 28, 3, false);
    m_choices[static_cast<std::size_t>(28 + option - 1)] = chosen;
}

void CPrintPaper::UsePaperFont(CDC& dc, int tenthsOfPoint, COLORREF colour) {
    // Both percentage zooms scale the size, with integer division after each step. For example, 80
    // at zoom 150 and font zoom 90 gives 120, then 108.
    dc.SelectFont(SetFontSize(tenthsOfPoint * m_nZoom / 100 * m_nFontZoom / 100));
    dc.SetTextColor(colour);
}

void CPrintPaper::UseFormFont(CDC& dc, int tenthsOfPoint, COLORREF colour) {
    LOGFONT font;
    font.lfFaceName = kFaceJapanese;
    // The form font uses the Japanese face, with a height the DC derives from the scaled point
    // size.
    font.lfHeight = dc.PointFontHeight(tenthsOfPoint * m_nZoom / 100 * m_nFontZoom / 100);
    dc.SelectFont(font);
    dc.SetTextColor(colour);
}

void CPrintPaper::Text(CDC& dc, std::string_view text, const RECT& rc, unsigned align) {
    dc.DrawText(text, Z(rc), align);
}

// The measured width is divided by the zoom percentage, so 300 at zoom 150 gives 200. A zoom of
// zero or less leaves it unchanged.
int CPrintPaper::TextWidth(CDC& dc, std::string_view text) const {
    const int width =
        m_measure ? m_measure(text, dc.GetFont()) : EstimateTextWidth(text, dc.GetFont());
    return m_nZoom > 0 ? width * 100 / m_nZoom : width;
}

void CPrintPaper::Separator(CDC& dc, int x, int y, int length) {
    // A 0.3 mm grey horizontal line; CPenScope holds the pen only for this call.
    CPenScope pen(dc, LOGPEN{PS_SOLID, 3, RGB(159, 159, 159)});
    dc.MoveTo(Z(x), Z(y));
    dc.LineTo(Z(x + length), Z(y));
}

// Returns the text unchanged when it fits. Otherwise it returns the longest character prefix that
// fits with an ellipsis, or an empty string when not even the ellipsis fits.
std::string CPrintPaper::Elided(CDC& dc, std::string_view text, int width) const {
    if (TextWidth(dc, text) <= width)
        return std::string(text);
    // The most characters that fit with the ellipsis are found by halving,
    // as the width only grows with them.
    const auto cut = [&](std::size_t characters) {
        return std::string(platform::CutToCharacters(text, characters)) + "\u2026";
    };
    const auto fits = [&](std::size_t characters) {
        return TextWidth(dc, cut(characters)) <= width;
    };
    std::size_t low = 0;
    std::size_t high = platform::CharacterCount(text);
    while (low < high) {
        // mid rounds up, so low always advances and the loop ends. With 10 characters and room for
        // 3, the probes are 5, 2, 3 and 4, ending at 3.
        const std::size_t mid = (low + high + 1) / 2;
        if (fits(mid))
            low = mid;
        else
            high = mid - 1;
    }
    // low is 0 when no prefix fits or the text is empty; fits(0) then decides between the ellipsis
    // alone and nothing.
    return low > 0 || fits(0) ? cut(low) : std::string();
}

void CPrintPaper::SelectPaperFont() {
    if (CDC* pDC = GetDC())
        pDC->SelectFont(pDC->SelectFont(m_font));
}

void CPrintPaper::DrawTitle(const RECT& rc) {
    CDC* pDC = GetDC();
    if (pDC == nullptr)
        return;
    CDC& dc = *pDC;
    // Without a record or a local time, the date fields fall back to 0 and -1 and the weekday uses
    // kTextNoWeekday.
    const auto tm = m_pRecord != nullptr ? LocalTime(m_pRecord->GetRecordTime()) : std::nullopt;
    const long long year = tm ? tm->tm_year + 1900LL : 0;
    const int month = tm ? tm->tm_mon + 1 : 0;
    const int day = tm ? tm->tm_mday : 0;
    const int hour = tm ? tm->tm_hour : -1;
    const int minute = tm ? tm->tm_min : -1;

    UsePaperFont(dc, 160, kBlack);
    const std::string title = platform::LoadText(kTextTitle);
    // The title is set in 16 pt; the 8 pt date follows 3 mm after its measured width.
    Text(dc, title, {rc.left, rc.top - 4, rc.right, rc.bottom}, kLeftBottom);
    const int wT = TextWidth(dc, title);

    const std::string weekday =
        platform::LoadText(tm ? kTextWeekday + static_cast<unsigned>(tm->tm_wday) : kTextNoWeekday);
    UsePaperFont(dc, 80, kBlack);
    const bool undated = m_pRecord == nullptr || m_pRecord->IsUndated();
    const std::string date =
        undated ? std::string(records::kUndatedTimeText)
                : platform::FormatText("%04d/%02d/%02d(%s) %02d:%02d",
                                       {year, std::int64_t{month}, std::int64_t{day},
                                        std::string_view(weekday), std::int64_t{hour},
                                        std::int64_t{minute}});
    Text(dc, date, {rc.left + wT + 30, rc.top - 4, rc.right, rc.bottom + 3}, kLeftBottom);

    // The poor-contact box is drawn only for an even, nonzero device value, 6 mm past the summed
    // title and date widths. In y-up units its top is 3.3 mm above the header's bottom line.
    if (m_nContact != 0 && m_nContact % 2 == 0) {
        const int x0 = rc.left + wT + TextWidth(dc, date);
        // The box is 20 mm wide, or wider when its words need it.
        const std::string contact = platform::LoadText(kTextPoorContact);
        const int boxWidth = std::max(200, TextWidth(dc, contact) + kLabelGap);
        const RECT box{x0 + 60, rc.bottom + 33, x0 + 60 + boxWidth, rc.bottom + 3};
        {
            CPenScope noOutline(dc, LOGPEN{PS_NULL, 0, 0});
            const auto brush = dc.SelectBrush(RGB(242, 242, 242));
            dc.RoundRect(Z(box), Z(10), Z(10));
            dc.SelectBrush(brush);
        }
        Text(dc, contact, box, kCentred);
    }

    // The name field sits at the right: a 45 mm grey label with a 44.8 mm line under it.
    UsePaperFont(dc, 80, kGrey);
    Text(dc, platform::LoadText(kTextName), {rc.right - 450, rc.top - 4, rc.right, rc.bottom + 3},
         kLeftBottom);
    Separator(dc, rc.right - 450, rc.bottom + 3, 448);
}

void CPrintPaper::DrawHeartRate(const RECT& rc) {
    CDC* pDC = GetDC();
    // The heart rate, like the analysis, is printed on the first page only.
    if (pDC == nullptr || m_nCurrentPage != 0)
        return;
    const int valueLeft = rc.left + DrawLabel(*pDC, kTextHeartRateLabel, rc);
    const int rate = m_pRecord != nullptr ? m_pRecord->GetHeartRate() : 0;
    UsePaperFont(*pDC, 100, kBlack);
    const std::string text =
        rate >= 30 && rate <= 200
            ? platform::FormatText(platform::LoadText(kTextHeartRate), {std::int64_t{rate}})
            : platform::LoadText(kTextNoHeartRate);
    Text(*pDC, text, {valueLeft, rc.top, rc.right, rc.bottom}, kLeftBottom);
}

// Draws a grey label and returns the value indent shared by both header rows: 165, or the longer
// label's width plus 30 when that is larger. For example, a 180-wide label gives 210.
int CPrintPaper::DrawLabel(CDC& dc, unsigned label, const RECT& rc) {
    UsePaperFont(dc, 80, kGrey);
    Text(dc, platform::LoadText(label), rc, kLeftBottom);
    // The analysis and the heart rate stand one above the other, so both
    // values start after the longer label.
    int indent = kValueIndent;
    for (const unsigned id : {kTextAnalysisLabel, kTextHeartRateLabel})
        indent = std::max(indent, TextWidth(dc, platform::LoadText(id)) + kLabelGap);
    return indent;
}

void CPrintPaper::DrawAnalysis(const RECT& rc) {
    CDC* pDC = GetDC();
    if (pDC == nullptr || m_nCurrentPage != 0)
        return;
    const int valueLeft = rc.left + DrawLabel(*pDC, kTextAnalysisLabel, rc);
    // Only classes 0..12 have a text; other values and a missing record leave the value empty.
    const int result = m_pRecord != nullptr ? m_pRecord->GetAnalysisClass() : -1;
    if (result < 0 || result >= kAnalysisCount)
        return;
    UsePaperFont(*pDC, 100, kBlack);
    Text(*pDC, platform::LoadText(kTextAnalysis + static_cast<unsigned>(result)),
         {valueLeft, rc.top, rc.right, rc.bottom}, kLeftBottom);
}

void CPrintPaper::DrawGridArea(const RECT& rc) {
    // The grid covers the whole waveform area and is drawn on the first page only.
    if (GetDC() == nullptr || m_nCurrentPage != 0)
        return;
    const RECT z = Z(rc);
    m_pGrid->DrawGrid(z.left, z.top, z.right, z.bottom);
}

void CPrintPaper::DrawStripArea(const RECT& rc, int strip) {
    // Each strip shows its own slice of the window, from its start for m_dSamplesPerStrip samples,
    // cut at the window's end. At 875 per strip with the window starting at 0, the second strip
    // covers 875 to 1750. The waveform area's rectangle is passed along with the strip's.
    if (GetDC() == nullptr || m_nCurrentPage < 0 || m_nCurrentPage >= m_nPageCount)
        return;
    const PageEntry& page = m_pages[static_cast<std::size_t>(m_nCurrentPage)];
    const int index = page.nFirstStrip + strip;
    if (strip < 0 || strip >= page.nStrips)
        return;
    const int start = m_nStripStarts[static_cast<std::size_t>(index)];
    const int end = std::min(m_nWindowEnd, static_cast<int>(start + m_dSamplesPerStrip));
    m_pLine->SetRange(start, end);
    m_pLine->DrawStrip(Z(rc), Z(GetAreaRect(kAreaWaveform)), m_nZoom);
}

void CPrintPaper::DrawCalibrationArea(const RECT& rc) {
    // The pulse is drawn on each page the table holds, anchored at the calibration area's top-left
    // corner.
    if (GetDC() == nullptr || m_nCurrentPage == -1)
        return;
    m_pCalibration->DrawPulse(Z(rc.left), Z(rc.top), PulseAnchor::kTop);
}

void CPrintPaper::DrawFooter(const RECT& rc) {
    CDC* pDC = GetDC();
    if (pDC == nullptr)
        return;
    CDC& dc = *pDC;
    UsePaperFont(dc, 70, kGrey);
    // The filter text reads on only when the record has a nonzero filter value.
    const std::string filter = platform::LoadText(
        m_pRecord != nullptr && m_pRecord->GetFilter() != 0 ? platform::kTextOn
                                                            : platform::kTextOff);
    static constexpr std::array<std::string_view, 3> kLabels{"20mm/mV", "10mm/mV", "5mm/mV"};
    std::string scale;
    // The scale line is built only for the three known sensitivities; any other value prints an
    // empty line.
    if (m_nSensitivity >= 0 && m_nSensitivity < 3)
        scale = platform::FormatText(platform::LoadText(kTextScaleLine),
                                     {std::string_view("25mm/s"),
                                      kLabels[static_cast<std::size_t>(m_nSensitivity)], filter,
                                      std::string_view(records::kDeviceModel)});
    Text(dc, scale, rc, kLeftTop);
    Text(dc, platform::LoadText(kTextCopyright), rc, kRightTop);
    UsePaperFont(dc, 90, kGrey);
    // The doctor's comment label sits 4.8 mm below the scale line in 9 pt, with a line across the
    // footer at its bottom.
    Text(dc, platform::LoadText(kTextDoctorComment), {rc.left, rc.top - 48, rc.right, rc.bottom},
         kLeftTop);
    Separator(dc, rc.left, rc.bottom, rc.right - rc.left);
}

} // namespace render
