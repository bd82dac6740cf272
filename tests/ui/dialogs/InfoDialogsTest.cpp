// The Help menu's information dialogs and the window prompts: links open
// their documents (or say clearly that they cannot) and leave the dialog
// open; messages and questions reach the person in the right box.
#include "ui/dialogs/CommonDlg.h"
#include "ui/dialogs/WindowPrompts.h"

#include "DialogTestSupport.h"
#include "support/ScriptedPrompts.h"
#include "ui/dialogs/CommonButton.h"
#include "ui/dialogs/LinkLabel.h"
#include "ui/dialogs/ManualPath.h"
#include "ui/dialogs/MsgBoxDlg.h"

#include <QEventLoop>
#include <QLabel>
#include <QMessageBox>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using dialogtest::Control;
using dialogtest::PressKey;
using dialogtest::RunModal;
using platform::kIdCancel;
using platform::kIdOk;
using ui::CommonDlg;

// One Help-menu dialog to check: the template CommonDlg is built from, the control id of its link,
// the document id passed to ui::BuildManualPath to get the path the link must open, and the
// heading expected in control 1294 under English.
struct InfoCase {
    int templateId;
    unsigned linkId;
    unsigned documentId;
    const char* heading; // in English
};

// Lets gtest name each parameterised run by its template id instead of printing the struct's
// bytes.
void PrintTo(const InfoCase& info, std::ostream* out) {
    *out << "template " << info.templateId;
}

// Both InfoDialogTest tests run once per row, so a new row adds both checks for that dialog.
const InfoCase kInfoCases[] = {
    {CommonDlg::kVarious, 1298, CommonDlg::kLicenceTextId, "About Rhythmora"},
    {CommonDlg::kRegulatory, 1196, CommonDlg::kAttachedDocumentTextId, "Regulatory Information"},
};

// The English LanguageScope lives as long as the fixture, so the heading and the not-found text
// compare against English.
class InfoDialogTest : public ::testing::TestWithParam<InfoCase> {
protected:
    InfoDialogTest() : m_language(dialogtest::kEnglish) {}
    dialogtest::LanguageScope m_language;
};

TEST_P(InfoDialogTest, LinkOpensItsDocumentAndTheDialogStays) {
    const InfoCase& info = GetParam();
    CommonDlg dialog(info.templateId);
    std::vector<std::string> opened;
    testsupport::ScriptedPrompts prompts;
    // The opener records each path it is given and reports success, so the test can check that
    // exactly one document was opened.
    dialog.SetDocumentOpener([&](const std::string& path) {
        opened.push_back(path);
        return true;
    });
    // The scripted prompts record each prompt in shown, so the test can see whether any was
    // raised.
    dialog.SetPrompts(&prompts);
    // The lambda runs while the dialog is open, and the result the dialog closes with comes back
    // as answer.
    const int answer = RunModal(dialog, [&] {
        EXPECT_EQ(Control<QLabel>(&dialog, 1294)->text(), info.heading);
        auto* link = Control<ui::CLinkLabel>(&dialog, info.linkId);
        link->setFocus();
        // Space activates the link here; the test below uses Return, so both keys are covered.
        PressKey(link, Qt::Key_Space);
        // Opening a document must leave the dialog open.
        EXPECT_TRUE(dialog.isVisible());
        // The focus moves to OK first, so the Return that follows answers through that button.
        Control<ui::CCommonButton>(&dialog, kIdOk)->setFocus();
        PressKey(dialog.focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(answer, kIdOk);
    // Exactly one path, built as BuildManualPath builds it, so a second open from the same key
    // press would fail here.
    EXPECT_EQ(opened, std::vector<std::string>{ui::BuildManualPath(info.documentId)});
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_P(InfoDialogTest, ADocumentThatCannotBeOpenedIsReported) {
    const InfoCase& info = GetParam();
    CommonDlg dialog(info.templateId);
    testsupport::ScriptedPrompts prompts;
    // Every open fails, which drives the reporting branch.
    dialog.SetDocumentOpener([](const std::string&) { return false; });
    dialog.SetPrompts(&prompts);
    const int answer = RunModal(dialog, [&] {
        auto* link = Control<ui::CLinkLabel>(&dialog, info.linkId);
        link->setFocus();
        PressKey(link, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        PressKey(dialog.focusWidget(), Qt::Key_Escape);
    });
    EXPECT_EQ(answer, kIdCancel);
    // ASSERT stops the test before shown[0] is read when there is no prompt or more than one.
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text,
              "The selected file was not found.\n" + ui::BuildManualPath(info.documentId));
    EXPECT_EQ(prompts.shown[0].icon, platform::MessageIcon::Hand);
}

INSTANTIATE_TEST_SUITE_P(Templates, InfoDialogTest, ::testing::ValuesIn(kInfoCases));

// The prompt tests run under kNoLanguage, and the labels they expect are the ones given here.
class WindowPromptsTest : public ::testing::Test {
protected:
    WindowPromptsTest() : m_language(dialogtest::kNoLanguage) {}
    dialogtest::LanguageScope m_language;
};

// The message box or dialog that is open now, answered by a click.
template <typename Box> Box* OpenBox() {
    // Only the top modal widget is looked at; qobject_cast gives null when it is not a Box, which
    // each caller asserts against.
    return qobject_cast<Box*>(QApplication::activeModalWidget());
}

TEST_F(WindowPromptsTest, MessagesShowTheTitleTextAndIcon) {
    ui::CWindowPrompts prompts;
    // Each platform icon must reach the QMessageBox as its own icon: Exclamation as Warning, Hand
    // as Critical.
    for (const auto& [icon, expected] :
         {std::pair{platform::MessageIcon::Exclamation, QMessageBox::Warning},
          std::pair{platform::MessageIcon::Hand, QMessageBox::Critical}}) {
        bool seen = false;
        // The timer is queued before ShowMessage so it fires while the box is open; want copies
        // this row's icon for the lambda.
        QTimer::singleShot(0, [&, want = expected] {
            QMessageBox* box = OpenBox<QMessageBox>();
            ASSERT_NE(box, nullptr);
            seen = true;
            EXPECT_EQ(box->windowTitle(), "Rhythmora");
            EXPECT_EQ(box->text(), "<b>not markup</b>");
            EXPECT_EQ(box->icon(), want);
            // The text holds tags yet must show as written, so markup in a message is never
            // rendered.
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            box->accept();
        });
        prompts.ShowMessage("<b>not markup</b>", icon);
        // seen proves the timer found an open box; if ShowMessage returned without showing one,
        // this fails.
        EXPECT_TRUE(seen);
    }
}

TEST_F(WindowPromptsTest, QuestionsUseTheMessageBoxForms) {
    ui::CWindowPrompts prompts;
    struct Question {
        platform::PromptForm form;
        std::string firstButton;
        bool firstShown;
        std::string firstLabel, secondLabel;
        unsigned clicked;
        int answer;
    };
    // OneOk hides button 1 and its OK button answers kIdCancel; TwoButtons puts the caller's label
    // on button 1 or OK when it is empty; YesNo shows &Yes and &No; button 1 answers kIdOk and
    // button 2 kIdCancel.
    const Question questions[] = {
        {platform::PromptForm::OneOk, "", false, "", "OK", 2, kIdCancel},
        {platform::PromptForm::TwoButtons, "上書き", true, "上書き", "Cancel", 1, kIdOk},
        {platform::PromptForm::TwoButtons, "", true, "OK", "Cancel", 2, kIdCancel},
        {platform::PromptForm::YesNo, "", true, "&Yes", "&No", 1, kIdOk},
    };
    for (const Question& question : questions) {
        // Queued before Ask, so it runs inside Ask's wait while the box is open.
        QTimer::singleShot(0, [&] {
            auto* box = OpenBox<ui::MsgBoxDlg>();
            ASSERT_NE(box, nullptr);
            auto* first = Control<ui::CCommonButton>(box, 1);
            auto* second = Control<ui::CCommonButton>(box, 2);
            EXPECT_EQ(first->isVisible(), question.firstShown);
            if (question.firstShown) {
                EXPECT_EQ(first->text().toStdString(), question.firstLabel);
            }
            EXPECT_EQ(second->text().toStdString(), question.secondLabel);
            EXPECT_EQ(Control<QLabel>(box, ui::MsgBoxDlg::kIdHeading)->text(), "Heading");
            (question.clicked == 1 ? first : second)->click();
        });
        EXPECT_EQ(prompts.Ask("Heading", "Message", question.form, question.firstButton),
                  question.answer);
    }
}

TEST_F(WindowPromptsTest, AWorkerWaitsForTheAnswerFromTheInterfaceThread) {
    ui::CWindowPrompts prompts;
    std::atomic<int> answer{0};
    QEventLoop loop;
    // Answers the question once it is open, from the interface thread.
    QTimer answerer;
    answerer.setInterval(0);
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        if (auto* box = OpenBox<ui::MsgBoxDlg>()) {
            // The box must belong to the thread running this loop, not to the worker.
            EXPECT_EQ(box->thread(), QThread::currentThread());
            Control<ui::CCommonButton>(box, 1)->click();
        }
    });
    answerer.start();
    // The worker blocks in Ask until the answer arrives, then ends the loop through a queued call
    // delivered on the loop's thread.
    std::thread worker([&] {
        answer = prompts.Ask("Heading", "Message", platform::PromptForm::YesNo);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // The main thread must process events here; otherwise the box could never be shown or clicked
    // and the worker would wait forever.
    loop.exec();
    worker.join();
    EXPECT_EQ(answer, kIdOk);
}

} // namespace
