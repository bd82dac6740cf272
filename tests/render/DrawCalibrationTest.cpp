/*
 * Checks the calibration pulse. Its size comes from a paper's tenth-of-a-second width and a
 * full-scale height. It is drawn as one six-point polyline that stands on a baseline or hangs from
 * a top, depending on the anchor and on which way the map mode's y axis runs. The pen is restored
 * after drawing.
 */
#include "render/DrawCalibration.h"
#include "tests/render/PaperHarness.h"

#include <gtest/gtest.h>

namespace render {
namespace {

using test::PaperHarness;

// Full-scale heights of the three sensitivities at zoom 100, 150 and 200
// with 10 units per millimetre at zoom 100.
TEST(DrawCalibration, PulseSizePerSensitivityAndZoom) {
    struct Case {
        int zoom;
        int fullScale;
        PulseSize expected;
    };
    // Every expected height is a twentieth of the full scale, so 3000 gives 150 and 4500 gives
    // 225. The width grows with the zoom.
    const Case cases[] = {
        {100, 3000, {16, 150}}, {100, 2000, {16, 100}}, {100, 1000, {16, 50}},
        {150, 4500, {24, 225}}, {150, 3000, {24, 150}}, {150, 1500, {24, 75}},
        {200, 6000, {33, 300}}, {200, 4000, {33, 200}}, {200, 2000, {33, 100}},
    };
    for (const Case& c : cases) {
        // The zoom scales both axes from 10 units per millimetre.
        CECGBasePaper paper(MM_LOMETRIC, 10.0 * c.zoom / 100, 10.0 * c.zoom / 100);
        EXPECT_EQ(CalibrationPulseSize(paper.SecondsToUnits(0.1), c.fullScale), c.expected)
            << c.zoom << " " << c.fullScale;
    }
}

TEST(DrawCalibration, PulseStandsOnItsBaselineOrHangsFromItsTop) {
    struct Case {
        int mapMode;
        PulseAnchor anchor;
        int baseline;
        int top;
    };
    // y = 500; h = 100: upwards papers have the top above (greater y).
    const Case cases[] = {
        {MM_LOMETRIC, PulseAnchor::kBaseline, 500, 600},
        {MM_LOMETRIC, PulseAnchor::kTop, 400, 500},
        {MM_TEXT, PulseAnchor::kBaseline, 500, 400},
        {MM_TEXT, PulseAnchor::kTop, 600, 500},
    };
    for (const Case& c : cases) {
        PaperHarness h(c.mapMode);
        CDrawCalibration& cal = h.paper.GetCalibration();
        cal.SetPulseSize(16, 100);
        cal.DrawPulse(200, 500, c.anchor);
        const auto lines = h.dc.OfKind(Primitive::kPolyline);
        ASSERT_EQ(lines.size(), 1u);
        // The pulse is three 16-unit runs: along the baseline, across the top, then back along the
        // baseline. It spans x 200 to 248.
        EXPECT_EQ(lines[0].points, (std::vector<POINT>{{200, c.baseline},
                                                       {216, c.baseline},
                                                       {216, c.top},
                                                       {232, c.top},
                                                       {232, c.baseline},
                                                       {248, c.baseline}}))
            << c.mapMode << " " << (c.anchor == PulseAnchor::kBaseline);
        EXPECT_EQ(lines[0].pen, h.paper.GetPen(CECGBasePaper::kPenCalibration));
        // The pen is set back afterwards, leaving the device context's default pen.
        EXPECT_EQ(h.dc.GetPen(), LOGPEN{});
    }
}

} // namespace
} // namespace render
