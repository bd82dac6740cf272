/*
 * Sizes a status-bar label from its text and a reserved digit count, and paints the text elided to
 * the room it is given. Size hints and painting share kPadding, so the measured and painted widths
 * agree.
 */
#include "ui/StatusPane.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace ui {

namespace {

// A little air on either side of the text, and room for the rounding of
// its measured width.
constexpr int kPadding = 8;
constexpr int kRounding = 2;
// A pane never gets narrower than this many digits: "…" and a little text.
constexpr int kFewestDigits = 4;

} // namespace

CStatusPane::CStatusPane(QWidget* parent) : QLabel(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void CStatusPane::SetMinimumDigits(int digits) {
    m_nDigits = std::max(0, digits);
    updateGeometry();
}

// What sizeHint asks for from the digits alone, frame, padding and rounding included.
int CStatusPane::DigitsWidth() const {
    return fontMetrics().horizontalAdvance(QString(m_nDigits, '0')) + 2 * frameWidth() + kPadding +
           kRounding;
}

void CStatusPane::SetTight(bool tight) {
    if (tight == m_bTight)
        return;
    m_bTight = tight;
    updateGeometry();
}

void CStatusPane::SetFullText(const QString& text) {
    setText(text);
    setToolTip(text);
    updateGeometry();
}

// The room for text: contents less the padding that paintEvent leaves, half on each side.
int CStatusPane::TextWidth() const {
    return contentsRect().width() - kPadding;
}

QString CStatusPane::ShownText() const {
    return fontMetrics().elidedText(text(), Qt::ElideRight, std::max(0, TextWidth()));
}

// With '0' 7 pixels wide, five digits, a 20-pixel text and a 1-pixel frame: max(20, 35) + 12 gives
// 47; a tight pane gives 20 + 12, 32.
QSize CStatusPane::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    const int frame = 2 * frameWidth() + kPadding + kRounding;
    const int digits = m_bTight ? 0 : metrics.horizontalAdvance(QString(m_nDigits, '0'));
    const int width = std::max(metrics.horizontalAdvance(text()), digits);
    return QSize(width + frame, QLabel::sizeHint().height());
}

// Four digits plus frame and padding, without kRounding, whatever the text or digit setting.
QSize CStatusPane::minimumSizeHint() const {
    const int frame = 2 * frameWidth() + kPadding;
    return QSize(fontMetrics().horizontalAdvance(QString(kFewestDigits, '0')) + frame,
                 QLabel::minimumSizeHint().height());
}

void CStatusPane::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawFrame(&painter);
    const QRect inside = contentsRect().adjusted(kPadding / 2, 0, -kPadding / 2, 0);
    style()->drawItemText(&painter, inside, Qt::AlignLeft | Qt::AlignVCenter, palette(),
                          isEnabled(), ShownText(), foregroundRole());
}

} // namespace ui
