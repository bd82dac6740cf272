/*
 * Tests the paper base and the ECG paper built on it. The base's Draw runs fixed virtual steps: it
 * lays out only when given a rectangle, then visits the areas flagged to be drawn, and a logging
 * subclass records that order. The ECG paper derives millimetre, second and full-scale units from
 * its scale and factors, and hands spacings and pens to its grid, line and calibration drawers. It
 * also copies samples from a record on SetData and sizes fonts for its device.
 */
#include "records/RecordBuilder.h"
#include "render/DrawCalibration.h"
#include "render/DrawGrid.h"
#include "render/DrawLine.h"
#include "render/ECGBasePaper.h"
#include "support/TempFolder.h"
#include "tests/render/PaperHarness.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace render {
namespace {

// Records the order of the virtual steps the paper runs.
class LoggingPaper : public CPaperBase {
public:
    LoggingPaper() : CPaperBase(MM_TEXT) {}
    std::vector<std::string> log;
    // When set, BeginDraw adds an area, which shows that the draw loop reads the area count after
    // BeginDraw.
    bool addAreaInBeginDraw = false;

protected:
    void InitPage(CDC*) override { log.push_back("init"); }
    void Layout(RECT rc) override { log.push_back("layout " + std::to_string(rc.right)); }
    void BeginDraw(RECT) override {
        log.push_back("begin");
        if (addAreaInBeginDraw)
            AddArea(0, 0, 5, 5);
    }
    void DrawArea(int index, RECT rc) override {
        log.push_back("area " + std::to_string(index) + " " + std::to_string(rc.right));
    }
    void EndDraw() override { log.push_back("end"); }
};

TEST(PaperBase, DrawLoopVisitsDrawnAreasInOrderAndRereadsTheCount) {
    LoggingPaper paper;
    RecordingDC dc(test::ScreenCaps());
    paper.SetDC(&dc);
    // Area 1 is added with its draw flag false and is skipped, and the empty area 2 is drawn with
    // a zero rectangle. Area 3 appears only during BeginDraw, yet it is still visited.
    paper.AddArea(0, 0, 10, 10);
    paper.AddArea(0, 0, 20, 10, false);
    paper.AddEmptyArea();
    paper.addAreaInBeginDraw = true;
    const RECT rc{0, 0, 100, 100};
    paper.Draw(&rc);
    EXPECT_EQ(paper.log, (std::vector<std::string>{"init", "layout 100", "begin", "area 0 10",
                                                   "area 2 0", "area 3 5", "end"}));

    paper.log.clear();
    paper.addAreaInBeginDraw = false;
    // InitPage does not run either, although the device context is still set.
    paper.Draw();
    ASSERT_FALSE(paper.log.empty());
    EXPECT_EQ(paper.log.front(), "begin"); // no layout without a rectangle
}

TEST(PaperBase, NoDrawnAreasRunsOnlyBeginAndEnd) {
    LoggingPaper paper;
    // With no DC set and no area to draw, the loop never calls DrawArea.
    paper.AddArea(0, 0, 1, 1, false);
    paper.Draw();
    EXPECT_EQ(paper.log, (std::vector<std::string>{"begin", "end"}));
}

TEST(PaperBase, PaperSizeKeepsTheOriginAndLaysOut) {
    LoggingPaper paper;
    paper.SetPaperRect({10, 20, 30, 40});
    // SetPaperSize keeps the left and top, 10 and 20, and adds the width and height to reach 110
    // and 70. Both setters lay out, logging each new right edge.
    paper.SetPaperSize(100, 50);
    EXPECT_EQ(paper.GetPaperRect(), (RECT{10, 20, 110, 70}));
    EXPECT_EQ(paper.log, (std::vector<std::string>{"layout 30", "layout 110"}));
}

TEST(PaperBase, AreaOperationsRejectBadIndexesAndNeverGrowOnTruncate) {
    CPaperBase paper(MM_TEXT);
    // AddArea and AddEmptyArea return the new area's index. Bad indexes throw
    // std::invalid_argument, and truncating to more areas than exist leaves the count alone.
    EXPECT_EQ(paper.AddArea(1, 2, 3, 4), 0);
    EXPECT_EQ(paper.AddEmptyArea(false), 1);
    paper.SetAreaRect(1, 5, 6, 7, 8);
    EXPECT_EQ(paper.GetAreaRect(1), (RECT{5, 6, 7, 8}));
    EXPECT_THROW(paper.SetAreaRect(2, 0, 0, 0, 0), std::invalid_argument);
    EXPECT_THROW(paper.GetAreaRect(-1), std::invalid_argument);
    EXPECT_THROW(paper.TruncateAreas(-1), std::invalid_argument);
    paper.TruncateAreas(5);
    EXPECT_EQ(paper.GetAreaCount(), 2);
    paper.TruncateAreas(1);
    EXPECT_EQ(paper.GetAreaCount(), 1);
    EXPECT_EQ(paper.GetAreaRect(0), (RECT{1, 2, 3, 4}));
    paper.RemoveAllAreas();
    EXPECT_EQ(paper.GetAreaCount(), 0);
}

TEST(ECGBasePaper, ScaleInvariantsAndScreenDefaults) {
    // With 0.5 given for either axis, both axes get 4 units per mm and 100 units per second, which
    // is 25 mm per second.
    for (auto [x, y] : {std::pair{0.5, 10.0}, std::pair{10.0, 0.5}}) {
        CECGBasePaper paper(MM_LOMETRIC, x, y);
        EXPECT_EQ(paper.GetUnitsPerMmX(), 4.0);
        EXPECT_EQ(paper.GetUnitsPerMmY(), 4.0);
        EXPECT_EQ(paper.GetUnitsPerSecX(), 100.0);
    }
    CECGBasePaper paper(MM_LOMETRIC, 10.0, 8.0);
    // At 10 units per mm, 25 mm per second gives 250 units per second, the same as the level 3
    // grid spacing. Five mm on y at 8 units per mm is 40 units, and 40 of those make the full
    // scale of 1600.
    EXPECT_EQ(paper.GetUnits5mmX(), 50.0);
    EXPECT_EQ(paper.GetUnits5mmY(), 40.0);
    EXPECT_EQ(paper.GetUnitsPerSecX(), 250.0);
    EXPECT_EQ(paper.GetFullScaleHeight(), 1600); // 40 large squares
    EXPECT_EQ(paper.GetGrid().GetGridSpacing(CDrawGrid::kLevel3).dX, 250.0);

    // Speed factor 10 gives 500 units per second, so a tenth of a second is 50 units, and the
    // level 3 spacing follows.
    paper.SetSpeedFactor(10);
    EXPECT_EQ(paper.GetUnitsPerSecX(), 500.0);
    EXPECT_EQ(paper.GetGrid().GetGridSpacing(CDrawGrid::kLevel3).dX, 500.0);
    EXPECT_EQ(paper.SecondsToUnits(0.1), 50);
    paper.SetGainFactor(2.5);
    // Gain factor 2.5 brings the full-scale height from 1600 down to 100. The level 2 y spacing
    // stays at 40, one 5 mm square.
    EXPECT_EQ(paper.GetFullScaleHeight(), 100);
    EXPECT_EQ(paper.GetGrid().GetGridSpacing(CDrawGrid::kLevel2).dY, 40.0);
}

TEST(ECGBasePaper, PushesItsPensToTheDrawers) {
    CECGBasePaper paper(MM_TEXT, 4, 4);
    // The pens are pushed at construction, so the grid, line and calibration drawers report them
    // without a DC.
    EXPECT_EQ(paper.GetGrid().GetGridPen(2), (LOGPEN{PS_SOLID, 2, RGB(230, 230, 230)}));
    EXPECT_EQ(paper.GetLine().GetPen(), paper.GetPen(CECGBasePaper::kPenWave));
    EXPECT_EQ(paper.GetCalibration().GetPen(), (LOGPEN{PS_SOLID, 1, RGB(0, 0, 0)}));
}

class DataPaper : public CECGBasePaper {
public:
    DataPaper() : CECGBasePaper(MM_LOMETRIC, 10, 10) {}
    int nDataSetCalls = 0;
    int nLastCount = -1;

protected:
    // Counts calls and keeps the last count, so the test can see SetData report every record, even
    // an empty one.
    void OnDataSet(const records::CECGContentsData*, const double*, int nCount) override {
        ++nDataSetCalls;
        nLastCount = nCount;
    }
};

TEST(ECGBasePaper, SetDataCopiesTheSamplesOrNoneAndAlwaysReports) {
    testsupport::TempFolder folder;
    const std::vector<std::uint16_t> samples{0, 1000, 2047, 4095};
    records::CECGContentsData record;
    record.SetPath(folder.Write("d.ecg", records::BuildRecordFile({}, samples, true)));
    record.Load();
    ASSERT_TRUE(record.IsLoaded());

    DataPaper paper;
    paper.SetData(&record);
    ASSERT_EQ(paper.GetSampleCount(), record.GetSampleCount());
    for (int i = 0; i < paper.GetSampleCount(); ++i)
        EXPECT_EQ(paper.GetSamples()[i], record.GetSample(i).value);
    EXPECT_EQ(paper.nLastCount, record.GetSampleCount());

    records::CECGContentsData empty;
    paper.SetData(&empty);
    // A record with nothing loaded leaves zero samples, but OnDataSet is still called, now with
    // count 0.
    EXPECT_EQ(paper.GetSampleCount(), 0);
    EXPECT_EQ(paper.nDataSetCalls, 2);
    EXPECT_EQ(paper.nLastCount, 0);
    RecordingDC dc(test::A4PrinterCaps(), true);
    paper.SetDC(&dc);
    // With no samples the line drawer returns -1 and records nothing.
    EXPECT_EQ(paper.GetLine().DrawStrip({0, 0, 100, -100}, {0, 0, 0, -100}, 100), -1);
    EXPECT_TRUE(dc.Primitives().empty());
}

TEST(ECGBasePaper, FontUsesThePaperFaceAndTheDeviceResolution) {
    CECGBasePaper paper(MM_LOMETRIC, 10, 10);
    RecordingDC printer(test::A4PrinterCaps(), true);
    paper.SetDC(&printer);
    // On an MM_LOMETRIC printer a unit is 0.1 mm. Size 100 is 10 pt, about 3.53 mm, so the height
    // is 35 units.
    const LOGFONT& font = paper.SetFontSize(100);
    EXPECT_EQ(font.lfFaceName, "Meiryo UI");
    EXPECT_EQ(font.lfHeight, 35);

    RecordingDC screen(test::ScreenCaps(1600, 900), false);
    // On the screen, 13.3 pixels at two units per pixel is 26.7 units, which rounds to 27.
    paper.SetDC(&screen);
    // 10 pt = 13.3 pixels; 1600 pixels show 3200 units.
    EXPECT_EQ(paper.SetFontSize(100).lfHeight, 27);
}

} // namespace
} // namespace render
