// The wave window's commands: zoom steps and their enabling, scrolling and
// paging, the status panes, the sensitivity that reaches the print, the
// delete that closes the window, the memo refusals and the busy frame.
#include "ui/wave/WaveFixture.h"

#include "app/BusyScope.h"
#include "support/FocusShown.h"

#include "app/StatusTexts.h"
#include "platform/ResourceText.h"
#include "platform/TextFormat.h"
#include "ui/Translate.h"
#include "ui/dialogs/UserMemo.h"
#include "ui/wave/WaveView.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWheelEvent>

#include <filesystem>
#include <sys/stat.h>

namespace {

using testsupport::WaveWindowTest;
using namespace ui::wave;

class WaveFrameTest : public WaveWindowTest {};

TEST_F(WaveFrameTest, ZoomCommandsAreEnabledBetweenTheSteps) {
    ui::CWaveFrame& frame = OpenAlone(AddRecord("d2401010000_0001.ecg"));
    struct Case {
        unsigned command;
        int zoom;
        bool small, standard, large;
    };
    // Zoom steps are 100, 150 and 200; only the command for the current step is disabled, for
    // example Large at 200 and Standard at 150.
    const Case cases[] = {
        {kCmdZoomSmall, 100, false, true, true},
        {kCmdZoomLarge, 200, true, true, false},
        {kCmdZoomStandard, 150, true, false, true},
    };
    // A new window opens at 150.
    EXPECT_EQ(frame.View().Paper().GetZoom(), 150);
    for (const Case& c : cases) {
        frame.OnCommand(c.command);
        EXPECT_EQ(frame.View().Paper().GetZoom(), c.zoom);
        EXPECT_EQ(frame.IsCommandEnabled(kCmdZoomSmall), c.small) << c.zoom;
        EXPECT_EQ(frame.IsCommandEnabled(kCmdZoomStandard), c.standard) << c.zoom;
        EXPECT_EQ(frame.IsCommandEnabled(kCmdZoomLarge), c.large) << c.zoom;
        EXPECT_EQ(frame.Action(kCmdZoomLarge)->isEnabled(), c.large) << c.zoom;
    }
}

TEST_F(WaveFrameTest, TheScrollExtentFollowsTheZoom) {
    ui::CWaveFrame& frame = OpenAlone(AddRecord("d2401010000_0001.ecg"));
    frame.OnCommand(kCmdZoomSmall);
    const QSize small = frame.View().TotalSize();
    frame.OnCommand(kCmdZoomLarge);
    const QSize large = frame.View().TotalSize();
    // Going from zoom 100 to 200 doubles both extents, within 2 pixels for rounding.
    EXPECT_NEAR(large.width(), 2 * small.width(), 2);
    EXPECT_NEAR(large.height(), 2 * small.height(), 2);
    // The sheet keeps the proportions of its paper.
    EXPECT_NEAR(static_cast<double>(large.height()) / large.width(), 2970.0 / 2060.0, 0.01);
}

TEST_F(WaveFrameTest, KeysScrollByLinesAndPages) {
    ui::CWaveFrame& frame = OpenAlone(AddRecord("d2401010000_0001.ecg"));
    ui::CWaveView& view = frame.View();
    QScrollBar* down = view.verticalScrollBar();
    QScrollBar* across = view.horizontalScrollBar();
    // The vertical range must exceed a page so that Page Down moves a full page without clamping.
    ASSERT_GT(down->maximum(), view.PageSize().height());
    // Starting mid-range leaves room for the scroll left; the max(0, …) allows for clamping at
    // zero.
    across->setValue(across->maximum() / 2);
    const int middle = across->value();
    down->setValue(0);

    // Traced with page P and line L: 0 → P → P − L → P → 0.
    frame.OnCommand(kCmdPageDown);
    EXPECT_EQ(down->value(), view.PageSize().height());
    frame.OnCommand(kCmdLineUp);
    EXPECT_EQ(down->value(), view.PageSize().height() - view.LineSize().height());
    frame.OnCommand(kCmdLineDown);
    frame.OnCommand(kCmdPageUp);
    EXPECT_EQ(down->value(), 0);
    frame.OnCommand(kCmdScrollLeft);
    // A scroll left moves five line widths.
    EXPECT_EQ(across->value(), std::max(0, middle - 5 * view.LineSize().width()));

    // The wave paper lays every strip on one page.
    EXPECT_FALSE(frame.IsCommandEnabled(kCmdNextPage));
    EXPECT_FALSE(frame.IsCommandEnabled(kCmdPreviousPage));
}

TEST_F(WaveFrameTest, TheHeartRatePaneShowsOnlyPlausibleRates) {
    struct Case {
        std::uint16_t rate;
        const char* pane;
    };
    const Case cases[] = {
        {25, "-- bpm"}, {29, "-- bpm"}, {30, "30 bpm"}, {200, "200 bpm"}, {201, "-- bpm"}};
    // The counter gives each case its own file name.
    int number = 1;
    for (const Case& c : cases) {
        char name[32];
        std::snprintf(name, sizeof name, "d24010100%02d_%04d.ecg", number, number);
        ++number;
        ui::CWaveFrame& frame = OpenAlone(AddRecord(name, c.rate));
        // Rates 30 to 200 show as they are, and 29 and 201 show as -- bpm; pane 1 shows the device
        // model.
        EXPECT_EQ(frame.StatusText(2).toStdString(), c.pane) << c.rate;
        EXPECT_EQ(frame.StatusText(1).toStdString(), app::kDeviceModel);
        // The main window words it alike.
        EXPECT_EQ(app::StatusPaneTexts(frame.Record())[2], c.pane) << c.rate;
    }
}

TEST_F(WaveFrameTest, TheSensitivityChosenInTheListIsPrinted) {
    auto& first = AddRecord("d2401010000_0001.ecg");
    auto& second = AddRecord("d2401010001_0002.ecg");
    ui::CWaveFrame& frame = OpenAlone(first);
    // List index 2 sets paper sensitivity 2 and checks the Sensitivity5 action.
    frame.SensitivityList().setCurrentIndex(2);
    EXPECT_EQ(frame.View().Paper().GetSensitivity(), 2);
    EXPECT_TRUE(frame.Action(kCmdSensitivity5)->isChecked());

    // Another window at 20 mm/mV draws last.
    ui::CWaveFrame& other = OpenAlone(second);
    // The 20 mm/mV command moves this window's list to index 0; grabbing paints it, and the
    // framework's sensitivity follows to 0.
    other.OnCommand(kCmdSensitivity20);
    EXPECT_EQ(other.SensitivityList().currentIndex(), 0);
    other.grab();
    ASSERT_EQ(framework.GetSensitivity(), 0);
    // The paper draws what the list says: 1 mV is 20 mm of its grid.
    EXPECT_EQ(other.SensitivityList().currentText(), "20mm/mV");
    const render::CWavePaper& paper = other.View().Paper();
    EXPECT_DOUBLE_EQ(paper.GetFullScaleUnits() * 0.05 / paper.GetUnitsPerMmY(), 20.0);

    const std::string pdf = home.File("wave.pdf");
    int printedSensitivity = -1;
    // The chooser records the framework's sensitivity at print time; 2 shows the printing window
    // applied its own value over the 0 left by the other window.
    frame.SetPrinterChooser([&](QPrinter& printer, QWidget*) {
        printedSensitivity = framework.GetSensitivity();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        return true;
    });
    frame.OnCommand(kCmdPrintButton);
    EXPECT_EQ(printedSensitivity, 2);
    EXPECT_TRUE(testsupport::ReadFile(pdf).starts_with("%PDF"));
    // The framework's print count stays 0 after this print, and the busy state is released.
    EXPECT_EQ(framework.GetPrintCount(), 0);
    EXPECT_FALSE(framework.IsBusy());
}

TEST_F(WaveFrameTest, PrintingAVanishedFileRefuses) {
    auto& record = AddRecord("d2401010000_0001.ecg");
    ui::CWaveFrame& frame = OpenAlone(record);
    std::filesystem::remove(record.GetPath());
    bool chosen = false;
    // Because the file is gone, the print refuses before the printer chooser is called.
    frame.SetPrinterChooser([&](QPrinter&, QWidget*) { return chosen = true; });
    frame.OnCommand(kCmdPrint);
    EXPECT_FALSE(chosen);
    EXPECT_EQ(Messages(), std::vector<std::string>{platform::LoadText(51012)});
}

TEST_F(WaveFrameTest, DeletingTheRecordClosesItsWindowAndRefreshesTheList) {
    auto& record = AddRecord("d2401010000_0001.ecg");
    const std::string path = record.GetPath();
    ui::CWaveFrame& frame = OpenAlone(record);

    // Each prompt takes the next queued answer: Cancel keeps the file, the window and the refresh
    // count unchanged, and OK deletes the file, closes the window and refreshes once.
    prompts.answers = {platform::kIdCancel};
    frame.OnCommand(kCmdDelete);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(Frame(record), &frame);
    EXPECT_EQ(refreshes, 0);

    prompts.answers = {platform::kIdOk};
    frame.OnCommand(kCmdDelete);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(framework.GetRecordWindowCount(), 0);
    EXPECT_EQ(refreshes, 1);
    EXPECT_FALSE(framework.IsBusy());
    EXPECT_EQ(prompts.shown.back().heading, "Delete Recording");
}

TEST_F(WaveFrameTest, TheMemoRefusesAMissingOrReadOnlyFile) {
    auto& record = AddRecord("d2401010000_0001.ecg");
    ui::CWaveFrame& frame = OpenAlone(record);
    // Skipped when running as root, since the effective user 0 can write regardless of mode bits;
    // with mode 0444 the memo button is refused with one message.
    if (::geteuid() != 0) {
        ::chmod(record.GetPath().c_str(), 0444);
        frame.OnCommand(kCmdMemoButton);
        EXPECT_EQ(Messages(), std::vector<std::string>{platform::LoadText(51017)});
        prompts.shown.clear();
    }
    // Once the file is removed, the memo command shows a different message, and nothing is
    // refreshed.
    std::filesystem::remove(record.GetPath());
    frame.OnCommand(kCmdMemo);
    EXPECT_EQ(Messages(), std::vector<std::string>{platform::LoadText(51012)});
    EXPECT_EQ(refreshes, 0);
    EXPECT_FALSE(framework.IsBusy());
}

TEST_F(WaveFrameTest, ASavedMemoReachesThePaperAndTheList) {
    ui::CWaveFrame& frame = OpenAlone(AddRecord("d2401010000_0001.ecg"));
    bool seen = false;
    // The zero-delay timer fires inside the memo dialog's modal loop: it checks the frame is
    // disabled, clicks the option with id kIdFirstSituation + 2 and accepts.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = true;
        EXPECT_FALSE(frame.isEnabled());
        for (auto* option : dialog->findChildren<QRadioButton*>()) {
            if (ui::ControlId(option) == ui::CUserMemo::kIdFirstSituation + 2)
                option->click();
        }
        dialog->accept();
    });
    frame.OnCommand(kCmdMemo);
    ASSERT_TRUE(seen);

    const unsigned situation = frame.Record().GetSituation();
    ASSERT_NE(situation, 0u);
    // Each of the 10 low bits of the situation must match the paper's choice; for example, a value
    // of 4 would make only choice 2 true.
    for (int option = 0; option < 10; ++option)
        EXPECT_EQ(frame.View().Paper().GetChoice(option), ((situation >> option) & 1) != 0)
            << option;
    // A fresh record loaded from the same path shows the situation was saved to the file.
    records::CECGContentsData stored;
    stored.SetPath(frame.Record().GetPath());
    stored.Load();
    EXPECT_EQ(stored.GetSituation(), situation);
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(frame.isEnabled());
}

TEST_F(WaveFrameTest, AcceleratorsReachTheCommands) {
    ui::CWaveFrame& frame = OpenAlone(AddRecord("d2401010000_0001.ecg"));
    ui::CWaveView& view = frame.View();
    frame.activateWindow();
    view.setFocus();
    QApplication::processEvents();
    const int opening = view.verticalScrollBar()->value();
    // Page Down scrolls one page, Ctrl+3 sets zoom 200, and Ctrl+1 on the keypad sets zoom 100.
    QTest::keyClick(&view, Qt::Key_PageDown);
    EXPECT_EQ(view.verticalScrollBar()->value(), opening + view.PageSize().height());
    QTest::keyClick(&view, Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(view.Paper().GetZoom(), 200);
    QTest::keyClick(&view, Qt::Key_1, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(view.Paper().GetZoom(), 100);

    // In the sensitivity list the arrows choose, they do not scroll.
    frame.SensitivityList().setFocus();
    const int top = view.verticalScrollBar()->value();
    // With the list focused, Down changes its choice, so the view does not scroll and the paper's
    // sensitivity follows the list to 2.
    QTest::keyClick(&frame.SensitivityList(), Qt::Key_Down);
    EXPECT_EQ(view.verticalScrollBar()->value(), top);
    EXPECT_EQ(view.Paper().GetSensitivity(), 2);
}

TEST_F(WaveFrameTest, TheWheelScrollsALineANotch) {
    ui::CWaveFrame& frame = OpenAlone(AddRecord("d2401010000_0001.ecg"));
    ui::CWaveView& view = frame.View();
    view.verticalScrollBar()->setValue(0);
    // Sends a wheel event to the viewport with an angle delta of 120 per notch, where a negative
    // delta scrolls down: −240 gives two lines, and +120 then takes one back.
    auto turn = [&](int delta) {
        const QPointF at(10, 10);
        QWheelEvent wheel(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &wheel);
    };
    turn(-2 * 120);
    EXPECT_EQ(view.verticalScrollBar()->value(), 2 * view.LineSize().height());
    turn(120);
    EXPECT_EQ(view.verticalScrollBar()->value(), view.LineSize().height());
}

TEST_F(WaveFrameTest, OpenWindowsFollowALanguageChange) {
    ui::CWaveFrame& frame = OpenAlone(AddRecord("d2401010000_0001.ecg"));
    const QString english = frame.Action(kCmdMemoButton)->iconText();
    // Language 0x0411 is selected and applied to open windows; the memo button text, the zoom
    // tooltip and pane 3 must then come from that language's resources.
    app::Languages().SelectLanguageId(0x0411);
    framework.ApplyLanguageToRecordWindows();
    const QString japanese = QString::fromStdString(platform::LoadText(62103));
    EXPECT_NE(japanese, english);
    EXPECT_EQ(frame.Action(kCmdMemoButton)->iconText(), japanese);
    EXPECT_EQ(frame.Action(kCmdZoomLarge)->toolTip().toStdString(), platform::LoadText(32872));
    EXPECT_EQ(frame.StatusText(3).toStdString(),
              app::StatusResultText(frame.Record().GetAnalysisClass()));
}

TEST_F(WaveFrameTest, TheBusyFrameDisablesTheWindowAndItsCommands) {
    ui::CWaveFrame& frame = OpenAlone(AddRecord("d2401010000_0001.ecg"));
    {
        const app::CBusyScope busy(framework);
        // The scope converts to true once it holds the busy state.
        ASSERT_TRUE(busy);
        EXPECT_FALSE(frame.isEnabled());
        EXPECT_FALSE(frame.Action(kCmdZoomSmall)->isEnabled());
        EXPECT_FALSE(frame.Action(kCmdPrintButton)->isEnabled());
        // While busy, the command is ignored and the zoom stays 150; leaving the scope enables the
        // window and its actions again.
        frame.OnCommand(kCmdZoomSmall);
        EXPECT_EQ(frame.View().Paper().GetZoom(), 150);
    }
    EXPECT_TRUE(frame.isEnabled());
    EXPECT_TRUE(frame.Action(kCmdZoomSmall)->isEnabled());
    EXPECT_TRUE(frame.Action(kCmdPrintButton)->isEnabled());
}

TEST_F(WaveFrameTest, AWindowOpenedDuringAnOperationWaitsForIt) {
    auto& record = AddRecord("d2401010000_0001.ecg");
    {
        const app::CBusyScope busy(framework);
        Select({&record});
        // A window opened while busy starts disabled; it is enabled when the scope ends, and
        // activating it gives the paper the focus.
        ASSERT_EQ(ui::OpenRecordWindow(framework, nullptr, Ref(record)), 1);
        EXPECT_FALSE(Frame(record)->isEnabled());
        Frame(record)->show();
        QApplication::processEvents();
    }
    ui::CWaveFrame& frame = *Frame(record);
    EXPECT_TRUE(frame.isEnabled());
    // Its paper has the focus once the operation lets it go.
    frame.activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), &frame.View());
}

// The part of the sheet the view shows, and where the first strip of the
// page lies on it, in the view's pixels.
struct Sight {
    // Pixel rows: the view's visible top and bottom, and the first strip's top and bottom.
    int top, bottom, stripTop, stripBottom;
};
Sight SightOf(ui::CWaveView& view) {
    const render::CWavePaper& paper = view.Paper();
    // View pixels per sheet unit at the current zoom; for example, at zoom 150 the sheet is 4455
    // units tall, so an extent of 891 pixels gives 0.2.
    const double perUnit = view.TotalSize().height() / (paper.GetZoom() * 2970 / 100.0);
    const render::RECT strip = paper.GetPageStripRect(0);
    const int top = view.verticalScrollBar()->value();
    return {top, top + view.viewport()->height(), static_cast<int>(-strip.top * perUnit),
            static_cast<int>(-strip.bottom * perUnit)};
}

// A new window has the paper focused and its trace in sight at every zoom,
// so the first keys move along the recording; Tab reaches the sensitivity
// list and keys of their own choose the sensitivity.
TEST_F(WaveFrameTest, ANewWindowFocusesThePaperWithItsTraceInSight) {
    ui::CWaveFrame& frame = OpenAlone(AddRecord("d2401010000_0001.ecg"));
    ui::CWaveView& view = frame.View();
    frame.activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), &view);

    // As it opens at 150 %, and after each zoom step.
    for (const unsigned zoom : {0u, kCmdZoomSmall, kCmdZoomStandard, kCmdZoomLarge}) {
        // Zero means no command, so the position the window opens with is checked first.
        if (zoom != 0)
            frame.OnCommand(zoom);
        const Sight sight = SightOf(view);
        // The strip overlaps the visible range: its top lies above the view's bottom and its
        // bottom below the view's top.
        EXPECT_LT(sight.stripTop, sight.bottom) << view.Paper().GetZoom();
        EXPECT_GT(sight.stripBottom, sight.top) << view.Paper().GetZoom();
    }

    const int sensitivity = view.Paper().GetSensitivity();
    const int opening = view.verticalScrollBar()->value();
    // Keys go to the focused widget: Page Down moves one page and Right scrolls across, leaving
    // the sensitivity unchanged.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    EXPECT_EQ(view.verticalScrollBar()->value(), opening + view.PageSize().height());
    const int across = view.horizontalScrollBar()->value();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_GT(view.horizontalScrollBar()->value(), across);
    EXPECT_EQ(view.Paper().GetSensitivity(), sensitivity);

    // The Tab order is view → list → view.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &frame.SensitivityList());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &view);
    struct Case {
        Qt::Key key;
        int sensitivity;
    };
    // Alt+1, Alt+3 and Alt+2 pick sensitivities 0, 2 and 1 in both the paper and the list, while
    // the focus stays on the view.
    for (const Case c : {Case{Qt::Key_1, 0}, Case{Qt::Key_3, 2}, Case{Qt::Key_2, 1}}) {
        QTest::keyClick(&view, c.key, Qt::AltModifier);
        EXPECT_EQ(view.Paper().GetSensitivity(), c.sensitivity);
        EXPECT_EQ(frame.SensitivityList().currentIndex(), c.sensitivity);
        EXPECT_EQ(QApplication::focusWidget(), &view);
    }
}

// A recording longer than a page (a low sampling rate): Page Down at the
// foot of the sheet goes on to the next page with its trace in sight, Page
// Up at its top back to the previous one.
TEST_F(WaveFrameTest, PageKeysGoOnAlongALongRecording) {
    // 4375 samples at 50 Hz make 87.5 seconds, laid out over 3 pages.
    ui::CWaveFrame& frame = OpenAlone(AddRecord("d2401010000_0001.ecg", 72, 4375, 50));
    ui::CWaveView& view = frame.View();
    const render::CWavePaper& paper = view.Paper();
    ASSERT_EQ(paper.GetPageCount(), 3);
    QScrollBar* down = view.verticalScrollBar();
    EXPECT_TRUE(frame.IsCommandEnabled(kCmdNextPage));
    EXPECT_FALSE(frame.IsCommandEnabled(kCmdPreviousPage));

    auto pageDownToTheFoot = [&] {
        // The cap of 100 presses keeps the loop from running forever if the scroll stops moving.
        for (int step = 0; step < 100 && down->value() < down->maximum(); ++step)
            frame.OnCommand(kCmdPageDown);
        ASSERT_EQ(down->value(), down->maximum());
    };
    for (const int page : {1, 2}) {
        pageDownToTheFoot();
        // Page Down pressed at the foot turns the page rather than scrolling.
        frame.OnCommand(kCmdPageDown);
        EXPECT_EQ(paper.GetCurrentPage(), page);
        const Sight sight = SightOf(view);
        EXPECT_LT(sight.stripTop, sight.bottom) << page;
        EXPECT_GT(sight.stripBottom, sight.top) << page;
    }
    // The last page stays at its foot.
    pageDownToTheFoot();
    // On the last page, Page Down at the foot stays on page 2, and the next-page command is
    // disabled.
    frame.OnCommand(kCmdPageDown);
    EXPECT_EQ(paper.GetCurrentPage(), 2);
    EXPECT_FALSE(frame.IsCommandEnabled(kCmdNextPage));

    down->setValue(0);
    // Page Up at the top of a page goes back one page and lands at its foot.
    frame.OnCommand(kCmdPageUp);
    EXPECT_EQ(paper.GetCurrentPage(), 1);
    EXPECT_EQ(down->value(), down->maximum());
    EXPECT_FALSE(frame.grab().isNull());
}

// Without a printer the wave window's print goes to a PDF file named after
// its recording, as the main window's does.
TEST_F(WaveFrameTest, WithoutAPrinterThePdfIsNamedAfterTheRecording) {
    ui::CWaveFrame& frame = OpenAlone(AddRecord("d2401010000_0001.ecg"));
    QString proposed;
    const std::string pdf = home.File("wave.pdf");
    // With no printer chooser set, the print asks for a PDF file name; the suggestion ends in the
    // recording's name with .pdf, and the saved path is reported in one message.
    frame.SetPdfFileChooser([&](const QString& suggested, QWidget*) {
        proposed = suggested;
        return QString::fromStdString(pdf);
    });
    frame.OnCommand(kCmdPrint);
    EXPECT_TRUE(proposed.endsWith("/d2401010000_0001.pdf")) << proposed.toStdString();
    EXPECT_TRUE(testsupport::ReadFile(pdf).starts_with("%PDF"));
    EXPECT_EQ(Messages(),
              std::vector<std::string>{"The printout was saved as a PDF file:\n" + pdf});
}

// The paper and the sensitivity list show when they have the focus.
TEST_F(WaveFrameTest, EveryControlTheTabKeyReachesShowsItsFocus) {
    ui::CWaveFrame& frame = OpenAlone(AddRecord("d2401010000_0001.ecg"));
    // The Tab key reaches exactly two controls, in this order: the sensitivity list, then the
    // view.
    EXPECT_EQ(testsupport::ExpectFocusShows(frame),
              (std::vector<std::string>{"QComboBox", "ui::CWaveView"}));
}

} // namespace
