// Opening wave windows: one window per record, the limit of open windows,
// where new windows go, and the registry the framework keeps of them.
#include "ui/wave/WaveFixture.h"

#include "app/BusyScope.h"
#include "platform/ResourceText.h"

#include <QStyle>

namespace {

using testsupport::WaveWindowTest;

class RecordWindowsTest : public WaveWindowTest {};

TEST_F(RecordWindowsTest, OpeningAnOpenRecordAgainRaisesItsWindow) {
    auto& record = AddRecord("d2401010000_0001.ecg");
    Select({&record});
    // With nullptr as the parent the window is created top-level, which the null parent() check
    // below confirms; the call returns how many windows opened.
    ASSERT_EQ(ui::OpenRecordWindow(framework, nullptr, Ref(record)), 1);
    ui::CWaveFrame* first = Frame(record);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->windowTitle().toStdString(), "Rhythmora: d2401010000_0001.ecg");
    EXPECT_EQ(first->parent(), nullptr);

    // Minimizing first lets the second open show that the existing window is restored, not
    // replaced: the count stays 1, the pointer is the same and no prompt is shown.
    first->showMinimized();
    EXPECT_EQ(ui::OpenRecordWindow(framework, nullptr, Ref(record)), 1);
    EXPECT_EQ(framework.GetRecordWindowCount(), 1);
    EXPECT_EQ(Frame(record), first);
    EXPECT_FALSE(first->isMinimized());
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(RecordWindowsTest, TheNewestWindowStaysInFrontWhileItsOperationRuns) {
    auto& older = AddRecord("d2401010000_0001.ecg");
    auto& newer = AddRecord("d2401010001_0002.ecg");
    Select({&older});
    ASSERT_EQ(ui::OpenRecordWindow(framework, nullptr, Ref(older)), 1);
    // Events run so the older window is fully shown before the busy scope starts.
    QApplication::processEvents();
    {
        // While the framework is busy, the window opened inside the scope is its front window, and
        // activating the older one is undone once events run.
        const app::CBusyScope busy(framework);
        Select({&newer});
        ASSERT_EQ(ui::OpenRecordWindow(framework, nullptr, Ref(newer)), 1);
        ui::CWaveFrame* opened = Frame(newer);
        EXPECT_EQ(framework.GetFrontWindow(), opened);
        // Whatever comes forward meanwhile, the new window is put back in front.
        Frame(older)->activateWindow();
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), opened);
    }
    // After the scope ends, the new window is still the active one.
    EXPECT_EQ(QApplication::activeWindow(), Frame(newer));
}

TEST_F(RecordWindowsTest, MoreSelectedRecordsThanTheLimitOpenNothing) {
    // Thirty-one selected records against the fixture's limit of 30: no window opens at all, and
    // exactly one message is shown.
    Select(AddRecords(31));
    ui::OpenSelectedRecords(framework, nullptr);
    EXPECT_EQ(framework.GetRecordWindowCount(), 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{platform::LoadText(10020)});
}

TEST_F(RecordWindowsTest, OpeningStopsWhenTheLimitIsReached) {
    // Twenty-nine windows fit under the limit of 30 without any prompt.
    Select(AddRecords(29));
    ui::OpenSelectedRecords(framework, nullptr);
    ASSERT_EQ(framework.GetRecordWindowCount(), 29);
    ASSERT_TRUE(prompts.shown.empty());

    // Records 30 to 32 are added: only record 30 fits, bringing the count to 30; records 31 and 32
    // get no window, and one message is shown.
    const auto more = AddRecords(3, 30);
    Select(more);
    ui::OpenSelectedRecords(framework, nullptr);
    EXPECT_EQ(framework.GetRecordWindowCount(), 30);
    EXPECT_NE(Frame(*more[0]), nullptr);
    EXPECT_EQ(Frame(*more[1]), nullptr);
    EXPECT_EQ(Frame(*more[2]), nullptr);
    EXPECT_EQ(Messages(), std::vector<std::string>{platform::LoadText(10020)});
}

TEST_F(RecordWindowsTest, ARecordOpenedAloneFillsTheScreen) {
    auto& record = AddRecord("d2401010000_0001.ecg");
    Select({&record});
    ASSERT_EQ(ui::OpenRecordWindow(framework, nullptr, Ref(record)), 1);
    // A record opened alone gets a maximized window; OpenAlone in the fixture undoes this with
    // showNormal.
    EXPECT_TRUE(Frame(record)->windowState().testFlag(Qt::WindowMaximized));
}

TEST_F(RecordWindowsTest, SeveralRecordsCascadeFromTheParentsCorner) {
    QWidget parent;
    // The parent is shown and events run, so its frame geometry, title bar included, is known
    // before the corner is read.
    parent.setGeometry(100, 80, 640, 480);
    parent.show();
    QApplication::processEvents();
    const QPoint corner = parent.frameGeometry().topLeft();
    // The style's title-bar height is the cascade step.
    const int caption = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);

    const auto chosen = AddRecords(3);
    Select(chosen);
    ui::OpenSelectedRecords(framework, &parent);
    ASSERT_EQ(framework.GetRecordWindowCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const ui::CWaveFrame* frame = Frame(*chosen[static_cast<std::size_t>(i)]);
        ASSERT_NE(frame, nullptr);
        EXPECT_FALSE(frame->isMaximized());
        EXPECT_EQ(frame->size(), QSize(900, 550));
        // Window i sits at corner + (caption, caption) × (i + 1); for example, with a caption of
        // 20 the first window is at corner + (20, 20) and the third at corner + (60, 60), each 900
        // × 550 and not maximized.
        EXPECT_EQ(frame->pos(), corner + QPoint(caption, caption) * (i + 1)) << i;
    }
}

TEST_F(RecordWindowsTest, AnUnreadableRecordOpensNoWindow) {
    const std::string path = data.Write("d2401010000_0001.ecg", "not a record");
    // The record is built by hand and not loaded, because AddRecord loads a valid file; only its
    // path is set before it is selected and opened.
    auto broken = std::make_shared<records::CECGContentsData>();
    broken->SetPath(path);
    framework.SetSelected({broken});
    // The file's content cannot be read as a record, so the open returns 0, registers nothing and
    // shows one message.
    EXPECT_EQ(ui::OpenRecordWindow(framework, nullptr, broken), 0);
    EXPECT_EQ(framework.GetRecordWindowCount(), 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{platform::LoadText(10019)});
}

// The list may refill (and destroy its records) while the window is open.
TEST_F(RecordWindowsTest, AWindowOutlivesTheListsRecord) {
    auto& record = AddRecord("d2401010000_0001.ecg", 80);
    Select({&record});
    ASSERT_EQ(ui::OpenRecordWindow(framework, nullptr, Ref(record)), 1);
    ui::CWaveFrame* frame = Frame(record);
    // Clearing the selection and the fixture's owned references drops every shared reference the
    // test holds; the zoom, the grab and the rate of 80 read afterwards must still work from the
    // window alone.
    framework.ClearSelected();
    owned.clear();

    frame->OnCommand(ui::wave::kCmdZoomLarge);
    frame->grab();
    EXPECT_EQ(frame->Record().GetHeartRate(), 80);
}

TEST_F(RecordWindowsTest, ClosingAWindowUnregistersIt) {
    const auto chosen = AddRecords(3);
    Select(chosen);
    ui::OpenSelectedRecords(framework, nullptr);
    ASSERT_EQ(framework.GetRecordWindowCount(), 3);

    // Closing unregisters the window at once: the count drops to 2 and the frame is no longer
    // found, before the deferred delete is even run.
    Frame(*chosen[1])->OnCommand(ui::wave::kCmdClose);
    EXPECT_EQ(framework.GetRecordWindowCount(), 2);
    EXPECT_EQ(Frame(*chosen[1]), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The two windows still open are closed through the framework, leaving its registry empty.
    framework.CloseAllRecordWindows();
    EXPECT_EQ(framework.GetRecordWindowCount(), 0);
}

} // namespace
