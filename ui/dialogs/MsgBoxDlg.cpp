/*
 * Message box drawn as a captionless popup: a heading and a message in a white block, an optional
 * pair of print-choice radio buttons, and one or two buttons below. Heading, message and type come
 * from the constructor, and the mode and OK text from fields set before the call. DoModal runs
 * InitDialog before exec; InitDialog fills the texts, picks which controls show and sizes the text
 * column. The dialog handles Enter, and in the yes/no form Left and Right, through an event filter
 * on its buttons and radios, so the answer does not depend on which of them has focus.
 */
#include "ui/dialogs/MsgBoxDlg.h"

#include "platform/CommonTexts.h"
#include "platform/ResourceText.h"
#include "platform/UserPrompts.h"
#include "ui/Artwork.h"
#include "ui/Translate.h"
#include "ui/dialogs/CommonButton.h"
#include "ui/dialogs/DialogLook.h"
#include "ui/dialogs/UIFontTable.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace ui {

namespace {

// The template's texts; a language file may replace those with ids.
const char kTemplateOk[] = "OK";
const char kTemplateMarked[] = "印刷ボックスでマークした（";
const char kTemplateMarkedTail[] = "）心電図データ";
const char kTemplateFocused[] = "フォーカスで選択した心電図データ";

constexpr unsigned kMarkArtworkId = 315;
constexpr int kMarkPictureSize = 22;
constexpr int kWhiteBlockHeight = 165;
// The heading starts 20 pixels from the top and the message 60.
constexpr int kTextMargin = 20;
constexpr int kHeadingBlockHeight = 40;
// The text column grows with long lines up to a width that still reads
// well, then wraps.
constexpr int kMinTextWidth = 300;
constexpr int kMaxTextWidth = 520;
// What the dialog needs besides the message: heading, choice and buttons.
constexpr int kRoomAroundMessage = 260;

// Width in pixels of the widest line, split at '\n'; empty text gives 0.
int LongestLine(const QString& text, const QFont& font) {
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    return widest;
}

} // namespace

MsgBoxDlg::MsgBoxDlg(QWidget* parent) : QDialog(parent) {
    BuildControls();
}

MsgBoxDlg::MsgBoxDlg(const std::string& heading, const std::string& message, int type,
                     QWidget* parent)
    : QDialog(parent), m_strHeading(heading), m_strMessage(message), m_nType(type) {
    BuildControls();
}

void MsgBoxDlg::BuildControls() {
    MakeCaptionlessPopup(this, ToQt(platform::LoadText(57344)));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(1, 1, 1, 1);
    outer->setSpacing(0);
    outer->setSizeConstraint(QLayout::SetFixedSize);

    auto* whiteBlock = new QWidget(this);
    SetControlId(whiteBlock, kIdWhiteBlock);
    SetWhiteBackground(whiteBlock);
    whiteBlock->setMinimumHeight(kWhiteBlockHeight);
    auto* text = new QVBoxLayout(whiteBlock);
    text->setContentsMargins(kTextMargin, kTextMargin, kTextMargin, kTextMargin);
    text->setSpacing(0);

    // Heading and message start empty. Their texts are set in InitDialog after the fonts, so
    // SizeToText measures them with the final fonts.
    m_pHeading = MakeStatic(whiteBlock, kIdHeading, {});
    m_pHeading->setWordWrap(true);
    m_pHeading->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pHeading->setMinimumHeight(kHeadingBlockHeight);
    m_pMessage = MakeStatic(whiteBlock, kIdMessage, {});
    m_pMessage->setWordWrap(true);
    m_pMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Normally exactly as tall as the message; a message taller than the
    // screen scrolls instead of running off it.
    m_pMessageArea = new QScrollArea(whiteBlock);
    m_pMessageArea->setFrameShape(QFrame::NoFrame);
    // SizeToText fixes the width, so only vertical scrolling is ever needed.
    m_pMessageArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pMessageArea->setWidget(m_pMessage);
    SetWhiteBackground(m_pMessageArea->viewport());
    text->addWidget(m_pHeading);
    text->addWidget(m_pMessageArea);

    // The choice of what to print: the marked recordings (with the mark's
    // picture between the two halves of the text) or the focused one.
    m_pRadioMarked = new QRadioButton(whiteBlock);
    SetControlId(m_pRadioMarked, kIdRadioMarked);
    m_pMarkPicture = new QLabel(whiteBlock);
    SetControlId(m_pMarkPicture, kIdMarkPicture);
    m_pMarkPicture->setFixedSize(kMarkPictureSize, kMarkPictureSize);
    m_pMarkPicture->setPixmap(ArtworkPixmap(
        kMarkArtworkId, QSize(kMarkPictureSize, kMarkPictureSize), devicePixelRatioF()));
    m_pMarkedTail = MakeStatic(whiteBlock, kIdMarkedTail, {});
    m_pRadioFocused = new QRadioButton(whiteBlock);
    SetControlId(m_pRadioFocused, kIdRadioFocused);
    auto* markedRow = new QHBoxLayout;
    markedRow->setSpacing(2);
    markedRow->addWidget(m_pRadioMarked);
    markedRow->addWidget(m_pMarkPicture);
    markedRow->addWidget(m_pMarkedTail);
    markedRow->addStretch(1);
    text->addSpacing(12);
    text->addLayout(markedRow);
    text->addSpacing(6);
    text->addWidget(m_pRadioFocused);
    text->addStretch(1);
    outer->addWidget(whiteBlock);

    m_pBtn1 = new CCommonButton(this);
    SetControlId(m_pBtn1, platform::kIdOk);
    m_pBtn2 = new CCommonButton(this);
    SetControlId(m_pBtn2, platform::kIdCancel);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(kTextMargin, 14, kTextMargin, 14);
    buttons->setSpacing(36);
    buttons->addStretch(1);
    buttons->addWidget(m_pBtn1);
    buttons->addWidget(m_pBtn2);
    buttons->addStretch(1);
    outer->addLayout(buttons);

    // Tab goes from the buttons into the choice, not in the order the controls were created.
    setTabOrder(m_pBtn1, m_pBtn2);
    setTabOrder(m_pBtn2, m_pRadioMarked);
    setTabOrder(m_pRadioMarked, m_pRadioFocused);

    connect(m_pBtn1, &QPushButton::clicked, this, [this] { done(platform::kIdOk); });
    connect(m_pBtn2, &QPushButton::clicked, this, [this] { done(platform::kIdCancel); });
    // Only the radio being turned on records the choice; the other radio's "off" signal is
    // ignored.
    connect(m_pRadioMarked, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            SetChoice(kChoiceMarked);
        }
    });
    connect(m_pRadioFocused, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            SetChoice(kChoiceFocused);
        }
    });
    // The filter sees key presses before these controls do, so Enter gives the same answer
    // whichever of them has focus.
    for (QWidget* control :
         {static_cast<QWidget*>(m_pBtn1), static_cast<QWidget*>(m_pBtn2),
          static_cast<QWidget*>(m_pRadioMarked), static_cast<QWidget*>(m_pRadioFocused)}) {
        control->installEventFilter(this);
    }
}

void MsgBoxDlg::InitDialog() {
    // Template texts go in first so TranslateDialog can replace them by control id; texts set
    // after it are not translated.
    m_pBtn1->setText(QString::fromUtf8(kTemplateOk));
    m_pBtn2->setText(CancelLabel());
    m_pRadioMarked->setText(QString::fromUtf8(kTemplateMarked));
    m_pMarkedTail->setText(QString::fromUtf8(kTemplateMarkedTail));
    m_pRadioFocused->setText(QString::fromUtf8(kTemplateFocused));
    TranslateDialog(this, kTemplateId);

    // In the yes/no form "no" is the emphasised answer.
    if (YesNoForm()) {
        StyleSecondary(m_pBtn1);
        StylePrimary(m_pBtn2);
    } else {
        StylePrimary(m_pBtn1);
        StyleSecondary(m_pBtn2);
    }
    // The print choice always opens on the marked recordings.
    if (PrintChoiceForm()) {
        m_pRadioMarked->setChecked(true);
        m_pRadioFocused->setChecked(false);
        m_nChoice = kChoiceMarked;
    }

    ApplyUIFont(this, 1, true);
    ApplyUIFont(m_pHeading, 7, false);
    ApplyUIFont(m_pMessage, 1, false);
    m_pHeading->setText(ToQt(m_strHeading));
    m_pMessage->setText(ToQt(m_strMessage));

    // With one OK button, the second button takes the first button's OK text, which may already be
    // translated. The first button is shown only in the two-button form.
    if (m_nType == kTypeOneOk) {
        m_pBtn2->setText(m_pBtn1->text());
    } else if (TwoButtonForm()) {
        if (m_nMode == kModeYesNo) {
            m_pBtn1->setText(TextOf(platform::kTextYes));
            m_pBtn2->setText(TextOf(platform::kTextNo));
        } else if (m_nMode == kModePrintChoice) {
            // In the print-choice mode only the first button gets a new label; the second keeps
            // its Cancel text.
            m_pBtn1->setText(TextOf(platform::kTextPrintButton));
        } else if (!m_strOkText.empty()) {
            m_pBtn1->setText(ToQt(m_strOkText));
        }
    }
    m_pBtn1->setVisible(TwoButtonForm());
    for (QWidget* choice :
         {static_cast<QWidget*>(m_pRadioMarked), static_cast<QWidget*>(m_pMarkPicture),
          static_cast<QWidget*>(m_pMarkedTail), static_cast<QWidget*>(m_pRadioFocused)}) {
        choice->setVisible(PrintChoiceForm());
    }
    // Sizing comes after every change to text and visibility, so the measured widths are final.
    // Focus then goes to the first button when both show, otherwise to the second.
    SizeToText();
    (TwoButtonForm() ? m_pBtn1 : m_pBtn2)->setFocus();
}

void MsgBoxDlg::SizeToText() {
    // Example: a 250-pixel heading and a message whose widest line is 600 give 608, clamped to
    // 520, so the message wraps; a 100-pixel text gives 108, raised to 300.
    int width = std::max(LongestLine(m_pHeading->text(), m_pHeading->font()),
                         LongestLine(m_pMessage->text(), m_pMessage->font()));
    // A little slack: the label needs a few pixels more than the advance.
    width = std::clamp(width + 8, kMinTextWidth, kMaxTextWidth);
    // The marked row needs room for its radio, the mark picture, the tail text and 8 pixels of
    // spacing; the choice can make the column wider than kMaxTextWidth.
    if (PrintChoiceForm()) {
        const int marked = m_pRadioMarked->sizeHint().width() + kMarkPictureSize +
                           m_pMarkedTail->sizeHint().width() + 8;
        width = std::max({width, marked, m_pRadioFocused->sizeHint().width()});
    }
    m_pHeading->setFixedWidth(width);
    m_pMessage->setFixedWidth(width);
    // With word wrap on, heightForWidth gives the height the message needs at that width.
    const int messageHeight = m_pMessage->heightForWidth(width);
    m_pMessage->setFixedHeight(messageHeight);
    // Example: 1040 pixels of available height leave 780 for the message. A 900-pixel message then
    // scrolls in an area 780 high, widened by the scroll bar.
    const int room = screen()->availableGeometry().height() - kRoomAroundMessage;
    if (messageHeight > room) {
        m_pMessageArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Reachable with Tab, so the keys scroll it.
        m_pMessageArea->setFocusPolicy(Qt::StrongFocus);
        // std::max keeps the height at least 1 when the screen is shorter than kRoomAroundMessage.
        m_pMessageArea->setFixedSize(
            width + m_pMessageArea->verticalScrollBar()->sizeHint().width(), std::max(room, 1));
    } else {
        m_pMessageArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_pMessageArea->setFocusPolicy(Qt::NoFocus);
        m_pMessageArea->setFixedSize(width, messageHeight);
    }
    // Recomputes the layout now, so the fixed dialog size follows the new widths before exec shows
    // it.
    layout()->activate();
}

int MsgBoxDlg::DoModal() {
    InitDialog();
    return exec();
}

void MsgBoxDlg::reject() {
    // Escape ends with kIdCancel rather than QDialog::Rejected.
    done(platform::kIdCancel);
}

void MsgBoxDlg::AnswerEnter() {
    // In the one-button form, or with the second button focused, Enter clicks the second button,
    // which ends with kIdCancel. Otherwise Enter ends with kIdOk, even when a radio has focus.
    if (!TwoButtonForm() || focusWidget() == m_pBtn2) {
        m_pBtn2->click();
    } else {
        done(platform::kIdOk);
    }
}

void MsgBoxDlg::SetChoice(int choice) {
    m_nChoice = choice;
}

// Catches Enter when focus is on a control outside the filter, such as the scrolling message.
void MsgBoxDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        AnswerEnter();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool MsgBoxDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return QDialog::eventFilter(watched, event);
    }
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        AnswerEnter();
        return true;
    }
    // Left means "yes" and Right "no"; going on past either end would
    // wrap round to the other answer.
    if (YesNoForm() && (key == Qt::Key_Left || key == Qt::Key_Right) &&
        (watched == m_pBtn1 || watched == m_pBtn2)) {
        if (key == Qt::Key_Left) {
            m_pBtn1->setFocus(Qt::BacktabFocusReason);
        } else {
            m_pBtn2->setFocus(Qt::TabFocusReason);
        }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void MsgBoxDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawThinBorder(painter, this);
}

} // namespace ui
