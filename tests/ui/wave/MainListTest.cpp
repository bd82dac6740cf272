// A wave window opened from the main window: deleting its record there
// takes the record off the main list too.
#include "ui/main/MainWindowFixture.h"
#include "ui/wave/RecordWindows.h"
#include "ui/wave/WaveFixture.h"
#include "ui/wave/WaveFrame.h"

namespace {

using testsupport::MainWindowTest;

class WaveMainListTest : public MainWindowTest {};

TEST_F(WaveMainListTest, DeletingFromTheWaveWindowEmptiesTheMainList) {
    // The framework's limit on open wave windows is set to 30 here, as the wave fixture does,
    // since this test starts from the main-window fixture.
    framework.GetOptions().maxWaveDialog = 30;
    AddRecord("d2401010000_0001.ecg");
    AddRecord("d2401020000_0002.ecg");
    ui::CMainFrame& window = Open();
    ASSERT_EQ(ListedNames().size(), 2u);
    // The record taken is the last one the main list's model holds; its file name is kept so the
    // list left afterwards can be checked not to contain it.
    const records::RecordRef record = List().Model().Records().back();
    const std::string name = record->GetFileName();
    ASSERT_EQ(ui::OpenRecordWindow(framework, &window, record), 1);
    ui::CWaveFrame* wave = testsupport::FindWaveFrame(framework, *record);
    ASSERT_NE(wave, nullptr);
    // The scripted prompts answer the delete's confirmation from the queued answers.
    wave->SetPrompts(&prompts);

    prompts.answers = {platform::kIdOk};
    wave->OnCommand(ui::wave::kCmdDelete);
    // Sending the posted DeferredDelete events runs any pending deleteLater now, so windows
    // scheduled for deletion are gone before the count and the list are read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(framework.GetRecordWindowCount(), 0);
    const std::vector<std::string> names = ListedNames();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_NE(names.front(), name);
}

} // namespace
