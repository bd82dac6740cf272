// What the main window and the wave windows share as frames of commands:
// the command table (one action per command id, run through OnCommand),
// menus and a toolbar of large buttons built from tables, the prompts and
// printer choice of their commands, the status panes, the context menu
// over the view, the busy frame around a command, and the window's part of
// the busy frame as the framework sees it (app::IFrameWindow).
#pragma once

#include "app/ECGFramework.h"
#include "platform/UserPrompts.h"
#include "render/PrintJob.h"
#include "ui/PrintRecords.h"
#include "ui/dialogs/WindowPrompts.h"

#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QToolBar;

namespace ui {

class CStatusPane;

class CCommandFrame : public QMainWindow, public virtual app::IFrameWindow {
    Q_OBJECT
public:
    static constexpr std::size_t kPaneCount = 4;

    // A menu item; id 0 is a separator.
    struct MenuItem {
        unsigned id;
        const char* text;
    };
    // A popup of the menu bar, with an optional popup after its items.
    struct Popup {
        const char* text;
        std::vector<MenuItem> items;
        const char* subText = nullptr;
        std::vector<MenuItem> subItems = {};
    };
    // A button of the large-button toolbar.
    struct LargeButton {
        unsigned command;
        unsigned picture;
    };

    // Runs one command of the table, as the menus, toolbars, accelerators
    // and context menu do. A disabled command does nothing; a command that
    // needs the busy frame runs inside it, or not at all while another
    // operation runs.
    void OnCommand(unsigned command);
    bool IsCommandEnabled(unsigned command) const;
    QAction* Action(unsigned command) const;
    QString StatusText(int pane) const;
    // Where the prompts of this window's commands go; the window's message
    // boxes unless replaced (tests script them).
    virtual void SetPrompts(platform::IUserPrompts* prompts);
    // How the printer is chosen; the printer dialog unless replaced (tests
    // choose a PDF file). A chooser set here stands for a print system that
    // has a printer.
    void SetPrinterChooser(PrinterChooser chooser) {
        m_choosers.printer = std::move(chooser);
        m_choosers.hasPrinter = [] { return true; };
    }
    // How the PDF file is named when there is no printer; a chooser set
    // here stands for a print system without one.
    void SetPdfFileChooser(PdfFileChooser chooser) {
        m_choosers.pdfFile = std::move(chooser);
        m_choosers.hasPrinter = [] { return false; };
    }
    // The context menu over the view, translated.
    QMenu* BuildContextMenu();

    // app::IFrameWindow
    bool IsActiveFrame() const override { return isActiveWindow(); }
    void BringForward() override;
    void EnableForBusy(bool enable) override;

protected:
    CCommandFrame(app::CECGFramework& framework, QWidget* parent);

    // The command's own rule; called only while the program is not busy.
    virtual bool CommandEnabled(unsigned command) const = 0;
    // Whether the command runs inside the busy frame.
    virtual bool NeedsBusyFrame(unsigned command) const = 0;
    virtual void RunCommand(unsigned command) = 0;
    // The view that takes the focus and whose area the context menu covers.
    virtual QWidget* CommandView() const = 0;
    virtual std::vector<unsigned> ContextCommands() const = 0;
    // After the actions were enabled or disabled (checks, for instance).
    virtual void CommandStatesUpdated() {}
    // The window became the active one.
    virtual void OnActivated() {}
    // The window closes (the program is not busy).
    virtual void OnClosing() {}

    // Runs `work` inside the busy frame; false when another operation runs
    // (nothing happens then). Work left for after the frame runs next.
    bool RunBusy(const std::function<void()>& work);
    // Work that must wait until the windows are enabled again (closing a
    // window, for one); at once when the program is not busy.
    void WhenIdle(std::function<void()> work);

    QAction* AddCommand(unsigned id, const QString& text, const QList<QKeySequence>& shortcuts = {},
                        Qt::ShortcutContext context = Qt::WindowShortcut);
    void CreateMenus(const std::vector<Popup>& menu);
    // A fixed toolbar at the top of the window: 136 x 62 buttons with the
    // picture (32 pixels) above the action's label, narrower in a window too
    // narrow for them all; each button carries its command id.
    QToolBar* AddLargeButtonToolBar(const char* objectName, std::span<const LargeButton> buttons);
    // The status panes; each of the first three is at least as wide as
    // that many "0" digits, the last stretches (with a minimum of its own
    // when given).
    void CreateStatusPanes(std::span<const int, kPaneCount> minimumDigits);
    void SetStatusTexts(const std::array<std::string, kPaneCount>& texts);
    void ClearStatus();
    void UpdateCommandStates();

    void ShowText(unsigned textId, platform::MessageIcon icon);
    // The manual, or a message saying it cannot be opened.
    void OpenHelp();
    platform::IUserPrompts& Prompts() const { return *m_pPrompts; }
    const PrintChoosers& Choosers() const { return m_choosers; }
    render::CPrintManager& PrintManager() { return m_printManager; }

    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Refused while an operation runs.
    void closeEvent(QCloseEvent* event) override;

    app::CECGFramework& m_framework;

private:
    void FitLargeButtons();
    void FitStatusPanes();

    std::map<unsigned, QAction*> m_actions;
    std::array<CStatusPane*, kPaneCount> m_panes{};
    std::vector<QToolBar*> m_largeBars;
    QPointer<QWidget> m_pFocusBeforeBusy;
    CWindowPrompts m_windowPrompts;
    platform::IUserPrompts* m_pPrompts = &m_windowPrompts;
    render::CPrintManager m_printManager;
    PrintChoosers m_choosers;
    std::vector<std::function<void()>> m_whenIdle;
};

} // namespace ui
