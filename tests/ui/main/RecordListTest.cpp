// The record list: what a refill shows and in which order, the marks it
// keeps, the filter, the print-mark box, thumbnails drawn on demand only.
#include "ui/SinoraView.h"
#include "ui/ThumbnailDelegate.h"
#include "ui/main/MainWindowFixture.h"

#include <QLabel>
#include <QScrollBar>
#include <QTest>

#include <cmath>
#include <filesystem>
#include <memory>

namespace {

using testsupport::MainWindowTest;

// These are flag values passed to AddRecord to place records in the analysis groups that the
// filter test selects by.
constexpr std::uint32_t kSlowRate = 0x0040;      // class 5
constexpr std::uint32_t kNotAnalysable = 0x0800; // class 12

// Two files are not records, one by its content and one by its extension, and the refill skips
// both, so the framework holds 3 records.
TEST_F(MainWindowTest, RefillListsValidRecordsByDescendingSortKey) {
    AddRecord("p2601010000_0003.ecg");
    AddRecord("d2401010000_0001.ecg");
    AddRecord("d2501010000_0002.ecg");
    data.Write("notes.ecg", "not a record");
    data.Write("d2502010000_0004.txt", "not a record either");
    Open();

    // A leading "d" sorts as "z": dated records come before undated ones.
    EXPECT_EQ(ListedNames(),
              (std::vector<std::string>{"d2501010000_0002.ecg", "d2401010000_0001.ecg",
                                        "p2601010000_0003.ecg"}));
    EXPECT_EQ(framework.Records().Count(), 3);
    EXPECT_EQ(List().currentIndex().row(), 0);
    EXPECT_EQ(List().SelectedItemCount(), 1);
    ASSERT_EQ(framework.GetSelectedCount(), 1);
    EXPECT_EQ(framework.GetSelected(0)->GetFileName(), "d2501010000_0002.ecg");

    // The time sort of the context menu, then a refill restores the key order.
    frame->OnCommand(app::kCmdSortAscending);
    EXPECT_EQ(List().SortMode(), records::kSortByTime);
    // A refill always returns to the key-descending order, whatever sort the context menu chose
    // before.
    frame->RefreshList();
    EXPECT_EQ(ListedNames().front(), "d2501010000_0002.ecg");
    EXPECT_EQ(List().SortMode(), records::kSortByKeyDescending);
}

TEST_F(MainWindowTest, TheSummaryCacheIsWrittenAfterTheListShows) {
    AddRecord("d2401010000_0001.ecg");
    const std::string cache = home.File("cache/summaries.cache");
    framework.Records().SetSummaryCache(cache);
    // The frame is built by hand instead of by Open(), so the cache path is set before the first
    // refill.
    frame = std::make_unique<ui::CMainFrame>(framework);
    frame->show();
    frame->RefreshList();
    EXPECT_EQ(ListedNames(), std::vector<std::string>{"d2401010000_0001.ecg"});
    EXPECT_FALSE(std::filesystem::exists(cache)) << "the first paint does not wait for it";
    // The cache is written after the list shows. QTRY_VERIFY runs the event loop until the file
    // appears or its timeout ends.
    QTRY_VERIFY(std::filesystem::exists(cache));
}

TEST_F(MainWindowTest, SortByTimeKeepsTheSelectionOnItsRecord) {
    // Record 0002 is an hour earlier and 0003 an hour later than 0001. Key order is 0003, 0002,
    // 0001, so Select({1}) picks 0002, and ascending time order is 0002, 0001, 0003.
    AddRecord("d2401010000_0001.ecg", 1704412800);
    AddRecord("d2401020000_0002.ecg", 1704412800 - 3600);
    AddRecord("d2401030000_0003.ecg", 1704412800 + 3600);
    Open();
    Select({1});
    const std::string selected = framework.GetSelected(0)->GetFileName();

    frame->OnCommand(app::kCmdSortAscending);
    EXPECT_EQ(ListedNames(),
              (std::vector<std::string>{"d2401020000_0002.ecg", "d2401010000_0001.ecg",
                                        "d2401030000_0003.ecg"}));
    frame->OnCommand(app::kCmdSortDescending);
    EXPECT_EQ(ListedNames().front(), "d2401030000_0003.ecg");
    ASSERT_EQ(List().SelectedItemCount(), 1);
    // After two re-sorts the one selected row is still record 0002, not whatever record now sits
    // at row 1.
    EXPECT_EQ(
        List().Model().Record(List().selectionModel()->selectedIndexes().front())->GetFileName(),
        selected);
}

TEST_F(MainWindowTest, MarksSurviveARefillUnlessTheFileIsGone) {
    AddRecord("d2401010000_0001.ecg");
    const std::string gone = AddRecord("d2401020000_0002.ecg");
    AddRecord("d2401030000_0003.ecg");
    Open();
    // This marks 0001 and 0002. The removed file takes 0002's mark with it, 0003 was never marked,
    // and only 0001's mark survives the refill.
    for (const auto& record : List().Model().Records())
        if (record->GetFileName() != "d2401030000_0003.ecg")
            record->ToggleChecked();
    std::filesystem::remove(gone);

    frame->RefreshList();
    std::vector<std::string> marked;
    for (const auto& record : List().Model().Records())
        if (record->IsChecked())
            marked.push_back(record->GetFileName());
    EXPECT_EQ(marked, std::vector<std::string>{"d2401010000_0001.ecg"});
}

TEST_F(MainWindowTest, FilterKeepsTheChosenAnalysisGroups) {
    AddRecord("d2401010000_0001.ecg", 1704412800, 0);
    AddRecord("d2401020000_0002.ecg", 1704412800, kSlowRate);
    AddRecord("d2401030000_0003.ecg", 1704412800, kNotAnalysable);
    struct Case {
        std::array<bool, 6> switches;
        std::vector<std::string> listed;
    };
    // The six switches select analysis groups, and all off lists everything. Switch 6 keeps only
    // the kNotAnalysable record, switch 2 only the kSlowRate one, and switches 1 and 5 together
    // keep the flag-0 record.
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0},
         {"d2401030000_0003.ecg", "d2401020000_0002.ecg", "d2401010000_0001.ecg"}},
        {{0, 0, 0, 0, 0, 1}, {"d2401030000_0003.ecg"}},
        {{0, 1, 0, 0, 0, 0}, {"d2401020000_0002.ecg"}},
        {{1, 0, 0, 0, 1, 0}, {"d2401010000_0001.ecg"}},
    };
    Open();
    for (const Case& c : cases) {
        framework.GetOptions().searchColumns = c.switches;
        frame->RefreshList();
        EXPECT_EQ(ListedNames(), c.listed);
        // The framework's record count follows the filter, so records that are filtered out are
        // not held at all.
        EXPECT_EQ(framework.Records().Count(), static_cast<int>(c.listed.size()));
    }
}

TEST_F(MainWindowTest, EmptyFolderClearsTheStatusAndTheCount) {
    AddRecord("d2401010000_0001.ecg");
    Open();
    EXPECT_FALSE(frame->StatusText(0).isEmpty());
    std::filesystem::remove(data.File("d2401010000_0001.ecg"));
    frame->RefreshList();
    EXPECT_EQ(List().RecordCount(), 0);
    for (int pane = 0; pane < 4; ++pane)
        EXPECT_TRUE(frame->StatusText(pane).isEmpty()) << pane;
    // An empty folder resets the count to "0 selected" and disables delete, as a cleared selection
    // would.
    EXPECT_EQ(frame->View().CountLabel().text(), "0 selected");
    EXPECT_FALSE(frame->View().DeleteButton().isEnabled());
}

TEST_F(MainWindowTest, PrintMarkBoxEdges) {
    AddRecord("d2401010000_0001.ecg");
    Open();
    records::CECGContentsData* record = List().Model().Record(0);
    struct Case {
        QPoint at; // relative to the icon rectangle
        bool toggles;
    };
    // Each pair lies one pixel either side of an edge, so x 22 to 50 and y 12 to 40 inclusive
    // toggle, while x 21 and 51, or y 11 and 41, do not.
    const Case cases[] = {
        {{21, 20}, false}, {{22, 20}, true}, {{50, 20}, true}, {{51, 20}, false},
        {{30, 11}, false}, {{30, 12}, true}, {{30, 40}, true}, {{30, 41}, false},
    };
    for (const Case& c : cases) {
        const bool before = record->IsChecked();
        // Clicks far apart in time, so no two make a double click.
        QTest::mouseClick(List().viewport(), Qt::LeftButton, {},
                          List().IconRect(0).topLeft() + c.at, 1000);
        EXPECT_EQ(record->IsChecked() != before, c.toggles) << c.at.x() << "," << c.at.y();
    }
    // The four toggling clicks leave the mark as it was, and print stays enabled because the
    // record is still selected.
    EXPECT_TRUE(frame->IsCommandEnabled(app::kCmdPrint));
}

TEST_F(MainWindowTest, ThumbnailsAreDrawnOnlyForVisibleItems) {
    for (int i = 0; i < 40; ++i)
        AddRecord("d24010100" + std::to_string(10 + i) + "_0001.ecg");
    // The limit of 6 is below the 40 records, so scrolling must evict. grab() forces a paint,
    // which is what draws thumbnails.
    framework.GetOptions().maxImageListSize = 6;
    Open({900, 640});
    ui::CThumbnailCache& cache = List().Thumbnails();
    List().grab();
    const int firstScreen = cache.DrawCount();
    EXPECT_GT(firstScreen, 0);
    EXPECT_LT(firstScreen, 8);

    // Scrolling through everything draws each item as it shows, and the
    // cache never grows past its limit: it empties and starts again.
    QScrollBar* bar = List().verticalScrollBar();
    // Stepping by the viewport height shows every page once, and after each paint the cache holds
    // at most 6.
    for (int value = 0; value <= bar->maximum(); value += List().viewport()->height()) {
        bar->setValue(value);
        List().grab();
        EXPECT_LE(cache.Count(), 6);
    }
    bar->setValue(bar->maximum());
    List().grab();
    // Each of the 40 items was drawn at least once, so the cache emptied and refilled rather than
    // growing.
    EXPECT_GE(cache.DrawCount(), 40);
    EXPECT_LE(cache.Count(), 6);
}

TEST_F(MainWindowTest, ThumbnailCacheIsBoundedWithoutALimit) {
    framework.GetOptions().maxImageListSize = 0;
    ui::CThumbnailCache cache;
    // Four bytes a device pixel, at every pixel ratio.
    for (const double ratio : {1.0, 1.5, 2.0}) {
        // A limit of 0 makes capacity follow the byte budget. A thumbnail costs ceil(w·r) ·
        // ceil(h·r) · 4 bytes; for example, a width of 75 at ratio 1.5 gives ceil(112.5) = 113
        // device pixels.
        cache.SetLimit(0);
        cache.SetDevicePixelRatio(ratio);
        const qsizetype bytes = qsizetype(std::ceil(cache.ThumbnailSize().width() * ratio)) *
                                qsizetype(std::ceil(cache.ThumbnailSize().height() * ratio)) * 4;
        // More than a screen shows, or scrolling draws them again and again.
        EXPECT_GE(cache.Capacity(), 8) << ratio;
        EXPECT_LE(cache.Capacity() * bytes, ui::CThumbnailCache::kMaxBytes) << ratio;
        // A huge limit is still capped by kMaxBytes, while a small limit of 3 is taken exactly.
        cache.SetLimit(100000);
        EXPECT_LE(cache.Capacity() * bytes, ui::CThumbnailCache::kMaxBytes) << ratio;
        cache.SetLimit(3);
        EXPECT_EQ(cache.Capacity(), 3) << ratio;
    }
}

// On a screen of pixel ratio 2 a thumbnail has twice the pixels each way
// and the same logical size; it is drawn at that density, not enlarged:
// its text and trace have detail finer than a logical pixel, and halved it
// is the thumbnail of ratio 1.
TEST_F(MainWindowTest, ThumbnailsAreDrawnAtTheScreensPixelRatio) {
    auto record = std::make_shared<records::CECGContentsData>();
    record->SetPath(AddRecord("d2401010000_0001.ecg", 1704412800, 0, 72));
    ui::CThumbnailCache cache;
    cache.SetFramework(&framework);
    cache.SetColours(framework.GetOptions());
    const QSize logical = cache.ThumbnailSize();

    const QImage plain = cache.Thumbnail(*record);
    EXPECT_EQ(plain.size(), logical);
    EXPECT_EQ(plain.devicePixelRatio(), 1.0);

    // Changing the ratio empties the cache, so no image of the old density is served again.
    cache.SetDevicePixelRatio(2.0);
    EXPECT_EQ(cache.Count(), 0);
    const QImage dense = cache.Thumbnail(*record);
    EXPECT_EQ(dense.size(), logical * 2);
    EXPECT_EQ(dense.devicePixelRatio(), 2.0);
    EXPECT_EQ(cache.Count(), 1);

    // Aligned 2 x 2 blocks with ink: an enlarged picture has every such
    // block of one colour.
    int inked = 0;
    int detailed = 0;
    // This scans aligned 2 x 2 blocks and skips uniform near-white ones (gray above 250). A
    // pixel-doubled image would give detailed = 0, so more than a fifth of inked blocks must vary
    // inside.
    for (int y = 0; y + 1 < dense.height(); y += 2) {
        for (int x = 0; x + 1 < dense.width(); x += 2) {
            const QRgb a = dense.pixel(x, y), b = dense.pixel(x + 1, y), c = dense.pixel(x, y + 1),
                       d = dense.pixel(x + 1, y + 1);
            if (a == b && a == c && a == d && qGray(a) > 250)
                continue;
            ++inked;
            if (a != b || a != c || a != d)
                ++detailed;
        }
    }
    ASSERT_GT(inked, 100);
    EXPECT_GT(detailed, inked / 5);

    // A smooth scale back to the logical size must match the ratio-1 thumbnail within a mean gray
    // difference of 6 out of 255 per pixel.
    const QImage halved = dense.scaled(logical, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_RGB32);
    const QImage reference = plain.convertToFormat(QImage::Format_RGB32);
    double difference = 0;
    for (int y = 0; y < logical.height(); ++y)
        for (int x = 0; x < logical.width(); ++x)
            difference += std::abs(qGray(halved.pixel(x, y)) - qGray(reference.pixel(x, y)));
    EXPECT_LT(difference / (logical.width() * logical.height()), 6.0);
}

TEST_F(MainWindowTest, SpaceTogglesThePrintMarkOfTheFocusedRecord) {
    AddRecord("d2401010000_0001.ecg");
    AddRecord("d2401020000_0002.ecg");
    Open();
    List().setFocus();
    // Focus is put on row 1, so Space must mark that row and not row 0. The connection counts one
    // MarksChanged per press, two in all.
    List().setCurrentIndex(List().model()->index(1, 0));
    records::CECGContentsData* focused = List().Model().Record(1);
    records::CECGContentsData* other = List().Model().Record(0);
    int changes = 0;
    QObject::connect(&List(), &ui::CSinora2View::MarksChanged, [&changes] { ++changes; });
    for (const bool marked : {true, false}) {
        QTest::keyClick(&List(), Qt::Key_Space);
        EXPECT_EQ(focused->IsChecked(), marked);
        EXPECT_FALSE(other->IsChecked());
    }
    EXPECT_EQ(changes, 2);
    // Space moves neither the focus nor the selection.
    EXPECT_EQ(List().currentIndex().row(), 1);
}

} // namespace
