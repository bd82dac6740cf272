/*
 * Implements the shared look: palette changes for the popup face and the white blocks, a border
 * drawn by hand, and small helpers that turn language strings from platform::LoadText into Qt
 * text.
 */
#include "ui/dialogs/DialogLook.h"

#include "platform/CommonTexts.h"
#include "platform/ResourceText.h"
#include "ui/Translate.h"

#include <QDialog>
#include <QLabel>
#include <QPainter>
#include <QPalette>

namespace ui {

void MakeCaptionlessPopup(QDialog* dialog, const QString& title) {
    dialog->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    dialog->setWindowTitle(title);
    QPalette palette = dialog->palette();
    palette.setColor(QPalette::Window, kDialogFaceColour);
    dialog->setPalette(palette);
}

void DrawThinBorder(QPainter& painter, const QWidget* dialog) {
    painter.setPen(kDialogBorderColour);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen on rect() itself would put the right and bottom lines just outside the
    // widget; shrinking by one keeps all four edges visible.
    painter.drawRect(dialog->rect().adjusted(0, 0, -1, -1));
}

void SetWhiteBackground(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::ButtonText, Qt::black);
    widget->setPalette(palette);
    // Without auto fill, the palette's Window colour would not be painted behind the widget.
    widget->setAutoFillBackground(true);
}

QLabel* MakeStatic(QWidget* parent, unsigned controlId, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    SetControlId(label, controlId);
    return label;
}

QString ToQt(const std::string& text) {
    // fromStdString reads the bytes as UTF-8.
    return QString::fromStdString(text);
}

QString TextOf(unsigned stringId) {
    return ToQt(platform::LoadText(stringId));
}

QString CancelLabel() {
    return TextOf(platform::kTextCancel);
}

} // namespace ui
