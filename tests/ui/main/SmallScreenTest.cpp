// The main window on a small screen: at 800 x 600, in both languages, every
// status text can be read (whole, or shortened with the whole text as its
// tooltip) and no pane lies over another, and every toolbar command is on
// the bar rather than behind its extension menu; narrower still, texts are
// shortened, never laid over one another.
#include "support/FocusShown.h"
#include "ui/StatusPane.h"
#include "ui/main/MainWindowFixture.h"

#include <QAction>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace {

using testsupport::MainWindowTest;

// Checks the panes; returns how many show their text shortened.
int ExpectReadablePanes(ui::CMainFrame& frame, const std::string& where) {
    int shortened = 0;
    QList<ui::CStatusPane*> panes = frame.statusBar()->findChildren<ui::CStatusPane*>();
    EXPECT_EQ(panes.size(), 4) << where;
    std::sort(panes.begin(), panes.end(), [](const QWidget* a, const QWidget* b) {
        return a->geometry().left() < b->geometry().left();
    });
    for (qsizetype i = 0; i < panes.size(); ++i) {
        const ui::CStatusPane& pane = *panes[i];
        EXPECT_TRUE(pane.isVisible()) << where << " pane " << i;
        if (i + 1 < panes.size()) {
            EXPECT_LT(pane.geometry().right(), panes[i + 1]->geometry().left())
                << where << " pane " << i;
        }
        EXPECT_LE(pane.geometry().right(), frame.statusBar()->width()) << where << " pane " << i;
        if (pane.text().isEmpty())
            continue;
        const QString shown = pane.ShownText();
        EXPECT_LE(pane.fontMetrics().horizontalAdvance(shown), pane.contentsRect().width())
            << where << " pane " << i;
        EXPECT_EQ(pane.toolTip(), pane.text()) << where << " pane " << i;
        // These recordings' texts fit whole at 800 pixels; shortened, a text
        // still begins as it does.
        if (frame.width() >= 800) {
            EXPECT_EQ(shown, pane.text()) << where << " pane " << i;
        }
        if (shown != pane.text()) {
            ++shortened;
            EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << where << " pane " << i;
            EXPECT_TRUE(pane.text().startsWith(shown.left(2))) << where << " pane " << i;
        }
    }
    return shortened;
}

void ExpectEveryToolbarCommand(ui::CMainFrame& frame, const std::string& where) {
    auto* bar = frame.findChild<QToolBar*>("MainToolBar");
    ASSERT_NE(bar, nullptr);
    for (QAction* action : bar->actions()) {
        QWidget* button = bar->widgetForAction(action);
        ASSERT_NE(button, nullptr) << where;
        EXPECT_TRUE(button->isVisible()) << where << " " << action->iconText().toStdString();
        EXPECT_TRUE(bar->rect().contains(button->geometry()))
            << where << " " << action->iconText().toStdString();
    }
    if (auto* extension = bar->findChild<QToolButton*>("qt_toolbar_ext_button")) {
        EXPECT_FALSE(extension->isVisible()) << where;
    }
}

TEST_F(MainWindowTest, EveryStatusTextAndCommandShowsOnASmallScreen) {
    AddRecord("d2401010000_0001.ecg", 1704412800, 0, 72);
    AddRecord("p2401020000_0002.ecg");
    struct Case {
        QSize size;
        int fullButtons; // buttons at their full width of 136
        bool shortens;   // some status text is shortened
    };
    const Case cases[] = {{{480, 600}, 0, true}, {{800, 600}, 0, false}, {{1400, 1000}, 6, false}};
    unsigned japanese = 0;
    unsigned english = 0;
    for (const app::LanguageMenuItem& item : app::Languages().MenuItems()) {
        if (item.text.find("日本語") != std::string::npos)
            japanese = item.commandId;
        else if (item.text.find("English") != std::string::npos)
            english = item.commandId;
    }
    ASSERT_NE(japanese, 0u);
    ASSERT_NE(english, 0u);
    for (const Case& c : cases) {
        ui::CMainFrame& window = Open(c.size);
        int shortened = 0;
        for (const bool inJapanese : {false, true}) {
            window.OnCommand(inJapanese ? japanese : english);
            for (const int row : {0, 1}) {
                Select({row});
                QApplication::processEvents();
                const std::string where = std::to_string(c.size.width()) +
                                          (inJapanese ? " ja" : " en") + " row " +
                                          std::to_string(row);
                shortened += ExpectReadablePanes(window, where);
                ExpectEveryToolbarCommand(window, where);
            }
        }
        EXPECT_EQ(shortened > 0, c.shortens) << c.size.width();
        int full = 0;
        for (QToolButton* button :
             window.findChild<QToolBar*>("MainToolBar")->findChildren<QToolButton*>())
            full += button->isVisible() && button->width() == 136;
        EXPECT_EQ(full, c.fullButtons) << c.size.width();
    }
}

// Every control the Tab key reaches shows that it has the focus: the
// header's buttons and the list.
TEST_F(MainWindowTest, EveryControlTheTabKeyReachesShowsItsFocus) {
    AddRecord("d2401010000_0001.ecg");
    ui::CMainFrame& window = Open({800, 600});
    const std::vector<std::string> controls = testsupport::ExpectFocusShows(window);
    EXPECT_EQ(std::count(controls.begin(), controls.end(), "QPushButton"), 3);
    EXPECT_EQ(std::count(controls.begin(), controls.end(), "ui::CSinora2View"), 1);
}

} // namespace
