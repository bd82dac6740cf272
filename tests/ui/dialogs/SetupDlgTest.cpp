// The option settings dialog: the folder it opens with, what the browse
// button puts in, that OK stores an accepted folder and that a refusal
// explains itself and keeps the dialog open, and that Cancel changes nothing.
#include "ui/dialogs/SetupDlg.h"

#include "DialogTestSupport.h"
#include "app/ECGOptions.h"
#include "platform/UserPrompts.h"
#include "support/ScriptedPrompts.h"
#include "support/TempFolder.h"
#include "ui/dialogs/CommonButton.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using dialogtest::Control;
using dialogtest::PressKey;
using dialogtest::RunModal;
using platform::kIdCancel;
using platform::kIdOk;
using ui::CSetupDlg;

// A data folder and a second folder to move to, in a fresh temporary folder,
// and a chooser that answers from a list and remembers where it started.
class SetupDlgTest : public ::testing::Test {
protected:
    SetupDlgTest() : m_language(dialogtest::kNoLanguage) {
        m_strOld = std::filesystem::canonical(m_folder.Path()).string() + "/old/";
        m_strNew = std::filesystem::canonical(m_folder.Path()).string() + "/new";
        std::filesystem::create_directories(m_strOld);
        std::filesystem::create_directories(m_strNew);
        m_options.dirHdd = m_strOld;
        m_dialog.SetPrompts(&m_prompts);
        m_dialog.SetFolderChooser([this](QWidget* owner, const QString& start) {
            EXPECT_EQ(owner, &m_dialog);
            m_starts.push_back(start.toStdString());
            if (m_answers.empty()) {
                return QString();
            }
            const QString answer = QString::fromStdString(m_answers.front());
            m_answers.erase(m_answers.begin());
            return answer;
        });
    }

    std::string Shown() {
        return Control<QLineEdit>(&m_dialog, CSetupDlg::kIdFolderEdit)->text().toStdString();
    }
    void Browse(const std::string& answer) {
        m_answers.push_back(answer);
        Control<ui::CCommonButton>(&m_dialog, CSetupDlg::kIdBrowse)->click();
    }
    void Click(unsigned id) { Control<ui::CCommonButton>(&m_dialog, id)->click(); }

    dialogtest::LanguageScope m_language;
    testsupport::TempFolder m_folder;
    std::string m_strOld, m_strNew;
    app::CECGOptions m_options;
    testsupport::ScriptedPrompts m_prompts;
    CSetupDlg m_dialog{m_options};
    std::vector<std::string> m_answers;
    std::vector<std::string> m_starts;
};

TEST_F(SetupDlgTest, BrowseThenOkStoresTheChosenFolderWithItsSlash) {
    const int answer = RunModal(m_dialog, [&] {
        EXPECT_EQ(Shown(), m_strOld);
        Browse(m_strNew);
        EXPECT_EQ(Shown(), m_strNew + "/");
        Click(kIdOk);
    });
    EXPECT_EQ(answer, kIdOk);
    EXPECT_EQ(m_starts, std::vector<std::string>{m_strOld});
    EXPECT_EQ(m_options.dirHdd, m_strNew + "/");
    EXPECT_TRUE(m_prompts.shown.empty());
}

TEST_F(SetupDlgTest, RefusalsExplainAndKeepTheDialogOpen) {
    struct Refused {
        std::string folder;
        std::string message;
    };
    const std::vector<Refused> refused = {
        {"/usr/share/", "Records cannot be kept in this folder. Choose another place."},
        {m_strNew + "/missing", "HDD Error"},
        {m_strNew + "/" + std::string(220, 'x'), "ECGData Max Path Error"},
    };
    const int answer = RunModal(m_dialog, [&] {
        for (const Refused& folder : refused) {
            m_prompts.shown.clear();
            Browse(folder.folder);
            Click(kIdOk);
            EXPECT_TRUE(m_dialog.isVisible()) << folder.folder;
            ASSERT_EQ(m_prompts.shown.size(), 1U) << folder.folder;
            EXPECT_EQ(m_prompts.shown[0].text, folder.message);
            EXPECT_EQ(m_prompts.shown[0].icon, platform::MessageIcon::Exclamation);
            EXPECT_EQ(m_options.dirHdd, m_strOld);
        }
        // After a refusal the person can still choose a good folder.
        Browse(m_strNew + "/");
        Click(kIdOk);
    });
    EXPECT_EQ(answer, kIdOk);
    EXPECT_EQ(m_options.dirHdd, m_strNew + "/");
}

// A chosen folder must survive a crash: OK writes it to the settings file
// at once, and a file that cannot be written is told, the folder taken all
// the same for this run.
TEST_F(SetupDlgTest, OkSavesTheSettingsAtOnceAndTellsWhenItCannot) {
    m_options.loaded = 1;
    m_options.iniPath = m_folder.File("settings.ini");
    EXPECT_EQ(RunModal(m_dialog,
                       [&] {
                           Browse(m_strNew);
                           Click(kIdOk);
                       }),
              kIdOk);
    EXPECT_TRUE(m_prompts.shown.empty());
    EXPECT_NE(testsupport::ReadFile(m_options.iniPath).find("DirHDD=" + m_strNew + "/"),
              std::string::npos);

    // Below a file, no settings file can be made.
    m_options.iniPath = m_folder.File("settings.ini/settings.ini");
    CSetupDlg again(m_options);
    again.SetPrompts(&m_prompts);
    again.SetFolderChooser(
        [&](QWidget*, const QString&) { return QString::fromStdString(m_strOld); });
    EXPECT_EQ(RunModal(again,
                       [&] {
                           Control<ui::CCommonButton>(&again, CSetupDlg::kIdBrowse)->click();
                           Control<ui::CCommonButton>(&again, kIdOk)->click();
                       }),
              kIdOk);
    EXPECT_EQ(m_options.dirHdd, m_strOld);
    ASSERT_EQ(m_prompts.shown.size(), 1u);
    EXPECT_EQ(m_prompts.shown[0].text,
              "The new data folder is used from now on, but the settings could not be saved to " +
                  m_options.iniPath +
                  " (Not a directory). Unless this is put right, Rhythmora will not remember the "
                  "folder the next time it starts.");
}

TEST_F(SetupDlgTest, CancelAndEscapeKeepTheFolderEvenAfterBrowsing) {
    for (bool escape : {false, true}) {
        CSetupDlg dialog(m_options);
        dialog.SetPrompts(&m_prompts);
        dialog.SetFolderChooser(
            [&](QWidget*, const QString&) { return QString::fromStdString(m_strNew); });
        const int answer = RunModal(dialog, [&] {
            Control<ui::CCommonButton>(&dialog, CSetupDlg::kIdBrowse)->click();
            if (escape) {
                PressKey(&dialog, Qt::Key_Escape);
            } else {
                Control<ui::CCommonButton>(&dialog, kIdCancel)->click();
            }
        });
        EXPECT_EQ(answer, kIdCancel) << escape;
        EXPECT_EQ(m_options.dirHdd, m_strOld) << escape;
    }
    EXPECT_TRUE(m_prompts.shown.empty());
}

TEST_F(SetupDlgTest, AClosedBrowserLeavesTheFolderAndEnterOnOkTakesIt) {
    const int answer = RunModal(m_dialog, [&] {
        Browse("");
        EXPECT_EQ(Shown(), m_strOld);
        auto* ok = Control<ui::CCommonButton>(&m_dialog, kIdOk);
        ok->setFocus();
        PressKey(ok, Qt::Key_Return);
    });
    EXPECT_EQ(answer, kIdOk);
    EXPECT_EQ(m_options.dirHdd, m_strOld);
}

// A path too long for the field is shortened in its middle, its start and
// end kept and the whole path as the tooltip; the whole path is taken.
TEST_F(SetupDlgTest, ALongPathShowsItsStartAndEndAndIsTakenWhole) {
    std::string deep = m_strNew;
    // Within the longest folder the settings take.
    for (int i = 0; i < 6; ++i)
        deep += "/recordings of the clinic " + std::to_string(i);
    ASSERT_LT(deep.size(), 200u);
    std::filesystem::create_directories(deep);
    const int answer = RunModal(m_dialog, [&] {
        Browse(deep);
        const auto* field = Control<QLineEdit>(&m_dialog, CSetupDlg::kIdFolderEdit);
        const QString shown = field->text();
        EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
        EXPECT_TRUE(shown.startsWith(QString::fromStdString(m_strNew.substr(0, 8))));
        EXPECT_TRUE(shown.endsWith("clinic 5/")) << shown.toStdString();
        EXPECT_LE(field->fontMetrics().horizontalAdvance(shown), field->width());
        EXPECT_EQ(field->toolTip().toStdString(), deep + "/");
        Click(kIdOk);
    });
    EXPECT_EQ(answer, kIdOk);
    EXPECT_EQ(m_options.dirHdd, deep + "/");
}

} // namespace
