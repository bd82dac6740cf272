/*
 * Tests CECGFramework's window registry and busy state through FakeWindow, an IRecordWindow that
 * records the calls it receives, along with record selection, the new-path list, deletion prompts
 * and the plugin scan. A CBusyScope marks the framework busy while it lives: the main window and
 * every registered window are disabled, and a front window is tracked; a second scope inside it
 * converts to false and changes nothing. Windows are keyed by RecordWindowKey of a record's path,
 * and a second window with a key already held is refused. The deletion tests feed answers through
 * ScriptedPrompts and read back each message it was shown.
 */
#include "app/ECGFramework.h"

#include "app/BusyScope.h"
#include "records/ECGContentsData.h"
#include "records/RecordBuilder.h"
#include "support/ScriptedPrompts.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <stdexcept>

using app::CECGFramework;
using testsupport::ScriptedPrompts;
using testsupport::TempFolder;

namespace {

// A window as the framework sees it, recording what it was asked.
class FakeWindow : public app::IRecordWindow {
public:
    FakeWindow(CECGFramework& framework, std::string key)
        : m_framework(framework), m_key(std::move(key)) {}

    bool IsActiveFrame() const override { return active; }
    // Records whether the window was enabled at the moment it was brought forward.
    void BringForward() override { forwardWhileEnabled.push_back(enabled); }
    // With enterWhenDisabled set, tries to open a nested CBusyScope while being disabled and keeps
    // the result, so a test can show the framework refuses to enter during its disable pass.
    void EnableForBusy(bool enable) override {
        enabled = enable;
        if (enterWhenDisabled && !enable)
            nested = bool(app::CBusyScope(m_framework));
    }
    void ApplyLanguage() override { ++languageChanges; }
    const std::string& Key() const override { return m_key; }
    // Unregisters itself the way a closing window does, so the registry is empty after
    // CloseAllRecordWindows.
    void Destroy() override {
        destroyed = true;
        m_framework.UnregisterWindow(*this);
    }

    bool active = false;
    bool enabled = true;
    bool enterWhenDisabled = false;
    std::optional<bool> nested;
    std::vector<bool> forwardWhileEnabled;
    int languageChanges = 0;
    bool destroyed = false;

private:
    // A reference, so each FakeWindow must be destroyed before the framework it names.
    CECGFramework& m_framework;
    std::string m_key;
};

class FrameworkWindows : public ::testing::Test {
protected:
    // main is set as the main window but not registered, so the record window count covers only
    // first and second.
    FrameworkWindows() {
        framework.SetMainWindow(&main);
        EXPECT_TRUE(framework.RegisterWindow(first));
        EXPECT_TRUE(framework.RegisterWindow(second));
    }

    // Derives the key the same way FindRecordWindow does for a record with that path.
    static std::string KeyOf(const char* path) {
        records::CECGContentsData record;
        record.SetPath(path);
        return CECGFramework::RecordWindowKey(record);
    }

    // Declared before the windows that refer to it, so it is built first and destroyed last.
    CECGFramework framework;
    FakeWindow main{framework, "main"};
    FakeWindow first{framework, KeyOf("/data/a.ecg")};
    FakeWindow second{framework, KeyOf("/data/b.ecg")};
};

// With second active, the busy scope makes it the front window, and the front window is cleared
// when the scope ends.
TEST_F(FrameworkWindows, TheBusyScopeDisablesEveryWindowUntilItEnds) {
    second.active = true;
    {
        const app::CBusyScope busy(framework);
        ASSERT_TRUE(busy);
        EXPECT_TRUE(framework.IsBusy());
        EXPECT_FALSE(main.enabled || first.enabled || second.enabled);
        EXPECT_EQ(framework.GetFrontWindow(), &second);
        // A second command meanwhile does nothing, and its end changes nothing.
        {
            // A nested scope converts to false, and its destruction must not enable the windows
            // again.
            const app::CBusyScope again(framework);
            EXPECT_FALSE(again);
        }
        EXPECT_TRUE(framework.IsBusy());
        EXPECT_FALSE(main.enabled);
    }
    EXPECT_FALSE(framework.IsBusy());
    EXPECT_TRUE(main.enabled && first.enabled && second.enabled);
    EXPECT_EQ(framework.GetFrontWindow(), nullptr);
}

TEST_F(FrameworkWindows, AWindowCannotEnterTheBusyFrameWhileItIsBeingDisabled) {
    first.enterWhenDisabled = true;
    {
        const app::CBusyScope busy(framework);
        // The nested attempt made from inside EnableForBusy(false) converts to false.
        EXPECT_EQ(first.nested, false);
    }
    EXPECT_TRUE(main.enabled && first.enabled);
}

// The scope's destructor runs while the exception unwinds, which ends the busy state and enables
// the windows again.
TEST_F(FrameworkWindows, AnExceptionOutOfABusyCommandEnablesTheWindowsAgain) {
    auto command = [this] {
        const app::CBusyScope busy(framework);
        throw std::runtime_error("the command failed");
    };
    EXPECT_THROW(command(), std::runtime_error);
    EXPECT_FALSE(framework.IsBusy());
    EXPECT_TRUE(main.enabled && first.enabled && second.enabled);
    // And the next command runs.
    EXPECT_TRUE(bool(app::CBusyScope(framework)));
}

// With no active record window, the main window counts as front during the operation.
TEST_F(FrameworkWindows, TheMainWindowIsInFrontWhenNoRecordWindowIsActive) {
    const app::CBusyScope busy(framework);
    EXPECT_EQ(framework.GetFrontWindow(), &main);
}

// A window registered during an operation becomes the front window, and a refused twin leaves it
// unchanged. Registering outside an operation sets no front window. The locals are unregistered at
// the end so the registry holds none of them past this scope.
TEST_F(FrameworkWindows, AWindowOpenedByAnOperationBecomesTheFrontWindow) {
    FakeWindow opened{framework, KeyOf("/data/c.ecg")};
    FakeWindow later{framework, KeyOf("/data/d.ecg")};
    {
        const app::CBusyScope busy(framework);
        ASSERT_EQ(framework.GetFrontWindow(), &main);
        ASSERT_TRUE(framework.RegisterWindow(opened));
        EXPECT_EQ(framework.GetFrontWindow(), &opened);
        // A refused twin takes nothing.
        FakeWindow twin{framework, opened.Key()};
        EXPECT_FALSE(framework.RegisterWindow(twin));
        EXPECT_EQ(framework.GetFrontWindow(), &opened);
    }
    EXPECT_EQ(framework.GetFrontWindow(), nullptr);
    // Outside an operation there is no front window to take.
    ASSERT_TRUE(framework.RegisterWindow(later));
    EXPECT_EQ(framework.GetFrontWindow(), nullptr);
    framework.UnregisterWindow(opened);
    framework.UnregisterWindow(later);
}

// During an operation BringForward enables the window only for the call and disables it again
// afterwards; the other windows stay disabled throughout.
TEST_F(FrameworkWindows, AWindowBroughtForwardDuringAnOperationIsLetThroughAlone) {
    {
        const app::CBusyScope busy(framework);
        framework.BringForward(first);
        EXPECT_EQ(first.forwardWhileEnabled, std::vector<bool>{true});
        EXPECT_FALSE(first.enabled);
        EXPECT_FALSE(main.enabled || second.enabled);
    }
    framework.BringForward(second);
    EXPECT_EQ(second.forwardWhileEnabled, std::vector<bool>{true});
}

// The twin is refused, lookup by path finds first, and only record windows are counted and told of
// a language change. Unregistering returns 1 and clears the front window. CloseAllRecordWindows
// then destroys first, the only window still registered.
TEST_F(FrameworkWindows, TheRegistryHoldsOneWindowPerRecord) {
    records::CECGContentsData record;
    record.SetPath("/data/a.ecg");
    FakeWindow twin{framework, first.Key()};
    EXPECT_FALSE(framework.RegisterWindow(twin));
    EXPECT_EQ(framework.FindRecordWindow(record), &first);
    EXPECT_EQ(framework.GetRecordWindowCount(), 2);

    framework.ApplyLanguageToRecordWindows();
    EXPECT_EQ(first.languageChanges + second.languageChanges, 2);
    EXPECT_EQ(main.languageChanges, 0);

    second.active = true;
    {
        const app::CBusyScope busy(framework);
        EXPECT_EQ(framework.UnregisterWindow(second), 1);
        // A window that went is no longer the front window.
        EXPECT_EQ(framework.GetFrontWindow(), nullptr);
    }

    framework.CloseAllRecordWindows();
    EXPECT_TRUE(first.destroyed);
    EXPECT_FALSE(second.destroyed);
    EXPECT_EQ(framework.GetRecordWindowCount(), 0);
    EXPECT_EQ(framework.FindRecordWindow(record), nullptr);
}

// GetSelected returns nullptr for an index outside the list. Records() is separate from the
// selection. IsNewPath compares paths case-sensitively.
TEST(Framework, ListsAndNewPaths) {
    CECGFramework framework;
    auto a = std::make_shared<records::CECGContentsData>();
    auto b = std::make_shared<records::CECGContentsData>();
    framework.SetSelected({a, b});
    EXPECT_EQ(framework.GetSelected(1), b);
    EXPECT_EQ(framework.GetSelected(2), nullptr);
    EXPECT_EQ(framework.GetSelected(-1), nullptr);
    EXPECT_EQ(framework.Records().Count(), 0);

    framework.AppendNewPath("/data/d261208233507_002a.ecg");
    EXPECT_TRUE(framework.IsNewPath("/data/d261208233507_002a.ecg"));
    EXPECT_FALSE(framework.IsNewPath("/data/D261208233507_002A.ECG"));
    framework.ClearNewPaths();
    EXPECT_FALSE(framework.IsNewPath("/data/d261208233507_002a.ecg"));
    EXPECT_EQ(framework.GetSensitivity(), 1);
}

class DeleteTest : public ::testing::Test {
protected:
    // Writes three valid record files of 50 samples each and selects them all, in order.
    void SetUp() override {
        framework.SetPrompts(&prompts);
        const std::vector<std::uint16_t> samples(50, 1000);
        CECGFramework::RecordList selected;
        for (const char* name : {"1.ecg", "2.ecg", "3.ecg"}) {
            auto record = std::make_shared<records::CECGContentsData>();
            record->SetPath(folder.Write(name, records::BuildRecordFile({}, samples, true)));
            selected.push_back(std::move(record));
        }
        framework.SetSelected(std::move(selected));
    }
    bool Exists(const char* name) const { return std::filesystem::exists(folder.File(name)); }

    TempFolder folder;
    CECGFramework framework;
    ScriptedPrompts prompts;
};

// The read-only mode makes 2.ecg count as protected. After one confirmation, 1.ecg is deleted, the
// error is shown at 2.ecg, 3.ecg is left untouched, and the selection ends up cleared.
TEST_F(DeleteTest, StopsAtTheFirstProtectedRecord) {
    ::chmod(folder.File("2.ecg").c_str(), 0444);
    prompts.answers = {platform::kIdOk};
    EXPECT_EQ(framework.DeleteSelectedRecords(), 1);
    EXPECT_FALSE(Exists("1.ecg"));
    EXPECT_TRUE(Exists("2.ecg"));
    EXPECT_TRUE(Exists("3.ecg"));
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_EQ(prompts.shown[0].heading, "Delete Recording");
    EXPECT_EQ(prompts.shown[0].text, "ECG Data Delete OK?");
    EXPECT_EQ(prompts.shown[1].text, "Delete Error");
    EXPECT_EQ(framework.GetSelectedCount(), 0);
}

// Cancelling deletes nothing and keeps the selection. With nothing selected, no confirmation is
// shown at all.
TEST_F(DeleteTest, DecliningOrNothingSelectedDeletesNothing) {
    prompts.answers = {platform::kIdCancel};
    EXPECT_EQ(framework.DeleteSelectedRecords(), 0);
    EXPECT_TRUE(Exists("1.ecg") && Exists("2.ecg") && Exists("3.ecg"));
    EXPECT_EQ(framework.GetSelectedCount(), 3);

    framework.ClearSelected();
    EXPECT_EQ(framework.DeleteSelectedRecords(), 0);
    EXPECT_EQ(prompts.shown.size(), 1u) << "nothing selected: nothing asked";
}

// Overwriting 2.ecg with a few bytes makes it unreadable as a record. Deleting it shows a
// Hand-icon error and returns 1, while deleting the valid 1.ecg returns 0 and removes the file.
TEST_F(DeleteTest, SingleDeleteReportsAFileThatIsNotARecord) {
    folder.Write("2.ecg", "damaged");
    EXPECT_EQ(framework.DeleteRecord(folder.File("2.ecg")), 1);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, "Data not find");
    EXPECT_EQ(prompts.shown[0].icon, platform::MessageIcon::Hand);
    EXPECT_EQ(framework.DeleteRecord(folder.File("1.ecg")), 0);
    EXPECT_FALSE(Exists("1.ecg"));
}

// Neither two .so files holding text, nor a folder named like a plugin, nor a missing share folder
// leaves a plugin loaded.
TEST(Framework, PluginScanLoadsNothing) {
    TempFolder share;
    share.Write("Plugin/a.so", "x");
    share.Write("Plugin/b.so", "y");
    std::filesystem::create_directories(share.File("Plugin/x.so"));
    CECGFramework framework;
    framework.LoadPlugins(share.Path());
    framework.LoadPlugins(share.File("missing"));
    EXPECT_EQ(framework.GetPluginCount(), 0);
}

} // namespace
