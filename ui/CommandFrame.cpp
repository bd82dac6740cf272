/*
 * Implements the shared command frame. Each command id gets one QAction from AddCommand, and every
 * trigger goes through OnCommand. OnCommand checks IsCommandEnabled, which means the framework is
 * not busy and the subclass's own rule allows the command. It then runs RunCommand either inside
 * RunBusy's busy scope or directly, followed by a state refresh. Menus, large-button toolbars and
 * the context menu take their actions from the id table, so AddCommand must run first for each id
 * they name. Resizing refits the large buttons and the status panes. Work passed to WhenIdle while
 * the program is busy runs when RunBusy's scope closes.
 */
#include "ui/CommandFrame.h"

#include "app/BusyScope.h"
#include "platform/ResourceText.h"
#include "platform/TextFormat.h"
#include "ui/Artwork.h"
#include "ui/StatusPane.h"
#include "ui/Translate.h"
#include "ui/dialogs/ManualPath.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace ui {

namespace {

constexpr unsigned kTextManual = 62325;
constexpr unsigned kTextCannotOpenDocument = 62401;
// The full size of a large button; FitLargeButtons only ever changes its width, never its height.
constexpr QSize kLargeButtonSize{136, 62};
constexpr QSize kLargeIconSize{32, 32};
// The narrowest a large button gets, and the room the bar keeps free of
// buttons so the extension never needs to appear.
constexpr int kNarrowestButton = 72;
constexpr int kLargeButtonSlack = 4;

} // namespace

CCommandFrame::CCommandFrame(app::CECGFramework& framework, QWidget* parent)
    : QMainWindow(parent), m_framework(framework) {}

void CCommandFrame::SetPrompts(platform::IUserPrompts* prompts) {
    // Null puts back the window's own message boxes, so m_pPrompts never becomes null.
    m_pPrompts = prompts != nullptr ? prompts : &m_windowPrompts;
}

QAction* CCommandFrame::AddCommand(unsigned id, const QString& text,
                                   const QList<QKeySequence>& shortcuts,
                                   Qt::ShortcutContext context) {
    // The window owns the action as its Qt parent. A second call with the same id replaces the
    // entry in m_actions, but the earlier action stays a child and stays connected.
    auto* action = new QAction(text, this);
    SetControlId(action, id);
    if (!shortcuts.isEmpty()) {
        action->setShortcuts(shortcuts);
        action->setShortcutContext(context);
    }
    // Menus, buttons, shortcuts and the context menu all end here, so the enabled check and the
    // busy frame apply to each of them the same way.
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    // Window-wide accelerators need the action on the window; the others
    // belong to the widget they are added to.
    if (context == Qt::WindowShortcut)
        addAction(action);
    m_actions[id] = action;
    return action;
}

// Returns null for an id that never went through AddCommand. CreateMenus, AddLargeButtonToolBar
// and BuildContextMenu use the result without checking it, so their ids must be added first.
QAction* CCommandFrame::Action(unsigned command) const {
    const auto found = m_actions.find(command);
    return found == m_actions.end() ? nullptr : found->second;
}

void CCommandFrame::CreateMenus(const std::vector<Popup>& menu) {
    // Each popup refreshes the enabled state of every action just before it opens, so a menu
    // always shows the current state.
    auto fill = [this](QMenu* popup, const std::vector<MenuItem>& items) {
        for (const MenuItem& item : items) {
            if (item.id == 0)
                popup->addSeparator();
            else
                popup->addAction(Action(item.id));
        }
        connect(popup, &QMenu::aboutToShow, this, &CCommandFrame::UpdateCommandStates);
    };
    for (const Popup& popup : menu) {
        QMenu* bar = menuBar()->addMenu(QString::fromUtf8(popup.text));
        fill(bar, popup.items);
        // The optional sub-popup is added after the popup's own items.
        if (popup.subText != nullptr)
            fill(bar->addMenu(QString::fromUtf8(popup.subText)), popup.subItems);
    }
}

QToolBar* CCommandFrame::AddLargeButtonToolBar(const char* objectName,
                                               std::span<const LargeButton> buttons) {
    QToolBar* toolBar = addToolBar(QString());
    toolBar->setObjectName(objectName);
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    toolBar->setIconSize(kLargeIconSize);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Disabling the toggle action keeps the bar from being hidden through the toolbar menu.
    toolBar->toggleViewAction()->setEnabled(false);
    for (const LargeButton& button : buttons) {
        QAction* action = Action(button.command);
        action->setIcon(ArtworkIcon(button.picture, kLargeIconSize));
        toolBar->addAction(action);
        // widgetForAction returns the button Qt made for the action. The button also gets the
        // command id, and its fixed size is what FitLargeButtons later narrows.
        if (auto* widget = qobject_cast<QToolButton*>(toolBar->widgetForAction(action))) {
            widget->setFixedSize(kLargeButtonSize);
            SetControlId(widget, button.command);
        }
    }
    m_largeBars.push_back(toolBar);
    // The buttons are fitted at once, so a window that is already narrow shows all of them from
    // the start.
    FitLargeButtons();
    return toolBar;
}

// In a window too narrow for the buttons at their full width they all get
// narrower, so every command stays on the bar instead of behind its
// extension menu.
void CCommandFrame::FitLargeButtons() {
    for (QToolBar* toolBar : m_largeBars) {
        std::vector<QToolButton*> buttons;
        for (QAction* action : toolBar->actions()) {
            if (auto* widget = qobject_cast<QToolButton*>(toolBar->widgetForAction(action)))
                buttons.push_back(widget);
        }
        if (buttons.empty())
            continue;
        const int count = static_cast<int>(buttons.size());
        const QMargins margins = toolBar->layout()->contentsMargins();
        // A negative spacing counts as none.
        const int spacing = std::max(0, toolBar->layout()->spacing());
        const int frame =
            2 * toolBar->style()->pixelMetric(QStyle::PM_ToolBarFrameWidth, nullptr, toolBar);
        // Worked example: a 600-pixel window with six buttons, spacing 6, margins of 2 on each
        // side and a frame of 2 on each side gives 600-4-4-30-4 = 558. Then 558/6 = 93 pixels per
        // button. At 1000 pixels the result is capped at 136. Below 474 pixels the buttons stay at
        // 72 and no longer fit.
        const int room = width() - margins.left() - margins.right() - frame -
                         spacing * (count - 1) - kLargeButtonSlack;
        const int each = std::clamp(room / count, kNarrowestButton, kLargeButtonSize.width());
        for (QToolButton* button : buttons)
            button->setFixedWidth(each);
    }
}

void CCommandFrame::resizeEvent(QResizeEvent* event) {
    // The base handler runs first, so width() already has the new size when both refits measure
    // against it.
    QMainWindow::resizeEvent(event);
    FitLargeButtons();
    FitStatusPanes();
}

// The panes keep their digits' widths while they fit; in a narrower window
// each asks only for its text, so the texts share what room there is.
void CCommandFrame::FitStatusPanes() {
    // All panes turn tight or loose together. Example: digit widths of 200, 120, 120 and 320 sum
    // to 760, so in a 700-pixel window every pane asks only for its text.
    int digits = 0;
    for (const CStatusPane* pane : m_panes)
        digits += pane != nullptr ? pane->DigitsWidth() : 0;
    const bool tight = digits > width();
    for (CStatusPane* pane : m_panes) {
        if (pane != nullptr)
            pane->SetTight(tight);
    }
}

void CCommandFrame::CreateStatusPanes(std::span<const int, kPaneCount> minimumDigits) {
    // The control ids of the four panes, in pane order.
    static constexpr unsigned kPaneIds[] = {62294, 62322, 62295, 62296};
    for (std::size_t i = 0; i < m_panes.size(); ++i) {
        auto* pane = new CStatusPane(this);
        SetControlId(pane, kPaneIds[i]);
        pane->SetMinimumDigits(minimumDigits[i]);
        // A narrow window shares its width out by the panes' own widths;
        // the last pane takes what is left over.
        statusBar()->addWidget(pane, i + 1 == m_panes.size() ? 1 : 0);
        m_panes[i] = pane;
    }
    statusBar()->setSizeGripEnabled(true);
    FitStatusPanes();
}

void CCommandFrame::SetStatusTexts(const std::array<std::string, kPaneCount>& texts) {
    // Needs CreateStatusPanes to have run first; until then every entry of m_panes is null.
    for (std::size_t i = 0; i < m_panes.size(); ++i)
        m_panes[i]->SetFullText(QString::fromStdString(texts[i]));
}

void CCommandFrame::ClearStatus() {
    for (CStatusPane* pane : m_panes)
        pane->SetFullText({});
}

QString CCommandFrame::StatusText(int pane) const {
    // An index outside the four panes gives an empty string instead of failing.
    if (pane < 0 || pane >= static_cast<int>(m_panes.size()))
        return {};
    return m_panes[static_cast<std::size_t>(pane)]->text();
}

bool CCommandFrame::IsCommandEnabled(unsigned command) const {
    // While an operation runs every window waits for it.
    return !m_framework.IsBusy() && CommandEnabled(command);
}

void CCommandFrame::UpdateCommandStates() {
    // Covers every action in the table, whether or not a menu or bar shows it; subclasses then set
    // checks and similar state in CommandStatesUpdated.
    for (const auto& [id, action] : m_actions)
        action->setEnabled(IsCommandEnabled(id));
    CommandStatesUpdated();
}

void CCommandFrame::OnCommand(unsigned command) {
    if (!IsCommandEnabled(command))
        return;
    // A busy-frame command that finds another operation running is dropped without a message,
    // because RunBusy returns false and does nothing.
    if (NeedsBusyFrame(command)) {
        RunBusy([this, command] { RunCommand(command); });
        return;
    }
    RunCommand(command);
    UpdateCommandStates();
}

bool CCommandFrame::RunBusy(const std::function<void()>& work) {
    {
        const app::CBusyScope busy(m_framework);
        if (!busy)
            return false;
        work();
    }
    // std::exchange takes the queue and leaves it empty before any entry runs, so an entry that
    // queues more work never changes the vector being looped over.
    for (const std::function<void()>& next : std::exchange(m_whenIdle, {}))
        next();
    return true;
}

void CCommandFrame::WhenIdle(std::function<void()> work) {
    if (m_framework.IsBusy())
        m_whenIdle.push_back(std::move(work));
    else
        work();
}

void CCommandFrame::ShowText(unsigned textId, platform::MessageIcon icon) {
    m_pPrompts->ShowMessage(platform::LoadText(textId), icon);
}

void CCommandFrame::OpenHelp() {
    // The manual's path is built from a string id. If the system cannot open it, the message names
    // that path.
    const std::string path = BuildManualPath(kTextManual);
    if (!OpenDocument(path)) {
        m_pPrompts->ShowMessage(platform::FormatText(platform::LoadText(kTextCannotOpenDocument),
                                                     {std::string_view(path)}),
                                platform::MessageIcon::Exclamation);
    }
}

QMenu* CCommandFrame::BuildContextMenu() {
    auto* menu = new QMenu(this);
    for (const unsigned command : ContextCommands()) {
        // A zero in ContextCommands is a separator, as it is in the menu tables.
        if (command == 0)
            menu->addSeparator();
        else
            menu->addAction(Action(command));
    }
    // The menu is built anew on every right-click, so it is translated and the states are
    // refreshed each time.
    TranslateMenu(menu);
    UpdateCommandStates();
    return menu;
}

void CCommandFrame::BringForward() {
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    if (QWidget* view = CommandView())
        view->setFocus();
}

void CCommandFrame::EnableForBusy(bool enable) {
    // A disabled window loses its focus widget, and a window opened during
    // an operation never had one: enabled again, the focus goes back where
    // it was, or to the view.
    if (!enable && isEnabled())
        m_pFocusBeforeBusy = focusWidget();
    setEnabled(enable);
    if (enable) {
        // QPointer turns null if that widget was deleted meanwhile, and the view takes the focus
        // instead.
        QWidget* back = m_pFocusBeforeBusy != nullptr ? m_pFocusBeforeBusy.data() : CommandView();
        if (back != nullptr)
            back->setFocus();
        m_pFocusBeforeBusy = nullptr;
    }
    UpdateCommandStates();
}

void CCommandFrame::contextMenuEvent(QContextMenuEvent* event) {
    const QWidget* view = CommandView();
    // Clicks outside the view's rectangle on screen, such as on a toolbar or the status bar, get
    // the default handling.
    if (view == nullptr ||
        !QRect(view->mapToGlobal(QPoint(0, 0)), view->size()).contains(event->globalPos())) {
        QMainWindow::contextMenuEvent(event);
        return;
    }
    QMenu* menu = BuildContextMenu();
    // The menu deletes itself when it closes, so repeated right-clicks do not pile up menus.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void CCommandFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Only gaining the activation counts; losing it or any other change does nothing more.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    OnActivated();
    // While an operation's window works with the others disabled, it stays
    // in front.
    app::IFrameWindow* front = m_framework.GetFrontWindow();
    if (front != nullptr && front != this)
        front->BringForward();
}

void CCommandFrame::closeEvent(QCloseEvent* event) {
    if (m_framework.IsBusy()) {
        // Ignoring the event keeps the window open; OnClosing and the base handler run only when
        // the program is idle.
        event->ignore();
        return;
    }
    OnClosing();
    QMainWindow::closeEvent(event);
}

} // namespace ui
