#include "ui/CommandFrame.h"

#include "app/BusyScope.h"
#include "platform/ResourceText.h"
#include "platform/TextFormat.h"
#include "ui/Artwork.h"
#include "ui/Translate.h"
#include "ui/dialogs/ManualPath.h"
#include "ui/dialogs/UIFontTable.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace ui {

namespace {

constexpr unsigned kTextManual = 62325;
constexpr unsigned kTextCannotOpenDocument = 62401;
constexpr QSize kLargeButtonSize{136, 62};
constexpr QSize kLargeIconSize{32, 32};
constexpr int kFontFrame = 0;

} // namespace

CCommandFrame::CCommandFrame(app::CECGFramework& framework, QWidget* parent)
    : QMainWindow(parent), m_framework(framework) {}

void CCommandFrame::SetPrompts(platform::IUserPrompts* prompts) {
    m_pPrompts = prompts != nullptr ? prompts : &m_windowPrompts;
}

QAction* CCommandFrame::AddCommand(unsigned id, const QString& text,
                                   const QList<QKeySequence>& shortcuts,
                                   Qt::ShortcutContext context) {
    auto* action = new QAction(text, this);
    SetControlId(action, id);
    if (!shortcuts.isEmpty()) {
        action->setShortcuts(shortcuts);
        action->setShortcutContext(context);
    }
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    // Window-wide accelerators need the action on the window; the others
    // belong to the widget they are added to.
    if (context == Qt::WindowShortcut)
        addAction(action);
    m_actions[id] = action;
    return action;
}

QAction* CCommandFrame::Action(unsigned command) const {
    const auto found = m_actions.find(command);
    return found == m_actions.end() ? nullptr : found->second;
}

void CCommandFrame::CreateMenus(const std::vector<Popup>& menu) {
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
    toolBar->toggleViewAction()->setEnabled(false);
    for (const LargeButton& button : buttons) {
        QAction* action = Action(button.command);
        action->setIcon(ArtworkIcon(button.picture, kLargeIconSize));
        toolBar->addAction(action);
        if (auto* widget = qobject_cast<QToolButton*>(toolBar->widgetForAction(action))) {
            widget->setMinimumSize(kLargeButtonSize);
            widget->setMaximumHeight(kLargeButtonSize.height());
            SetControlId(widget, button.command);
        }
    }
    return toolBar;
}

void CCommandFrame::CreateStatusPanes(std::span<const int, kPaneCount> minimumDigits) {
    static constexpr unsigned kPaneIds[] = {62294, 62322, 62295, 62296};
    const QFontMetrics metrics(UIFont(kFontFrame));
    for (std::size_t i = 0; i < m_panes.size(); ++i) {
        auto* pane = new QLabel(this);
        SetControlId(pane, kPaneIds[i]);
        pane->setFrameStyle(QFrame::Panel | QFrame::Raised);
        if (minimumDigits[i] > 0)
            pane->setMinimumWidth(metrics.horizontalAdvance(QString(minimumDigits[i], '0')));
        pane->setTextInteractionFlags(Qt::TextSelectableByMouse);
        statusBar()->addWidget(pane, i + 1 == m_panes.size() ? 1 : 0);
        m_panes[i] = pane;
    }
    statusBar()->setSizeGripEnabled(true);
}

void CCommandFrame::SetStatusTexts(const std::array<std::string, kPaneCount>& texts) {
    for (std::size_t i = 0; i < m_panes.size(); ++i)
        m_panes[i]->setText(QString::fromStdString(texts[i]));
}

void CCommandFrame::ClearStatus() {
    for (QLabel* pane : m_panes)
        pane->clear();
}

QString CCommandFrame::StatusText(int pane) const {
    if (pane < 0 || pane >= static_cast<int>(m_panes.size()))
        return {};
    return m_panes[static_cast<std::size_t>(pane)]->text();
}

bool CCommandFrame::IsCommandEnabled(unsigned command) const {
    // While an operation runs every window waits for it.
    return !m_framework.IsBusy() && CommandEnabled(command);
}

void CCommandFrame::UpdateCommandStates() {
    for (const auto& [id, action] : m_actions)
        action->setEnabled(IsCommandEnabled(id));
    CommandStatesUpdated();
}

void CCommandFrame::OnCommand(unsigned command) {
    if (!IsCommandEnabled(command))
        return;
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
        if (command == 0)
            menu->addSeparator();
        else
            menu->addAction(Action(command));
    }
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
    setEnabled(enable);
    UpdateCommandStates();
}

void CCommandFrame::contextMenuEvent(QContextMenuEvent* event) {
    const QWidget* view = CommandView();
    if (view == nullptr ||
        !QRect(view->mapToGlobal(QPoint(0, 0)), view->size()).contains(event->globalPos())) {
        QMainWindow::contextMenuEvent(event);
        return;
    }
    QMenu* menu = BuildContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void CCommandFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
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
        event->ignore();
        return;
    }
    OnClosing();
    QMainWindow::closeEvent(event);
}

} // namespace ui
