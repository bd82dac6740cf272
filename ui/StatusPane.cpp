#include "ui/StatusPane.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace ui {

namespace {

// Room for the frame and a little air on either side of the text.
constexpr int kPadding = 8;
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

void CStatusPane::SetFullText(const QString& text) {
    setText(text);
    setToolTip(text);
    updateGeometry();
}

int CStatusPane::TextWidth() const {
    return contentsRect().width() - kPadding;
}

QString CStatusPane::ShownText() const {
    return fontMetrics().elidedText(text(), Qt::ElideRight, std::max(0, TextWidth()));
}

QSize CStatusPane::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    const int frame = 2 * frameWidth() + kPadding;
    const int width = std::max(metrics.horizontalAdvance(text()),
                               metrics.horizontalAdvance(QString(m_nDigits, '0')));
    return QSize(width + frame, QLabel::sizeHint().height());
}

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
