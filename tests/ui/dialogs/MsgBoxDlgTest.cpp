// The program's message box: which buttons each form shows and what they
// answer, the Enter and arrow-key rules, the print choice, and a size that
// never cuts a long message off.
#include "ui/dialogs/MsgBoxDlg.h"

#include "DialogTestSupport.h"
#include "platform/UserPrompts.h"
#include "ui/dialogs/CommonButton.h"

#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using dialogtest::Control;
using dialogtest::PressKey;
using dialogtest::RunModal;
using platform::kIdCancel;
using platform::kIdOk;
using ui::MsgBoxDlg;

// One form of the message box: the type, mode and OK text to set, whether button 1 shows and with
// which label, the label of button 2, and whether the four print-choice controls show.
struct Form {
    const char* name;
    int type;
    int mode;
    const char* okText;
    bool firstShown;
    const char* firstLabel;
    const char* secondLabel;
    bool choiceShown;
};

// Names each parameterised run after the row's name.
void PrintTo(const Form& form, std::ostream* out) {
    *out << form.name;
}

// kTypeOneOk ignores the mode, kTypeOneButton labels its single button Cancel, the own label
// reaches button 1 only in plain mode, and yes/no and print choice put their own labels there.
const Form kForms[] = {
    {"one OK", MsgBoxDlg::kTypeOneOk, MsgBoxDlg::kModePlain, "", false, "", "OK", false},
    {"one OK ignores the mode", MsgBoxDlg::kTypeOneOk, MsgBoxDlg::kModePrintChoice, "", false, "",
     "OK", false},
    {"one button", MsgBoxDlg::kTypeOneButton, MsgBoxDlg::kModeYesNo, "", false, "", "Cancel",
     false},
    {"two buttons", MsgBoxDlg::kTypeTwoButtons, MsgBoxDlg::kModePlain, "", true, "OK", "Cancel",
     false},
    {"two buttons, own label", MsgBoxDlg::kTypeTwoButtons, MsgBoxDlg::kModePlain, "削除", true,
     "削除", "Cancel", false},
    {"yes/no", MsgBoxDlg::kTypeTwoButtons, MsgBoxDlg::kModeYesNo, "ignored", true, "&Yes", "&No",
     false},
    {"print choice", MsgBoxDlg::kTypeTwoButtons, MsgBoxDlg::kModePrintChoice, "ignored", true,
     "Print", "Cancel", true},
};

class MsgBoxFormTest : public ::testing::TestWithParam<Form> {
protected:
    MsgBoxFormTest() : m_language(dialogtest::kNoLanguage) {}

    // Applies the row's settings plus a fixed heading and message, which
    // ShowsTheFormsButtonsAndChoice reads back.
    void Prepare(MsgBoxDlg& dialog) const {
        dialog.SetType(GetParam().type);
        dialog.SetMode(GetParam().mode);
        dialog.SetOkText(GetParam().okText);
        dialog.SetHeading("Heading");
        dialog.SetMessage("Message");
    }

    dialogtest::LanguageScope m_language;
};

TEST_P(MsgBoxFormTest, ShowsTheFormsButtonsAndChoice) {
    const Form& form = GetParam();
    MsgBoxDlg dialog;
    Prepare(dialog);
    RunModal(dialog, [&] {
        auto* first = Control<ui::CCommonButton>(&dialog, 1);
        auto* second = Control<ui::CCommonButton>(&dialog, 2);
        EXPECT_EQ(first->isVisible(), form.firstShown);
        if (form.firstShown) {
            EXPECT_EQ(first->text().toStdString(), form.firstLabel);
        }
        EXPECT_TRUE(second->isVisible());
        EXPECT_EQ(second->text().toStdString(), form.secondLabel);
        // The two radio buttons, the mark picture and the marked tail show together, and only in
        // the print-choice row.
        for (unsigned id : {MsgBoxDlg::kIdRadioMarked, MsgBoxDlg::kIdRadioFocused,
                            MsgBoxDlg::kIdMarkPicture, MsgBoxDlg::kIdMarkedTail}) {
            // Streaming id names the failing control in the failure message.
            EXPECT_EQ(Control<QWidget>(&dialog, id)->isVisible(), form.choiceShown) << id;
        }
        EXPECT_EQ(Control<QLabel>(&dialog, MsgBoxDlg::kIdHeading)->text(), "Heading");
        EXPECT_EQ(Control<QLabel>(&dialog, MsgBoxDlg::kIdMessage)->text(), "Message");
        // Only the layout matters here, so the dialog is rejected once it has been checked.
        dialog.reject();
    });
}

// Button 1 answers kIdOk where it shows; button 2 and Escape answer kIdCancel in every form, the
// one-button forms too.
TEST_P(MsgBoxFormTest, EachButtonAndEscapeAnswer) {
    const Form& form = GetParam();
    if (form.firstShown) {
        MsgBoxDlg dialog;
        Prepare(dialog);
        EXPECT_EQ(RunModal(dialog, [&] { Control<ui::CCommonButton>(&dialog, 1)->click(); }),
                  kIdOk);
    }
    // A fresh dialog for each answer, so each RunModal starts from the state Prepare sets.
    MsgBoxDlg second;
    Prepare(second);
    EXPECT_EQ(RunModal(second, [&] { Control<ui::CCommonButton>(&second, 2)->click(); }),
              kIdCancel);
    MsgBoxDlg escaped;
    Prepare(escaped);
    EXPECT_EQ(RunModal(escaped, [&] { PressKey(escaped.focusWidget(), Qt::Key_Escape); }),
              kIdCancel);
}

INSTANTIATE_TEST_SUITE_P(Forms, MsgBoxFormTest, ::testing::ValuesIn(kForms));

// One Enter-key case: the form, the control to focus before the key, and the answer expected.
struct EnterCase {
    const char* name;
    int type;
    int mode;
    unsigned focus; // control id; 0 leaves the focus where the dialog put it
    int answer;
};

void PrintTo(const EnterCase& enter, std::ostream* out) {
    *out << enter.name;
}

// With the default focus two buttons answer kIdOk, so the dialog focuses button 1; focus on button
// 2 answers kIdCancel; Enter on a print radio answers kIdOk; one OK always answers kIdCancel.
const EnterCase kEnterCases[] = {
    {"two buttons, first focused", MsgBoxDlg::kTypeTwoButtons, MsgBoxDlg::kModePlain, 0, kIdOk},
    {"two buttons, second focused", MsgBoxDlg::kTypeTwoButtons, MsgBoxDlg::kModePlain, 2,
     kIdCancel},
    {"yes/no, no focused", MsgBoxDlg::kTypeTwoButtons, MsgBoxDlg::kModeYesNo, 2, kIdCancel},
    {"yes/no, yes focused", MsgBoxDlg::kTypeTwoButtons, MsgBoxDlg::kModeYesNo, 1, kIdOk},
    {"print choice, radio focused", MsgBoxDlg::kTypeTwoButtons, MsgBoxDlg::kModePrintChoice,
     MsgBoxDlg::kIdRadioFocused, kIdOk},
    {"one OK", MsgBoxDlg::kTypeOneOk, MsgBoxDlg::kModePlain, 0, kIdCancel},
    // With the only button shown, Enter cannot give an answer it does not
    // offer, wherever the focus is.
    {"one button, focus on the message", MsgBoxDlg::kTypeOneButton, MsgBoxDlg::kModePlain,
     MsgBoxDlg::kIdMessage, kIdCancel},
};

class MsgBoxEnterTest : public ::testing::TestWithParam<EnterCase> {
protected:
    MsgBoxEnterTest() : m_language(dialogtest::kNoLanguage) {}
    dialogtest::LanguageScope m_language;
};

TEST_P(MsgBoxEnterTest, EnterAnswersByTheFocus) {
    const EnterCase& enter = GetParam();
    // Return and keypad Enter each get a fresh dialog and must follow the same rules.
    for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
        MsgBoxDlg dialog("Heading", "Message", enter.type);
        dialog.SetMode(enter.mode);
        const int answer = RunModal(dialog, [&] {
            // With focus 0 the key goes to whatever the dialog focused itself, which is how the
            // default focus is checked.
            QWidget* target = dialog.focusWidget();
            if (enter.focus != 0) {
                target = Control<QWidget>(&dialog, enter.focus);
                target->setFocus();
            }
            // A dialog that focused nothing fails here rather than sending the key to null.
            ASSERT_NE(target, nullptr);
            PressKey(target, key);
        });
        // The key is printed on failure to tell Return from Enter.
        EXPECT_EQ(answer, enter.answer) << "key " << key;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MsgBoxEnterTest, ::testing::ValuesIn(kEnterCases));

class MsgBoxDlgTest : public ::testing::Test {
protected:
    MsgBoxDlgTest() : m_language(dialogtest::kNoLanguage) {}
    dialogtest::LanguageScope m_language;
};

// In yes/no the focus starts on Yes; Right moves to No and stops there, Left moves back and stops
// at Yes.
TEST_F(MsgBoxDlgTest, ArrowsMoveBetweenYesAndNo) {
    MsgBoxDlg dialog("Delete?", "The recording is deleted.", MsgBoxDlg::kTypeTwoButtons);
    dialog.SetMode(MsgBoxDlg::kModeYesNo);
    EXPECT_EQ(RunModal(dialog,
                       [&] {
                           auto* yes = Control<QWidget>(&dialog, 1);
                           auto* no = Control<QWidget>(&dialog, 2);
                           EXPECT_EQ(dialog.focusWidget(), yes);
                           PressKey(yes, Qt::Key_Right);
                           EXPECT_EQ(dialog.focusWidget(), no);
                           PressKey(no, Qt::Key_Right);
                           EXPECT_EQ(dialog.focusWidget(), no);
                           PressKey(no, Qt::Key_Left);
                           EXPECT_EQ(dialog.focusWidget(), yes);
                           PressKey(yes, Qt::Key_Left);
                           EXPECT_EQ(dialog.focusWidget(), yes);
                           // Back on No, so the final Return answers kIdCancel.
                           PressKey(yes, Qt::Key_Right);
                           PressKey(no, Qt::Key_Return);
                       }),
              kIdCancel);
}

// The marked radio starts checked, the radios exclude each other, GetChoice follows the checked
// one at once, and the last choice stays readable after the dialog closes.
TEST_F(MsgBoxDlgTest, PrintChoiceFollowsTheRadioButtons) {
    MsgBoxDlg untouched("Print", "Which recordings?", MsgBoxDlg::kTypeTwoButtons);
    untouched.SetMode(MsgBoxDlg::kModePrintChoice);
    EXPECT_EQ(
        RunModal(untouched,
                 [&] {
                     EXPECT_TRUE(
                         Control<QRadioButton>(&untouched, MsgBoxDlg::kIdRadioMarked)->isChecked());
                     Control<QWidget>(&untouched, 1)->setFocus();
                     PressKey(untouched.focusWidget(), Qt::Key_Return);
                 }),
        kIdOk);
    // With no click the choice stays marked.
    EXPECT_EQ(untouched.GetChoice(), MsgBoxDlg::kChoiceMarked);

    MsgBoxDlg changed("Print", "Which recordings?", MsgBoxDlg::kTypeTwoButtons);
    changed.SetMode(MsgBoxDlg::kModePrintChoice);
    RunModal(changed, [&] {
        auto* marked = Control<QRadioButton>(&changed, MsgBoxDlg::kIdRadioMarked);
        auto* focused = Control<QRadioButton>(&changed, MsgBoxDlg::kIdRadioFocused);
        // click rather than setChecked, so the radios change as they would for a person.
        focused->click();
        EXPECT_FALSE(marked->isChecked());
        EXPECT_EQ(changed.GetChoice(), MsgBoxDlg::kChoiceFocused);
        marked->click();
        EXPECT_FALSE(focused->isChecked());
        EXPECT_EQ(changed.GetChoice(), MsgBoxDlg::kChoiceMarked);
        focused->click();
        Control<ui::CCommonButton>(&changed, 1)->click();
    });
    // The last radio clicked before button 1 decides the choice read after closing.
    EXPECT_EQ(changed.GetChoice(), MsgBoxDlg::kChoiceFocused);
}

TEST_F(MsgBoxDlgTest, YesNoEmphasisesNo) {
    MsgBoxDlg dialog("Heading", "Message", MsgBoxDlg::kTypeTwoButtons);
    dialog.SetMode(MsgBoxDlg::kModeYesNo);
    RunModal(dialog, [&] {
        auto* yes = Control<ui::CCommonButton>(&dialog, 1);
        auto* no = Control<ui::CCommonButton>(&dialog, 2);
        // Yes keeps a white face while No gets the face QColor(0, 49, 83) with white text, so No
        // stands out.
        EXPECT_EQ(yes->m_crFace, QColor(Qt::white));
        EXPECT_EQ(no->m_crFace, QColor(0, 49, 83));
        EXPECT_EQ(no->m_crText, QColor(Qt::white));
        dialog.reject();
    });
}

TEST(MsgBoxDlgLanguageTest, TemplateTextsComeFromTheLanguage) {
    dialogtest::LanguageScope english(dialogtest::kEnglish);
    MsgBoxDlg dialog("Print", "Which recordings?", MsgBoxDlg::kTypeTwoButtons);
    dialog.SetMode(MsgBoxDlg::kModePrintChoice);
    RunModal(dialog, [&] {
        // Button 2 is read through its text property as a plain QWidget.
        EXPECT_EQ(Control<QWidget>(&dialog, 2)->property("text").toString(), "Cancel");
        EXPECT_EQ(Control<QRadioButton>(&dialog, MsgBoxDlg::kIdRadioFocused)->text(),
                  "The recording that has the focus in the list");
        dialog.reject();
    });
}

// Every line of a long message lies inside the dialog, above the buttons.
TEST(MsgBoxDlgSizeTest, LongMessagesAreNeverCutOff) {
    // Each message is shown under both the English and the Japanese language, four dialogs in all.
    for (app::LanguageId language : {dialogtest::kEnglish, dialogtest::kJapanese}) {
        dialogtest::LanguageScope scope(language);
        // Five lines, the first long enough to wrap, so the height is well over four text lines.
        const std::string english =
            "The recordings could not be copied from the device. Check that the cable is "
            "plugged in firmly, that the device is switched on and that its battery is not "
            "empty.\nThen try again.\nIf it still fails, note the code RX001 and call the "
            "service.\nA fourth line.\nA fifth line that is a little longer than the others.";
        // The Japanese text has almost no spaces, so its wrapping cannot rest on word breaks.
        const std::string japanese =
            "機器から心電図データをコピーできませんでした。ケーブルがしっかり接続されているか、"
            "機器の電源が入っているか、電池が切れていないかを確認してください。\n"
            "もう一度お試しください。\nそれでも失敗する場合は、コード RX001 "
            "を控えてサービス窓口にご連絡ください。";
        for (const std::string& message : {english, japanese}) {
            MsgBoxDlg dialog("The recordings could not be copied", message,
                             MsgBoxDlg::kTypeTwoButtons);
            RunModal(dialog, [&] {
                auto* text = Control<QLabel>(&dialog, MsgBoxDlg::kIdMessage);
                auto* button = Control<QWidget>(&dialog, 2);
                // The label must be at least as tall as its wrapped text needs at its width, so no
                // line is clipped.
                EXPECT_GE(text->height(), text->heightForWidth(text->width()));
                // Proves the text really spans more than four lines, so the height check above is
                // not met trivially.
                EXPECT_GT(text->heightForWidth(text->width()), 4 * text->fontMetrics().height());
                // The label's rectangle in dialog coordinates, to compare with the dialog and with
                // button 2.
                const QRect onDialog(text->mapTo(&dialog, QPoint(0, 0)), text->size());
                EXPECT_TRUE(dialog.rect().contains(onDialog));
                // The text ends at or above the top of button 2, so the two never overlap.
                EXPECT_LE(onDialog.bottom(), button->geometry().top());
                EXPECT_TRUE(dialog.rect().contains(button->geometry()));
                dialog.reject();
            });
        }
    }
}

// A message taller than the screen scrolls: the dialog and its buttons stay
// on the screen and the last line can still be reached.
TEST(MsgBoxDlgSizeTest, MessagesTallerThanTheScreenScroll) {
    dialogtest::LanguageScope scope(dialogtest::kEnglish);
    std::string message;
    // 301 lines in all, enough that the text must not fit the usable screen height.
    for (int line = 1; line <= 300; ++line) {
        message += "Line " + std::to_string(line) + "\n";
    }
    message += "The last line";
    MsgBoxDlg dialog("Heading", message, MsgBoxDlg::kTypeTwoButtons);
    RunModal(dialog, [&] {
        // availableGeometry is the usable area of the screen the dialog is on, so the whole frame
        // must fit its height.
        const QRect screen = dialog.screen()->availableGeometry();
        EXPECT_LE(dialog.frameGeometry().height(), screen.height());
        auto* area = dialog.findChild<QScrollArea*>();
        ASSERT_NE(area, nullptr);
        // A nonzero maximum means the text is longer than the visible area and has to scroll.
        EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
        auto* text = Control<QLabel>(&dialog, MsgBoxDlg::kIdMessage);
        // The label keeps its full wrapped height inside the scroll area, so the last line can
        // still be scrolled to.
        EXPECT_GE(text->height(), text->heightForWidth(text->width()));
        // Button 2 stays inside the dialog even when the message scrolls.
        EXPECT_TRUE(dialog.rect().contains(Control<QWidget>(&dialog, 2)->geometry()));
        dialog.reject();
    });
}

} // namespace
