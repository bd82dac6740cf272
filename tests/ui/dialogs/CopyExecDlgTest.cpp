// The import progress dialog against the simulated device: a finished
// import, the ways to cancel one, a failed one, the clock question, the
// copy from a card and the refusal of an unusable data folder.
// The simulator comes before any Qt header: its memory has a member named
// like Qt's "slots" keyword.
#include "device/sim/SimServer.h"

#include "ui/dialogs/CopyExecDlg.h"

#include "DialogTestSupport.h"
#include "app/ECGFramework.h"
#include "platform/UserPrompts.h"
#include "records/RecordBuilder.h"
#include "support/LinkConfig.h"
#include "support/ScriptedPrompts.h"
#include "ui/dialogs/CommonButton.h"

#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <optional>
#include <vector>

namespace {

using dialogtest::Control;
using dialogtest::PressKey;
using dialogtest::WaitUntil;
using platform::kIdCancel;
using platform::kIdOk;
using ui::CCopyExecDlg;

// 2026-12-08 23:35:07 in UTC+9.
constexpr std::time_t kNow = 1796740507;

// Returns the full paths of a folder's entries, sorted so that comparisons do not depend on the
// order the filesystem lists them in. It throws std::filesystem::filesystem_error if the folder is
// missing.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        paths.push_back(entry.path().string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

// The prompts, noting for each question whether the dialog showed and the
// label of its first button.
class WatchingPrompts : public testsupport::ScriptedPrompts {
public:
    int Ask(const std::string& heading, const std::string& message, platform::PromptForm form,
            const std::string& firstButton) override {
        firstButtons.push_back(firstButton);
        // The visibility is read at the moment of asking. With no watched dialog the entry is
        // false.
        dialogShown.push_back(watched != nullptr && watched->isVisible());
        return ScriptedPrompts::Ask(heading, message, form, firstButton);
    }

    QWidget* watched = nullptr;
    std::vector<std::string> firstButtons;
    std::vector<bool> dialogShown;
};

// Holds the worker at its third record until the interface thread has
// taken the step, so a cancel lands while that record is in progress; and,
// when asked, after it requested the close until released, so the run's
// files are still there when the dialog closes.
class SteppedDlg : public CCopyExecDlg {
public:
    using CCopyExecDlg::CCopyExecDlg;

    void RecordAdded(const std::string& path) override {
        // The base class handles each record first. The step runs only on the third call and only
        // when one is set, so other dialogs built from this class behave like the plain dialog.
        CCopyExecDlg::RecordAdded(path);
        if (++m_nAdded == 3 && onThird) {
            RunOnInterfaceThread(onThird);
        }
    }
    void RequestClose() override {
        // When holdAfterClose is set, the calling thread blocks after the base close request until
        // release is fulfilled. A std::promise can be fulfilled only once, so each dialog releases
        // once.
        CCopyExecDlg::RequestClose();
        if (holdAfterClose) {
            release.get_future().wait();
        }
    }

    std::function<void()> onThird;
    bool holdAfterClose = false;
    std::promise<void> release;

private:
    int m_nAdded = 0;
};

class CopyExecDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Local time is fixed at UTC+9 so that kNow formats the same on every machine.
        setenv("TZ", "JST-9", 1);
        tzset();
        // A short time-out keeps the unplugged device quick.
        framework.SetDeviceLinkConfig(testsupport::QuickLinkConfig());
        std::filesystem::create_directories(Data());
        // Marking the clock as set keeps the clock question away unless a test asks for it.
        framework.GetDeviceState().m_clockNotSet = false;
    }

    std::string Data() const { return folder.File("data"); }

    // A device holding `count` recordings, numbered 1 (the oldest) on.
    void StartDevice(int count, bool clockSet = true, std::vector<device::sim::Fault> faults = {}) {
        device::sim::SimMemory memory;
        for (int i = 0; i < count; ++i) {
            device::sim::SimRecordingPlan plan;
            plan.recordNumber = static_cast<std::uint16_t>(i + 1);
            // Times step back by one hour per recording. With count 3, recording 1 is kNow - 3
            // hours and recording 3 is kNow - 1 hour.
            plan.recorded = kNow - 3600 * (count - i);
            plan.sampleCount = 400;
            device::sim::StoreRecording(memory, device::sim::BuildRecordingBlock(plan));
        }
        // The count is stored as std::uint8_t, so it must fit in 0 to 255.
        memory.count = static_cast<std::uint8_t>(count);
        memory.clockSet = clockSet;
        // Each call replaces the previous server. The simulated device's clock is fixed at kNow.
        server = std::make_unique<device::sim::CSimServer>(
            device::sim::CSimDevice(memory, std::move(faults), [] { return std::int64_t{kNow}; }));
        ASSERT_TRUE(server->Start());
    }

    void Prepare(CCopyExecDlg& dialog) {
        dialog.SetPrompts(&prompts);
        dialog.SetClock([] { return kNow; });
        // Watching this dialog lets WatchingPrompts note whether it was visible at each question.
        prompts.watched = &dialog;
    }

    // Steps that leave the dialog open fail the test, so none hangs it.
    static int Run(CCopyExecDlg& dialog, std::function<void()> steps) {
        return dialogtest::RunModal(dialog, std::move(steps));
    }

    static void AwaitClosing(CCopyExecDlg& dialog) {
        EXPECT_TRUE(WaitUntil([&] { return !dialog.isVisible(); }));
    }

    // The language is left empty until each test chooses one with emplace, so every test starts
    // from its own language.
    std::optional<dialogtest::LanguageScope> language;
    testsupport::TempFolder folder;
    WatchingPrompts prompts;
    app::CECGFramework framework;
    // The server is declared last, so it is destroyed first, before the framework and folder it
    // served.
    std::unique_ptr<device::sim::CSimServer> server;
};

TEST_F(CopyExecDlgTest, FinishedImportShowsOkAndEveryWayOfClosingAnswersOk) {
    language.emplace(dialogtest::kJapanese);
    const std::vector<std::pair<const char*, std::function<void(CCopyExecDlg&)>>> closings = {
        {"OK", [](CCopyExecDlg& d) { Control<ui::CCommonButton>(&d, kIdOk)->click(); }},
        {"Escape", [](CCopyExecDlg& d) { PressKey(&d, Qt::Key_Escape); }},
    };
    // Each way of closing gets a fresh data folder and a fresh device with three recordings. The
    // earlier counts and files do not leak into the next case.
    for (const auto& closing : closings) {
        SCOPED_TRACE(closing.first);
        std::filesystem::remove_all(Data());
        std::filesystem::create_directories(Data());
        StartDevice(3);
        // A path from an earlier import is recorded so the test can check that a new import
        // replaces the set of new paths rather than adding to it.
        framework.AppendNewPath("/an/earlier/import.ecg");
        // The main window is disabled while an import runs.
        QWidget owner;
        owner.setEnabled(false);
        CCopyExecDlg dialog(framework, &owner);
        Prepare(dialog);
        ASSERT_TRUE(dialog.SetPortAndFolder(server->PortName(), Data()));
        // The title bar has no close button.
        EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);

        const int answer = Run(dialog, [&] {
            auto* ok = Control<ui::CCommonButton>(&dialog, kIdOk);
            // The OK button appears only once the import has ended, so waiting for it waits for
            // the worker.
            ASSERT_TRUE(WaitUntil([&] { return ok->isVisible(); }));
            EXPECT_FALSE(
                Control<ui::CCommonButton>(&dialog, CCopyExecDlg::kIdCancelButton)->isVisible());
            EXPECT_EQ(Control<QLabel>(&dialog, CCopyExecDlg::kIdProgressText)->text(),
                      QString::fromUtf8("3/3件のデータ取り込み完了"));
            EXPECT_EQ(Control<QLabel>(&dialog, CCopyExecDlg::kIdMessage1)->text(),
                      QString::fromUtf8("機器から心電図データをパソコンに取り込みました。"));
            auto* bar = Control<QProgressBar>(&dialog, CCopyExecDlg::kIdProgressBar);
            EXPECT_EQ(bar->value(), 3);
            EXPECT_EQ(bar->maximum(), 3);
            // On a finished import, Escape answers OK just as the button does.
            closing.second(dialog);
        });

        EXPECT_EQ(answer, kIdOk);
        const std::vector<std::string> files = FilesIn(Data());
        ASSERT_EQ(files.size(), 3u);
        for (const std::string& file : files) {
            EXPECT_TRUE(framework.IsNewPath(file)) << file;
        }
        EXPECT_FALSE(framework.IsNewPath("/an/earlier/import.ecg"));
        // A count of 0 shows that the recordings were removed from the device after they were
        // copied.
        EXPECT_EQ(server->MemorySnapshot().count, 0);
        EXPECT_TRUE(prompts.shown.empty());
    }
}

TEST_F(CopyExecDlgTest, CancelDuringTheThirdOfFiveDeletesTheRunsFiles) {
    language.emplace(dialogtest::kEnglish);
    const std::vector<std::pair<const char*, std::function<void(CCopyExecDlg&)>>> cancels = {
        {"Cancel button",
         [](CCopyExecDlg& d) {
             Control<ui::CCommonButton>(&d, CCopyExecDlg::kIdCancelButton)->click();
         }},
        {"Escape", [](CCopyExecDlg& d) { PressKey(&d, Qt::Key_Escape); }},
        {"close request", [](CCopyExecDlg& d) { d.close(); }},
    };
    for (const auto& cancel : cancels) {
        SCOPED_TRACE(cancel.first);
        StartDevice(5);
        SteppedDlg dialog(framework);
        Prepare(dialog);
        ASSERT_TRUE(dialog.SetPortAndFolder(server->PortName(), Data()));
        bool stepped = false;
        // This step runs on the interface thread while the worker is held at the third record, so
        // the cancel request arrives in the middle of a recording.
        dialog.onThird = [&] {
            stepped = true;
            // The format came from the language file.
            EXPECT_EQ(Control<QLabel>(&dialog, CCopyExecDlg::kIdProgressText)->text(),
                      QString("Recording 3 of 5"));
            EXPECT_FALSE(Control<ui::CCommonButton>(&dialog, kIdOk)->isVisible());
            cancel.second(dialog);
            // While the worker runs, no way of asking closes the dialog.
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_FALSE(
                Control<ui::CCommonButton>(&dialog, CCopyExecDlg::kIdCancelButton)->isEnabled());
        };

        // The dialog closes on its own once the worker has stopped. The steps only wait for that
        // to happen.
        const int answer = Run(dialog, [&] { AwaitClosing(dialog); });

        EXPECT_TRUE(stepped);
        EXPECT_EQ(answer, kIdCancel);
        // Cancelling removes the files of the two finished records as well, and the device keeps
        // all five recordings.
        EXPECT_TRUE(FilesIn(Data()).empty());
        EXPECT_EQ(server->MemorySnapshot().count, 5);
    }
}

TEST_F(CopyExecDlgTest, UnpluggingMidwayReportsTheErrorAndLeavesNoFiles) {
    language.emplace(dialogtest::kNoLanguage);
    // Start, index, then two recordings answered before the line goes.
    StartDevice(4, true, {{device::sim::FaultKind::Unplug, 4}});
    SteppedDlg dialog(framework);
    Prepare(dialog);
    ASSERT_TRUE(dialog.SetPortAndFolder(server->PortName(), Data()));
    // This keeps the worker blocked after it asks to close, so the files still exist at the moment
    // the dialog disappears.
    dialog.holdAfterClose = true;

    // The worker goes on deleting once the dialog has closed: the answer
    // comes only after that.
    const int answer = Run(dialog, [&] {
        AwaitClosing(dialog);
        // The release is queued on the event loop rather than given from inside the wait, so it
        // happens after the close has been handled.
        QTimer::singleShot(0, &dialog, [&] { dialog.release.set_value(); });
    });

    EXPECT_EQ(answer, kIdCancel);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].heading, "COM Error");
    EXPECT_TRUE(FilesIn(Data()).empty());
    // The failed import leaves the device with all four recordings.
    EXPECT_EQ(server->MemorySnapshot().count, 4);
}

TEST_F(CopyExecDlgTest, TheClockQuestionIsAskedWithTheDialogHidden) {
    language.emplace(dialogtest::kNoLanguage);
    struct Case {
        int answer;
        int expected;
        std::size_t files;
    };
    // OK sets the device clock and lets the import run (2 files, device emptied). Cancel ends the
    // import with no files, and both the device and the framework keep the clock unset.
    for (const Case& c : {Case{kIdOk, kIdOk, 2}, Case{kIdCancel, kIdCancel, 0}}) {
        SCOPED_TRACE(c.answer);
        std::filesystem::remove_all(Data());
        std::filesystem::create_directories(Data());
        StartDevice(2, false);
        // The framework's state says the clock is unset, which is what makes the dialog ask.
        framework.GetDeviceState().m_clockNotSet = true;
        prompts.answers = {c.answer};
        prompts.firstButtons.clear();
        prompts.dialogShown.clear();
        CCopyExecDlg dialog(framework);
        Prepare(dialog);
        ASSERT_TRUE(dialog.SetPortAndFolder(server->PortName(), Data()));

        const int answer = Run(dialog, [&] {
            if (c.answer == kIdOk) {
                auto* ok = Control<ui::CCommonButton>(&dialog, kIdOk);
                ASSERT_TRUE(WaitUntil([&] { return ok->isVisible(); }));
                EXPECT_TRUE(dialog.isVisible());
                ok->click();
            } else {
                // After Cancel no OK button appears, so the steps wait for the dialog's result
                // instead.
                EXPECT_TRUE(WaitUntil([&] { return dialog.result() == kIdCancel; }));
            }
        });

        EXPECT_EQ(answer, c.expected);
        ASSERT_EQ(prompts.firstButtons.size(), 1u);
        EXPECT_EQ(prompts.firstButtons[0], "Set Clock");
        // The question was asked while the dialog was not yet shown.
        EXPECT_FALSE(prompts.dialogShown[0]);
        EXPECT_EQ(FilesIn(Data()).size(), c.files);
        EXPECT_EQ(server->MemorySnapshot().clockSet, c.answer == kIdOk);
        EXPECT_EQ(framework.GetDeviceState().m_clockNotSet, c.answer != kIdOk);
        EXPECT_EQ(server->MemorySnapshot().count, c.answer == kIdOk ? 0 : 2);
    }
}

TEST_F(CopyExecDlgTest, CardCopyRunsInTheDialogAndClosesByItself) {
    language.emplace(dialogtest::kNoLanguage);
    for (int i = 0; i < 3; ++i) {
        records::RecordFields fields;
        fields.recordNumber = static_cast<std::uint16_t>(i + 1);
        fields.recordedTime = static_cast<std::uint32_t>(kNow - 3600 * (i + 1));
        folder.Write("card/r" + std::to_string(i) + ".ecg",
                     records::BuildRecordFile(fields, std::vector<std::uint16_t>(100, 2000), true));
    }
    // The upper-case extension is not picked up, so BuildSdFileList counts only the three .ecg
    // files.
    folder.Write("card/upper.ECG", "not copied");
    device::SdCopyPlan plan;
    ASSERT_EQ(device::BuildSdFileList(folder.File("card"), Data(), prompts, plan), 3);
    CCopyExecDlg dialog(framework);
    Prepare(dialog);
    dialog.SetCardCopy(plan);

    // A card copy has no OK step, and the dialog ends by itself with the Cancel result.
    const int answer = Run(dialog, [&] { AwaitClosing(dialog); });

    EXPECT_EQ(answer, kIdCancel);
    EXPECT_TRUE(prompts.shown.empty());
    const std::vector<std::string> files = FilesIn(Data());
    ASSERT_EQ(files.size(), 3u);
    for (const std::string& file : files) {
        EXPECT_TRUE(framework.IsNewPath(file)) << file;
    }
    // The card still holds all four files: the copy leaves its source in place.
    EXPECT_EQ(FilesIn(folder.File("card")).size(), 4u);
}

TEST_F(CopyExecDlgTest, AnUnusableDataFolderIsRefusedBeforeTheDialogRuns) {
    language.emplace(dialogtest::kNoLanguage);
    folder.Write("plain-file", "x");
    for (const std::string& bad :
         {folder.File("missing"), folder.File("plain-file"), std::string("/")}) {
        SCOPED_TRACE(bad);
        prompts.shown.clear();
        CCopyExecDlg dialog(framework);
        Prepare(dialog);
        // SetPortAndFolder returns false, and each refusal shows exactly one prompt.
        EXPECT_FALSE(dialog.SetPortAndFolder("/dev/pts/0", bad));
        ASSERT_EQ(prompts.shown.size(), 1u);
        EXPECT_EQ(prompts.shown[0].text, "HDD Error");
    }
}

} // namespace
