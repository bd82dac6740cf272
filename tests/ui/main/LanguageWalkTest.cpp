// Every text the windows show, walked in each shipped language after a
// switch from the other one: the main window with its menus, tool bars,
// tooltips and status bar, a wave window, the dialogs, the questions the
// windows ask and the papers drawn through a recording device context. In
// English none may be in Japanese script; in Japanese none may be left in
// the English wording of a text the Japanese language file words otherwise.
#include "MainWindowFixture.h"

#include "app/Language.h"
#include "app/MainCommands.h"
#include "platform/ResourceText.h"
#include "records/ECGContentsData.h"
#include "render/PreviewPaper.h"
#include "render/RecordingDC.h"
#include "render/ReportPaper.h"
#include "render/WavePaper.h"
#include "support/LanguageCheck.h"
#include "ui/dialogs/CommonDlg.h"
#include "ui/dialogs/EcgDeviceDlg.h"
#include "ui/dialogs/MsgBoxDlg.h"
#include "ui/dialogs/SearchDlg.h"
#include "ui/dialogs/SetupDlg.h"
#include "ui/dialogs/UserMemo.h"
#include "ui/wave/RecordWindows.h"
#include "ui/wave/WaveFrame.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QStatusBar>
#include <QTextDocumentFragment>
#include <QTimer>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using testsupport::ScopedEnv;

// The where labels are joined from a place and a kind, which yields names such as "Qt's buttons
// button" that the tests below match exactly.
struct Shown {
    std::string where;
    std::string text;
};

// The texts of the walk, each with where it was found.
class ShownTexts {
public:
    void Add(const std::string& where, const std::string& text) {
        // Texts made only of spaces, tabs, newlines or ideographic spaces are dropped, so empty
        // tooltips and labels are never checked.
        if (text.find_first_not_of(" \t\n\u3000") != std::string::npos)
            m_texts.push_back({where, text});
    }
    void Add(const std::string& where, const QString& text) {
        // Rich text is reduced to its plain text, so markup tags are not judged as words.
        Add(where,
            (Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text)
                .toStdString());
    }

    // A window or dialog and everything in it.
    void AddWidget(const std::string& where, QWidget* root) {
        Add(where + " title", root->windowTitle());
        QList<QWidget*> widgets = root->findChildren<QWidget*>();
        // The root is added to its own children, so the window's own tooltip and status tip are
        // walked too.
        widgets.prepend(root);
        for (QWidget* widget : widgets) {
            Add(where + " tooltip", widget->toolTip());
            Add(where + " status tip", widget->statusTip());
            if (auto* label = qobject_cast<QLabel*>(widget))
                Add(where + " label", label->text());
            if (auto* button = qobject_cast<QAbstractButton*>(widget))
                Add(where + " button", button->text());
            if (auto* box = qobject_cast<QGroupBox*>(widget))
                Add(where + " group", box->title());
            if (auto* edit = qobject_cast<QLineEdit*>(widget))
                Add(where + " placeholder", edit->placeholderText());
            if (auto* menu = qobject_cast<QMenu*>(widget))
                Add(where + " menu", menu->title());
            if (auto* combo = qobject_cast<QComboBox*>(widget))
                for (int i = 0; i < combo->count(); ++i)
                    Add(where + " choice", combo->itemText(i));
        }
        // Commands are walked as actions, since menu entries and tool bar buttons share them.
        // Language entries are skipped because each is worded in its own language, and the
        // Japanese name would fail the English check.
        for (QAction* action : root->findChildren<QAction*>()) {
            if (action->isSeparator() || m_languageNames.contains(action->text().toStdString()))
                continue;
            Add(where + " command", action->text());
            Add(where + " command label", action->iconText());
            Add(where + " command tooltip", action->toolTip());
            Add(where + " command status tip", action->statusTip());
        }
    }

    void AddPaper(const std::string& where, const render::RecordingDC& dc) {
        // Only the text primitives the recording context captured are taken; lines and shapes
        // carry no words.
        for (const render::Primitive& p : dc.OfKind(render::Primitive::kText))
            Add(where, p.strText);
    }

    void AddPrompts(const testsupport::ScriptedPrompts& prompts) {
        for (const auto& shown : prompts.shown) {
            Add("message heading", shown.heading);
            Add("message", shown.text);
            Add("message button", shown.button);
        }
    }

    // The language menu names each language in its own words.
    void SkipLanguageNames() {
        for (const app::LanguageMenuItem& item : app::Languages().MenuItems())
            m_languageNames.insert(item.text);
    }

    const std::vector<Shown>& Texts() const { return m_texts; }

private:
    std::vector<Shown> m_texts;
    std::set<std::string> m_languageNames;
};

// Runs a dialog, walks it once its loop runs, then closes it.
template <typename Dialog>
void WalkModal(ShownTexts& texts, const std::string& where, Dialog& dialog) {
    // A zero timer with the dialog as context fires only once DoModal's event loop is running.
    // Rejecting then ends that loop, so DoModal returns.
    QTimer::singleShot(0, &dialog, [&] {
        texts.AddWidget(where, &dialog);
        dialog.reject();
    });
    dialog.DoModal();
}

class LanguageWalkTest : public testsupport::MainWindowTest {
protected:
    LanguageWalkTest() : m_runtime("XDG_RUNTIME_DIR", home.File("runtime")) {}

    // The first menu item whose text contains the name wins. If none matches, the test fails and 0
    // is returned.
    unsigned LanguageCommand(std::string_view name) const {
        for (const app::LanguageMenuItem& item : app::Languages().MenuItems())
            if (item.text.find(name) != std::string::npos)
                return item.commandId;
        ADD_FAILURE() << "no language " << name;
        return 0;
    }

    // Everything the windows show, after starting in `from` and switching to
    // the language named `to` through the language menu.
    ShownTexts Walk(app::LanguageId from, std::string_view to) {
        records::RecordFields fields;
        fields.recordedTime = 1704412800;
        fields.deviceValueByte = 2; // poor contact
        fields.heartRate = 72;
        const std::vector<std::uint16_t> samples(3750, 2048);
        // The record file is written into the data folder so the main list can show it and later
        // load it again for the papers.
        const std::string path =
            data.Write("d2401050900_0001.ecg", records::BuildRecordFile(fields, samples, true));
        AddRecord("d2401060900_0002.ecg");
        // The start language is chosen before the windows open and the switch comes after a wave
        // window exists. This way every text seen has been retranslated, not built fresh.
        app::Languages().SelectLanguageId(from);
        Open();
        Select({0});
        frame->OnCommand(app::kCmdOpen);
        frame->OnCommand(LanguageCommand(to));

        ShownTexts texts;
        texts.SkipLanguageNames();
        texts.AddWidget("main window", frame.get());
        texts.Add("status bar", frame->statusBar()->currentMessage());
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* wave = qobject_cast<ui::CWaveFrame*>(widget))
                texts.AddWidget("wave window", wave);
        // Record windows are closed before the questions, so the later commands act on the main
        // list alone.
        framework.CloseAllRecordWindows();

        // The questions of a delete and of a print, both declined, and the
        // printer dialog left unasked.
        frame->SetPrinterChooser([](QPrinter&, QWidget*) { return false; });
        Select({0});
        // One Cancel answer is queued for the delete question and one for the print question, so
        // neither action goes ahead.
        prompts.answers = {platform::kIdCancel, platform::kIdCancel};
        frame->OnCommand(app::kCmdDelete);
        frame->OnCommand(app::kCmdPrint);
        texts.AddPrompts(prompts);

        // Each information dialog and message box mode is walked on its own, since each shows
        // different texts.
        for (const int id : {ui::CommonDlg::kVarious, ui::CommonDlg::kRegulatory}) {
            ui::CommonDlg dialog(id);
            WalkModal(texts, "information", dialog);
        }
        for (const int mode : {ui::MsgBoxDlg::kModeYesNo, ui::MsgBoxDlg::kModePrintChoice}) {
            ui::MsgBoxDlg dialog(platform::LoadText(62764), platform::LoadText(62765),
                                 ui::MsgBoxDlg::kTypeTwoButtons);
            dialog.SetMode(mode);
            WalkModal(texts, "message box", dialog);
        }
        {
            ui::CSearchDlg dialog(framework.GetOptions());
            WalkModal(texts, "search", dialog);
        }
        {
            ui::CSetupDlg dialog(framework.GetOptions());
            WalkModal(texts, "setup", dialog);
        }
        // Qt's own dialogs: their standard buttons.
        {
            QDialogButtonBox box(QDialogButtonBox::Cancel);
            // These buttons carry Qt's own translated wording, not this program's.
            texts.AddWidget("Qt's buttons", &box);
        }
        records::CECGContentsData record;
        record.SetPath(path);
        record.Load();
        {
            ui::CUserMemo dialog(record);
            WalkModal(texts, "memo", dialog);
        }
        {
            framework.GetDeviceState().m_battery = 1;
            framework.GetDeviceState().m_clockNotSet = true;
            ui::CEcgDeviceDlg dialog(framework, "/dev/pts/0");
            // The device dialog is walked as built, without a modal loop, after the device state
            // has been set.
            texts.AddWidget("device settings", &dialog);
        }

        // These values are set on the loaded record before the papers draw it.
        record.SetSituation(0x004);
        record.SetSymptoms(0x201);
        record.SetSituationText("walking");
        DrawPapers(texts, record);
        return texts;
    }

    void DrawPapers(ShownTexts& texts, const records::CECGContentsData& record) {
        {
            render::RecordingDC dc(render::DeviceCaps{4961, 7016, 210, 297, 600}, true);
            render::CPrintPaper paper;
            paper.SetSensitivity(1);
            paper.SetData(&record);
            paper.SetDC(&dc);
            paper.Draw();
            texts.AddPaper("report", dc);
        }
        {
            render::RecordingDC dc(render::DeviceCaps{1280, 1024, 510, 287, 96});
            render::CWavePaper paper;
            paper.SetFramework(&framework);
            paper.SetData(&record);
            paper.SetDC(&dc);
            paper.SetContents(0, 0, -2060, -2970);
            paper.ApplyGraphOptions({});
            paper.Draw();
            texts.AddPaper("wave paper", dc);
        }
        {
            render::RecordingDC dc(render::DeviceCaps{1920, 1080, 510, 287, 96});
            render::CPreviewPaper paper(5, 5);
            paper.SetData(&record);
            paper.SetDC(&dc);
            paper.Draw();
            texts.AddPaper("thumbnail", dc);
        }
    }

private:
    ScopedEnv m_runtime;
};

TEST_F(LanguageWalkTest, EnglishShowsNoJapaneseScript) {
    // The walk starts in 0x0411 and switches to English through the menu.
    const ShownTexts texts = Walk(0x0411, "English");
    // The walk reached every kind of place.
    std::set<std::string> places;
    for (const Shown& shown : texts.Texts()) {
        places.insert(shown.where);
        EXPECT_FALSE(testsupport::HasJapaneseScript(shown.text))
            << shown.where << ": " << shown.text;
    }
    // Requiring each place guards against a walk that silently skipped a window yet found no
    // Japanese.
    for (const char* place :
         {"main window command", "main window command tooltip", "wave window label",
          "message heading", "message box button", "information label", "memo button",
          "device settings label", "report", "wave paper", "thumbnail"})
        EXPECT_TRUE(places.contains(place)) << place;
}

TEST_F(LanguageWalkTest, JapaneseLeavesNothingInEnglish) {
    const ShownTexts texts = Walk(0x0409, "日本語");
    const testsupport::EnglishLeftovers english;
    // A near-empty list of English leftovers would let every text pass, so its size is checked
    // first.
    ASSERT_GT(english.Size(), 100u);
    for (const Shown& shown : texts.Texts()) {
        const std::optional<std::string> left = english.Match(shown.text);
        // Match gives back the English wording it found, which is printed beside the shown text.
        EXPECT_FALSE(left) << shown.where << ": " << shown.text << " (the English \""
                           << left.value_or("") << "\")";
    }
    // Qt's own dialogs speak Japanese too.
    for (const Shown& shown : texts.Texts()) {
        // If Qt's translations were not switched, these buttons would still be in English.
        if (shown.where == "Qt's buttons button") {
            EXPECT_TRUE(testsupport::HasJapaneseScript(shown.text)) << shown.text;
        }
    }
    // The words the papers print are Japanese.
    std::set<std::string> report;
    // The report's texts are gathered whole, so each expected word below must be one complete
    // drawn text.
    for (const Shown& shown : texts.Texts())
        if (shown.where == "report")
            report.insert(shown.text);
    for (const char* word :
         {"心電図データ", "名前", "解析結果：", "心拍数：", "ドクターコメント", "接触状態ＮＧ",
          "尺度：25mm/s，10mm/mV｜フィルター：オフ｜機種：VTQ-7700S"})
        EXPECT_TRUE(report.contains(word)) << word;
}

} // namespace
