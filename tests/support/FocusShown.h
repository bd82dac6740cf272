// Checks that every control the Tab key reaches in a window shows that it
// has the focus: its picture with the focus differs from its picture
// without. Returns the class names of the controls, in Tab order.
#pragma once

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testsupport {

inline std::vector<std::string> ExpectFocusShows(QWidget& window) {
    window.activateWindow();
    QApplication::processEvents();
    std::vector<QWidget*> chain;
    QWidget* widget = &window;
    do {
        widget = widget->nextInFocusChain();
        if (widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus))
            chain.push_back(widget);
    } while (widget != &window);
    std::vector<std::string> names;
    if (chain.size() < 2) {
        ADD_FAILURE() << "fewer than two controls take the focus";
        return names;
    }
    for (QWidget* control : chain) {
        names.push_back(control->metaObject()->className());
        QWidget* other = control == chain.front() ? chain.back() : chain.front();
        other->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        const QImage without = control->grab().toImage();
        control->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_TRUE(control->hasFocus()) << names.back();
        EXPECT_NE(control->grab().toImage(), without) << names.back();
    }
    return names;
}

} // namespace testsupport
