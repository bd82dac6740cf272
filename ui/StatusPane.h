// One pane of a window's status bar: it asks for the width its text or its
// minimum number of digits needs, gives way when the window is narrower, and
// then shows its text shortened with "…", the whole text as its tooltip.
#pragma once

#include <QLabel>

namespace ui {

class CStatusPane : public QLabel {
    Q_OBJECT
public:
    explicit CStatusPane(QWidget* parent = nullptr);

    // The width of this many "0" digits is asked for even when the text is
    // shorter, so a pane does not jump as its text changes.
    void SetMinimumDigits(int digits);
    void SetFullText(const QString& text);
    // The text as painted: the whole text, or its shortened form when the
    // pane is too narrow for it.
    QString ShownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int TextWidth() const;

    int m_nDigits = 0;
};

} // namespace ui
