// One pane of a window's status bar: it asks for the width its text or its
// number of digits needs (only its text's in a window too narrow for the
// digits), gives way when the window is narrower still, and then shows its
// text shortened with "…", the whole text as its tooltip.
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
    int DigitsWidth() const;
    // A tight pane asks only for its text's width.
    void SetTight(bool tight);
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
    bool m_bTight = false;
};

} // namespace ui
