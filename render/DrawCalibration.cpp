/*
 * Computes the calibration pulse's six polyline points and its size from the paper scale;
 * CDrawCalibration draws those points with its own pen.
 */
#include "render/DrawCalibration.h"

namespace render {

std::array<POINT, 6> CalibrationPulsePoints(int x, int y, int width, int height, int yDir,
                                            PulseAnchor anchor) {
    const bool onBaseline = anchor == PulseAnchor::kBaseline;
    const int rise = height * yDir;
    // Example with y 100, height 20 and yDir -1: kBaseline puts the flat parts at 100 and the top
    // at 120, while kTop puts them at 80 and the top at 100.
    const int y0 = onBaseline ? y : y + rise;
    return {POINT{x, y0},
            POINT{x + width, y0},
            POINT{x + width, y0 - rise},
            POINT{x + 2 * width, y0 - rise},
            POINT{x + 2 * width, y0},
            POINT{x + 3 * width, y0}};
}

PulseSize CalibrationPulseSize(int tenthSecondUnits, int fullScaleHeight) {
    // With 100 units per tenth of a second the width is 66, and with a full scale of 400 the
    // height is 20; both are truncated.
    return {static_cast<int>(static_cast<float>(tenthSecondUnits) / 1.5),
            static_cast<int>(fullScaleHeight * 0.05)};
}

void CDrawCalibration::SetPulseSize(int width, int height) {
    m_nWidth = width;
    m_nHeight = height;
}

void CDrawCalibration::DrawPulse(int x, int y, PulseAnchor anchor) {
    m_points = CalibrationPulsePoints(x, y, m_nWidth, m_nHeight, GetYDir(), anchor);
    CDC* pDC = GetDC();
    if (pDC == nullptr)
        return;
    CPenScope pen(*pDC, m_pen);
    pDC->Polyline(m_points);
}

} // namespace render
