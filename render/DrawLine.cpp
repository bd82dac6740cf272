/*
 * Turns a borrowed sample buffer into lines through the paper's DC. The setters fix the buffer,
 * the range [m_nStart, m_nEnd), the x scale and the y scale. Each draw call restarts at m_nStart
 * and stops at the strip's right edge or the range's end. It returns the index where it stopped
 * and advances m_nXOffset by the strip width. GetMinMax supplies the ranges used for centring and
 * for the values marker samples are drawn at.
 */
#include "render/DrawLine.h"

#include "render/StripGeometry.h"

#include <algorithm>
#include <cstdlib>

namespace render {

void CDrawLine::SetSamples(const double* pSamples, int nCount) {
    m_pSamples = pSamples;
    // A null buffer or a negative count gives an empty record.
    m_nCount = pSamples != nullptr ? std::max(nCount, 0) : 0;
    // The range starts at the first sample even for an empty record, so no
    // drawing call can ever read in front of the buffer.
    m_nStart = m_nCurrent = 0;
    m_nEnd = m_nCount;
    m_nXOffset = SampleOffset(m_nStart, m_nXUnits, m_nXSamples);
}

void CDrawLine::SetRange(int first, int last) {
    // With 500 samples, SetRange(-5, 0) gives [0, 500) and SetRange(600, 700) gives [499, 500); a
    // last of zero or past the end means the end.
    m_nStart = m_nCount > 0 ? std::clamp(first, 0, m_nCount - 1) : 0;
    m_nEnd = (last > 0 && last <= m_nCount) ? last : m_nCount;
    m_nCurrent = m_nStart;
    m_nXOffset = SampleOffset(m_nStart, m_nXUnits, m_nXSamples);
}

void CDrawLine::SetXScale(int xSamples, int xUnits) {
    m_nXSamples = xSamples;
    m_nXUnits = xUnits;
}

void CDrawLine::SetYScale(double fullScaleValue, int fullScaleUnits) {
    m_dFullScaleValue = fullScaleValue;
    m_nFullScaleUnits = fullScaleUnits;
}

void CDrawLine::SetMarkerValues(double low, double high) {
    m_dLowMarker = low;
    m_dHighMarker = high;
}

std::optional<MinMax> CDrawLine::GetMinMax(int from, int to) const {
    if (from >= m_nCount || from == to)
        return std::nullopt;
    constexpr double kNoMin = 2147483647.0;
    constexpr double kNoMax = -2147483648.0;
    const int limit = (to > 0 && to <= m_nCount) ? to : m_nCount;
    double lo = kNoMin;
    double hi = kNoMax;
    for (int i = std::max(from, 0); i < limit; ++i) {
        const double v = m_pSamples[i];
        if (!(m_checks.low && v == m_dLowMarker))
            lo = std::min(lo, v);
        if (!(m_checks.high && v == m_dHighMarker))
            hi = std::max(hi, v);
    }
    // When every scanned sample was a marker, the bound falls back to the marker value if that
    // marker is checked, otherwise to 0.
    if (lo == kNoMin)
        lo = m_checks.low ? m_dLowMarker : 0;
    if (hi == kNoMax)
        hi = m_checks.high ? m_dHighMarker : 0;
    // dMin is capped at dMax, so the pair stays ordered when only one bound fell back.
    return MinMax{std::min(hi, lo), hi};
}

bool CDrawLine::CanDraw() const {
    // A zero full-scale value would divide by zero in both draw calls.
    return m_pSamples != nullptr && m_nCount > 0 && m_nXSamples > 0 && m_nXUnits > 0 &&
           m_dFullScaleValue != 0;
}

double CDrawLine::MarkerFree(double v, double low, double high) const {
    if (m_checks.low && v == m_dLowMarker)
        v = low;
    if (m_checks.high && v == m_dHighMarker)
        v = high;
    return v;
}

int CDrawLine::DrawStrip(const RECT& rcStrip, const RECT& rcClip, int zoomPercent) {
    if (!CanDraw() || zoomPercent <= 0)
        return -1;
    m_nCurrent = m_nStart;
    m_nXOffset = SampleOffset(m_nStart, m_nXUnits, m_nXSamples);
    if (m_nStart >= m_nCount)
        return -1;
    CDC* pDC = GetDC();
    if (pDC == nullptr)
        return -1;

    const int left = rcStrip.left;
    const int right = rcStrip.right;
    const int last =
        std::min(m_nEnd, LastSampleInStrip(m_nXOffset, left, right, m_nXUnits, m_nXSamples));
    // The strip range covers the samples this call draws and the overall range covers the whole
    // record; a failed lookup gives zeros.
    const MinMax strip = GetMinMax(m_nStart, last).value_or(MinMax{});
    const MinMax overall = GetMinMax(0, m_nCount).value_or(MinMax{});
    const double centre = (overall.dMax + std::min(overall.dMax, overall.dMin)) / 2;
    m_dCenter = centre;

    // Each strip is shifted so that its own middle value sits on the
    // strip's middle line.
    const double z = zoomPercent / 100.0;
    // Example: a centre of 0, a strip range of 10 to 30 and 150 % zoom give an offset of (0 - 20)
    // * 1.5 = -30 units.
    const double offset = (centre - (strip.dMin + strip.dMax) / 2) * z;
    double lowDraw = 0;
    double highDraw = 0;
    if (m_checks.low || m_checks.high || !m_bFixedCenter) {
        // Half the strip height is divided by the zoom: a strip 400 units high at 200 % sets the
        // marker values at centre - 100 and centre + 100, and marker samples take no strip offset.
        const int half = std::abs(std::abs(rcStrip.top) - std::abs(rcStrip.bottom)) / 2;
        lowDraw = centre - half / z;
        highDraw = centre + half / z;
    }

    const int d = GetYDir();
    const int mid = (rcStrip.top + rcStrip.bottom) / 2;
    // A column outside the band is drawn on its edge, so the trace stays one
    // unbroken line that follows the edge while it is cut.
    const int bandLow = std::min(rcClip.top, rcClip.bottom);
    const int bandHigh = std::max(rcClip.top, rcClip.bottom);
    CPenScope pen(*pDC, m_pen);
    bool firstColumn = true;
    int column = 0;
    int n = 0; // samples in the column so far
    double sumY = 0.0;
    const auto drawColumn = [&] {
        // The column's y is the truncated mean of its samples, held inside the band.
        const int y = std::clamp(static_cast<int>(sumY / n), bandLow, bandHigh);
        if (firstColumn)
            pDC->MoveTo(column, y);
        else
            pDC->LineTo(column, y);
        firstColumn = false;
    };
    int curX = 0;
    bool started = false;
    int j = m_nCurrent;
    // The bound is inclusive; the loop stops at the record's end, or at a sample on or past the
    // right edge once the first sample is drawn.
    for (; j <= last; ++j) {
        if (j >= m_nCount || (started && curX >= right))
            break;
        started = true;
        curX = SampleColumn(left, right, j, m_nCurrent, m_nXUnits, m_nXSamples);
        double v = m_pSamples[j];
        double rowOffset = offset;
        if (m_checks.low && v == m_dLowMarker) {
            v = lowDraw;
            rowOffset = 0;
        }
        if (m_checks.high && v == m_dHighMarker) {
            v = highDraw;
            rowOffset = 0;
        }
        // With 100 full-scale units for a value of 200, a sample 50 above the centre moves 25
        // units, and the paper's y direction sets the sign.
        const int dy = static_cast<int>(m_nFullScaleUnits * (v - centre) / m_dFullScaleValue) * d;
        const int y = static_cast<int>(mid - dy + rowOffset);
        // Further samples on the same column only add to its sum; the column is drawn when the
        // next column begins.
        if (n > 0 && curX == column) {
            ++n;
            sumY += y;
            continue;
        }
        if (n > 0)
            drawColumn();
        column = curX;
        sumY = y;
        n = 1;
    }
    if (n > 0)
        drawColumn();
    // The returned index is capped at last, and m_nXOffset moves on by the whole strip width even
    // when fewer samples were drawn.
    m_nCurrent = std::min(j, last);
    m_nXOffset += right - left;
    return m_nCurrent;
}

int CDrawLine::DrawSimple(const RECT& rcStrip) {
    if (!CanDraw())
        return -1;
    const int left = rcStrip.left;
    const int right = rcStrip.right;
    m_nCurrent = m_nStart;
    m_nXOffset = SampleOffset(m_nStart, m_nXUnits, m_nXSamples);
    // The span counts from m_nStart, so last lies at most that many samples on and never past
    // m_nEnd.
    const int span = LastSampleInStrip(m_nXOffset, left, right, m_nXUnits, m_nXSamples) - m_nStart;
    if (m_nCurrent >= m_nCount)
        return -1;
    CDC* pDC = GetDC();
    if (pDC == nullptr)
        return -1;
    const int last = std::min(m_nEnd, m_nCurrent + span);

    MinMax range;
    if (m_checks.low || m_checks.high || !m_bFixedCenter) {
        range = GetMinMax(m_nCurrent, last).value_or(MinMax{});
        // Without a fixed centre, the centre becomes the middle of the drawn samples' range, and
        // checked markers are drawn at that range's ends.
        if (!m_bFixedCenter)
            m_dCenter = (range.dMin + range.dMax) / 2;
    }

    const int d = GetYDir();
    const int mid = (rcStrip.top + rcStrip.bottom) / 2;
    CPenScope pen(*pDC, m_pen);
    int curX = 0;
    bool started = false;
    int j = m_nCurrent;
    for (; j <= last; ++j) {
        if (j >= m_nCount || (started && curX >= right))
            break;
        curX = SampleColumn(left, right, j, m_nCurrent, m_nXUnits, m_nXSamples);
        const double v = MarkerFree(m_pSamples[j], range.dMin, range.dMax);
        const int dy =
            static_cast<int>((v - m_dCenter) * m_nFullScaleUnits / m_dFullScaleValue) * d;
        int y = mid - dy;
        // Multiplying by d lets one comparison hold y between top and bottom whichever way y
        // grows; each sample gets its own point, with no column mean.
        if (d * y < d * rcStrip.top)
            y = rcStrip.top;
        else if (d * y > d * rcStrip.bottom)
            y = rcStrip.bottom;
        if (started)
            pDC->LineTo(curX, y);
        else
            pDC->MoveTo(curX, y);
        started = true;
    }
    m_nCurrent = std::min(j, last);
    m_nXOffset += right - left;
    return m_nCurrent;
}

} // namespace render
