/*
 * Builds and drives the wave window for one record. The constructor creates the command actions
 * from the menu table, builds the menus, both toolbars and the status panes, then puts a CWaveView
 * in the centre and pushes the record, fonts, translated texts and the framework's sensitivity
 * into it. Commands arrive in RunCommand, which matches the zoom and sensitivity tables first and
 * hands the rest to the view or to print, memo, delete, export and help. Enabled and checked
 * states come from the view's paper zoom and sensitivity, so every change to either ends with
 * UpdateCommandStates. m_bRegistered pairs each framework registration with one UnregisterWindow
 * call, whether the window closes or is destroyed.
 */
#include "ui/wave/WaveFrame.h"

#include "app/MainCommands.h"
#include "app/StatusTexts.h"
#include "platform/CommonTexts.h"
#include "platform/ResourceText.h"
#include "platform/TextFormat.h"
#include "records/ECGContentsData.h"
#include "records/RecordFileOps.h"
#include "render/FontFaces.h"
#include "ui/Artwork.h"
#include "ui/ExportRecords.h"
#include "ui/Translate.h"
#include "ui/dialogs/UIFontTable.h"
#include "ui/dialogs/UserMemo.h"
#include "ui/wave/WaveView.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QToolBar>

#include <cerrno>
#include <span>
#include <unistd.h>
#include <vector>

namespace ui {

using namespace wave;

namespace {

// Text ids read through platform::LoadText: the missing-record message, the delete question, the
// write error and the scale bar's caption.
constexpr unsigned kTextDataNotFound = 51012;
constexpr unsigned kTextDeleteQuestion = 51014;
constexpr unsigned kTextWriteError = 51017;
constexpr unsigned kTextSensitivityCaption = 62457;
constexpr int kFontFrame = 0;
constexpr QSize kScaleIconSize{24, 24};
constexpr int kScaleBarHeight = 48;
constexpr const char* kFocusedListStyle =
    "QComboBox:focus { border: 2px solid rgb(0, 120, 215); border-radius: 3px;"
    " padding: 1px 4px; }";

// The table is built once. CreateActions and CreateMenus both read it, so an item added here gets
// both an action and a menu entry. An entry with id 0 and no text is skipped by CreateActions, and
// a popup's subItems become checkable actions.
const std::vector<CCommandFrame::Popup>& WaveMenu() {
    static const std::vector<CCommandFrame::Popup> menu{
        {"&File",
         {{kCmdPrint, "&Print..."},
          {app::kCmdExportEdf, "Export as &EDF+..."},
          {app::kCmdExportCsv, "Export as &CSV..."},
          {kCmdDelete, "&Delete file..."},
          {0, nullptr},
          {kCmdClose, "&Close..."}}},
        {"&Edit", {{kCmdMemo, "&Visible Memo..."}}},
        {"&View",
         {{kCmdZoomSmall, "&Small..."},
          {kCmdZoomStandard, "&Standrad..."},
          {kCmdZoomLarge, "&Big..."},
          {0, nullptr}},
         "&Sensitivity setting",
         {{kCmdSensitivity20, "20mm/mV"},
          {kCmdSensitivity10, "10mm/mV"},
          {kCmdSensitivity5, "5mm/mV"}}},
        {"&Help", {{kCmdHelp, "&Show Help..."}}},
    };
    return menu;
}

// A toolbar button: command and picture, the label's and the tooltip's
// string ids.
struct ToolButton {
    CCommandFrame::LargeButton button;
    unsigned label;
    unsigned tooltip;
};

// Each entry's picture number goes to AddLargeButtonToolBar. Its label and tooltip ids are applied
// by ApplyButtonTexts, both at construction and again on a language change.
constexpr ToolButton kToolButtons[] = {
    {{kCmdMemoButton, 271}, 62103, 32862},
    {{kCmdPrintButton, 270}, 62104, 62320},
    {{kCmdHelp, 267}, 62293, 62321},
    {{kCmdClose, 277}, 62318, 62319},
};

// These buttons reuse the zoom menu's actions, so a button and its menu item share one shortcut
// and one enabled state.
constexpr ToolButton kScaleButtons[] = {
    {{kCmdZoomSmall, 222}, 62315, 32875},
    {{kCmdZoomStandard, 233}, 62316, 62316},
    {{kCmdZoomLarge, 234}, 62317, 32872},
};

struct ZoomCommand {
    unsigned command;
    int zoom;
};

// These are the zoom percentages. CommandEnabled disables Small at 100 or below, Large at 200 or
// above, and Standard at exactly 150.
constexpr ZoomCommand kZoomCommands[] = {
    {kCmdZoomSmall, 100}, {kCmdZoomStandard, 150}, {kCmdZoomLarge, 200}};

// This table and kSensitivityItems run in parallel: position i is both the paper's sensitivity
// index and the combo box row. For example, index 1 is kCmdSensitivity10 and "10mm/mV".
constexpr unsigned kSensitivityCommands[] = {kCmdSensitivity20, kCmdSensitivity10,
                                             kCmdSensitivity5};
constexpr const char* kSensitivityItems[] = {"20mm/mV", "10mm/mV", "5mm/mV"};

struct ScrollKey {
    unsigned command;
    Qt::Key key;
};

// These scroll commands have no menu entry. Their keys are their only way in, and they are added
// to the view so they act there.
constexpr ScrollKey kScrollKeys[] = {
    {kCmdLineDown, Qt::Key_Down}, {kCmdLineUp, Qt::Key_Up},       {kCmdPageDown, Qt::Key_PageDown},
    {kCmdPageUp, Qt::Key_PageUp}, {kCmdScrollLeft, Qt::Key_Left}, {kCmdScrollRight, Qt::Key_Right},
};

// The first three panes' widths in "0" characters, as the main window's;
// the last one takes the rest. The window opens 900 wide, narrower than
// the main window's four panes: the last one gives way rather than the
// others overlapping.
constexpr std::array<int, CCommandFrame::kPaneCount> kPaneDigits{30, 18, 18, 0};

QString Text(unsigned id) {
    return QString::fromStdString(platform::LoadText(id));
}

// Each call returns a new font with a fixed pixel size, so the scale bar keeps 14 px whatever
// ApplyUIFont chooses.
QFont ScaleFont() {
    QFont font(QString::fromUtf8(render::kFaceJapanese));
    font.setPixelSize(14);
    return font;
}

} // namespace

// m_samples and m_key are built from *m_pRecord after it has been moved in. This relies on
// m_pRecord being declared before both of them. The window is not registered here; a caller has to
// call Register.
CWaveFrame::CWaveFrame(app::CECGFramework& framework, records::RecordRef record,
                       std::function<void()> refreshList, QWidget* parent)
    : CCommandFrame(framework, parent), m_pRecord(std::move(record)), m_samples(*m_pRecord),
      m_refreshList(std::move(refreshList)),
      m_key(app::CECGFramework::RecordWindowKey(*m_pRecord)) {
    // close() ends in deletion, which is why DeleteRecord copies m_refreshList before closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName("WaveFrame");
    setWindowTitle(QString::fromStdString(app::CECGFramework::RecordWindowTitle(*m_pRecord)));

    // Actions come first because the menus and toolbars look them up by id. CreateToolBars creates
    // the sensitivity label and list that the font lines below use.
    CreateActions();
    CreateMenus(WaveMenu());
    CreateToolBars();
    CreateStatusPanes(kPaneDigits);

    m_pView = new CWaveView(framework, this);
    setCentralWidget(m_pView);
    m_pView->SetRecord(*m_pRecord);
    // The scroll keys belong to the paper: elsewhere (the sensitivity
    // list) the arrows keep their own meaning.
    for (const ScrollKey& scroll : kScrollKeys)
        m_pView->addAction(Action(scroll.command));
    ApplyUIFont(this, kFontFrame, true);
    // These fonts are set after ApplyUIFont so the scale bar's label and list keep their fixed
    // font.
    m_pSensitivityLabel->setFont(ScaleFont());
    m_pSensitivity->setFont(ScaleFont());

    TranslateMenu(menuBar());
    ApplyCommandTexts(this);
    ApplyButtonTexts();
    // This also selects the matching combo row without its signal firing. An out-of-range
    // framework value changes nothing.
    SetSensitivity(m_framework.GetSensitivity());
    UpdateStatus();
    UpdateCommandStates();
    // The paper takes the focus at once, so its scroll keys work without a click.
    m_pView->setFocus();
}

CWaveFrame::~CWaveFrame() {
    Unregister();
}

// Repeated calls do not register the window twice. Once refused, a later call asks the framework
// again.
bool CWaveFrame::Register() {
    if (!m_bRegistered)
        m_bRegistered = m_framework.RegisterWindow(*this);
    return m_bRegistered;
}

void CWaveFrame::Unregister() {
    if (m_bRegistered)
        m_framework.UnregisterWindow(*this);
    m_bRegistered = false;
}

void CWaveFrame::CreateActions() {
    // Two sequences are returned: Ctrl with the digit, and Ctrl with the same key from the numeric
    // keypad. Either one zooms.
    auto ctrl = [](Qt::Key key) {
        return QList<QKeySequence>{
            QKeySequence(Qt::CTRL | key),
            QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, key))};
    };
    for (const Popup& popup : WaveMenu()) {
        for (const MenuItem& item : popup.items) {
            if (item.id != 0)
                AddCommand(item.id, QString::fromUtf8(item.text));
        }
        // These are the sensitivity entries. CommandStatesUpdated sets their checked state.
        for (const MenuItem& item : popup.subItems)
            AddCommand(item.id, QString::fromUtf8(item.text))->setCheckable(true);
    }
    Action(kCmdPrint)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    Action(kCmdDelete)->setShortcut(QKeySequence(Qt::Key_Delete));
    Action(kCmdMemo)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    Action(kCmdHelp)->setShortcut(QKeySequence(Qt::Key_F1));
    Action(kCmdZoomSmall)->setShortcuts(ctrl(Qt::Key_1));
    Action(kCmdZoomStandard)->setShortcuts(ctrl(Qt::Key_2));
    Action(kCmdZoomLarge)->setShortcuts(ctrl(Qt::Key_3));
    // The sensitivities have keys of their own, so the paper keeps the
    // focus while they change.
    Action(kCmdSensitivity20)->setShortcut(QKeySequence(Qt::ALT | Qt::Key_1));
    Action(kCmdSensitivity10)->setShortcut(QKeySequence(Qt::ALT | Qt::Key_2));
    Action(kCmdSensitivity5)->setShortcut(QKeySequence(Qt::ALT | Qt::Key_3));

    // Page stepping exists only as these keys. The view decides whether a previous or next page
    // exists.
    AddCommand(kCmdPreviousPage, "Previous page", {QKeySequence(Qt::CTRL | Qt::Key_PageUp)});
    AddCommand(kCmdNextPage, "Next page", {QKeySequence(Qt::CTRL | Qt::Key_PageDown)});
    AddCommand(kCmdMemoButton, Text(62103));
    AddCommand(kCmdPrintButton, Text(62104));
    // The text is empty and the shortcut context is limited to the widget that holds the action
    // and its children. The constructor adds these actions to the view.
    for (const ScrollKey& scroll : kScrollKeys)
        AddCommand(scroll.command, QString(), {QKeySequence(scroll.key)},
                   Qt::WidgetWithChildrenShortcut);
}

void CWaveFrame::CreateToolBars() {
    std::vector<LargeButton> buttons;
    for (const ToolButton& button : kToolButtons)
        buttons.push_back(button.button);
    m_pToolBar = AddLargeButtonToolBar("WaveToolBar", buttons);

    // The break puts the scale bar on a row below the large buttons.
    addToolBarBreak();
    m_pScaleBar = addToolBar(QString());
    m_pScaleBar->setObjectName("WaveScaleBar");
    m_pScaleBar->setMovable(false);
    m_pScaleBar->setFloatable(false);
    m_pScaleBar->setIconSize(kScaleIconSize);
    m_pScaleBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_pScaleBar->setFixedHeight(kScaleBarHeight);
    // With its toggle action disabled, the scale bar cannot be hidden from the toolbar context
    // menu.
    m_pScaleBar->toggleViewAction()->setEnabled(false);
    for (const ToolButton& button : kScaleButtons) {
        QAction* action = Action(button.button.command);
        action->setIcon(ArtworkIcon(button.button.picture, kScaleIconSize));
        m_pScaleBar->addAction(action);
        // widgetForAction can return null, and the control id is set only on a button that exists.
        if (QWidget* widget = m_pScaleBar->widgetForAction(action))
            SetControlId(widget, button.button.command);
    }
    m_pScaleBar->addSeparator();

    m_pSensitivityLabel = new QLabel(Text(kTextSensitivityCaption), m_pScaleBar);
    SetControlId(m_pSensitivityLabel, kSensitivityLabel);
    m_pSensitivityLabel->setContentsMargins(12, 0, 4, 0);
    m_pSensitivity = new QComboBox(m_pScaleBar);
    SetControlId(m_pSensitivity, kSensitivityList);
    for (const char* item : kSensitivityItems)
        m_pSensitivity->addItem(QString::fromUtf8(item));
    m_pSensitivity->setFocusPolicy(Qt::StrongFocus);
    // The style draws no focus on a list that cannot be typed in; the keys
    // act on it only while it has the focus, so it says so.
    m_pSensitivity->setStyleSheet(kFocusedListStyle);
    m_pSensitivityLabel->setBuddy(m_pSensitivity);
    m_pScaleBar->addWidget(m_pSensitivityLabel);
    m_pScaleBar->addWidget(m_pSensitivity);
    // An index of -1, which a cleared list reports, is ignored. SetSensitivity blocks this signal
    // while it moves the list, so the two do not call each other.
    connect(m_pSensitivity, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            SetSensitivity(index);
    });
}

void CWaveFrame::ApplyButtonTexts() {
    for (const auto& buttons :
         {std::span<const ToolButton>(kToolButtons), std::span<const ToolButton>(kScaleButtons)}) {
        for (const ToolButton& button : buttons) {
            QAction* action = Action(button.button.command);
            // The scale bar shows this icon text beside the icon.
            action->setIconText(Text(button.label));
            action->setToolTip(Text(button.tooltip));
        }
    }
}

void CWaveFrame::UpdateStatus() {
    auto texts = app::StatusPaneTexts(*m_pRecord);
    // The second pane shows the device model instead of the record's own text.
    texts[1] = app::kDeviceModel;
    SetStatusTexts(texts);
}

// Zoom items depend on the paper's current zoom and page items on the view. The print button also
// waits for a free print dialog and for no print running in the framework. Any other command is
// enabled when its action exists.
bool CWaveFrame::CommandEnabled(unsigned command) const {
    const int zoom = m_pView->Paper().GetZoom();
    switch (command) {
    case kCmdZoomSmall:
        return zoom > 100;
    case kCmdZoomStandard:
        return zoom != 150;
    case kCmdZoomLarge:
        return zoom < 200;
    case kCmdPreviousPage:
        return m_pView->HasPreviousPage();
    case kCmdNextPage:
        return m_pView->HasNextPage();
    case kCmdPrintButton:
        return IsPrintDialogFree() == 1 && !m_framework.IsPrinting();
    default:
        return Action(command) != nullptr;
    }
}

bool CWaveFrame::NeedsBusyFrame(unsigned command) const {
    switch (command) {
    case kCmdPrint:
    case kCmdPrintButton:
    case kCmdMemo:
    case kCmdMemoButton:
    case kCmdDelete:
    case app::kCmdExportEdf:
    case app::kCmdExportCsv:
        return true;
    default:
        return false;
    }
}

// Exactly one sensitivity item is checked when the paper's index is 0 to 2; for example, 2 checks
// "5mm/mV". Any other index checks none.
void CWaveFrame::CommandStatesUpdated() {
    const int sensitivity = m_pView->Paper().GetSensitivity();
    for (std::size_t i = 0; i < std::size(kSensitivityCommands); ++i)
        Action(kSensitivityCommands[i])->setChecked(static_cast<int>(i) == sensitivity);
}

// The zoom and sensitivity tables are tried before the switch. An id found in neither table nor
// the switch is ignored.
void CWaveFrame::RunCommand(unsigned command) {
    for (const ZoomCommand& zoom : kZoomCommands) {
        if (zoom.command == command) {
            SetZoom(zoom.zoom);
            return;
        }
    }
    for (std::size_t i = 0; i < std::size(kSensitivityCommands); ++i) {
        if (kSensitivityCommands[i] == command) {
            SetSensitivity(static_cast<int>(i));
            return;
        }
    }
    switch (command) {
    case kCmdPreviousPage:
        m_pView->PreviousPage();
        break;
    case kCmdNextPage:
        m_pView->NextPage();
        break;
    case kCmdLineDown:
        m_pView->ScrollLines(1);
        break;
    case kCmdLineUp:
        m_pView->ScrollLines(-1);
        break;
    case kCmdPageDown:
        m_pView->ScrollPages(1);
        break;
    case kCmdPageUp:
        m_pView->ScrollPages(-1);
        break;
    case kCmdScrollLeft:
        // Each arrow press scrolls sideways by five line widths.
        m_pView->ScrollColumns(-5);
        break;
    case kCmdScrollRight:
        m_pView->ScrollColumns(5);
        break;
    case kCmdClose:
        close();
        break;
    case kCmdPrint:
    case kCmdPrintButton:
        PrintRecord();
        break;
    case kCmdMemo:
    case kCmdMemoButton:
        EditMemo();
        break;
    case kCmdDelete:
        DeleteRecord();
        break;
    case app::kCmdExportEdf:
    case app::kCmdExportCsv: {
        // Export takes a list of records; here it is a one-element list holding this window's
        // record.
        const records::CECGContentsData* const shown[] = {m_pRecord.get()};
        ExportRecords(this, shown, ExportFormatFor(command), Prompts());
        break;
    }
    case kCmdHelp:
        OpenHelp();
        break;
    default:
        break;
    }
}

void CWaveFrame::SetZoom(int percent) {
    m_pView->SetZoom(percent);
    UpdateCommandStates();
}

void CWaveFrame::SetSensitivity(int index) {
    // Indexes outside the three items, such as 3 or -1, leave the paper, the list and the checks
    // unchanged.
    if (index < 0 || index >= static_cast<int>(std::size(kSensitivityItems)))
        return;
    m_pView->SetSensitivity(index);
    // The blocker keeps currentIndexChanged from calling back into this method while the list
    // follows the paper.
    const QSignalBlocker quiet(m_pSensitivity);
    m_pSensitivity->setCurrentIndex(index);
    UpdateCommandStates();
}

void CWaveFrame::PrintRecord() {
    if (!records::IsLoadableRecordFile(m_pRecord->GetPath())) {
        ShowText(kTextDataNotFound, platform::MessageIcon::Hand);
        return;
    }
    // The print list holds only this record and is cleared once PrintRecords returns.
    m_framework.SetPrintList({m_pRecord});
    // Every wave window's paper leaves its sensitivity in the framework
    // when it draws; the print takes this window's.
    m_framework.SetSensitivity(m_pView->Paper().GetSensitivity());
    PrintRecords(this, m_framework, PrintManager(), Choosers());
    m_framework.ClearPrint();
}

void CWaveFrame::EditMemo() {
    // access() reports whether the file can be written. ENOENT shows the not-found message, and
    // any other failure, such as a read-only file, shows the write error.
    if (::access(m_pRecord->GetPath().c_str(), W_OK) != 0) {
        if (errno == ENOENT)
            ShowText(kTextDataNotFound, platform::MessageIcon::Hand);
        else
            ShowText(kTextWriteError, platform::MessageIcon::Exclamation);
        return;
    }
    CUserMemo dialog(*m_pRecord, this);
    dialog.SetPrompts(&Prompts());
    // A cancelled dialog leaves the paper and the main list as they were.
    if (dialog.DoModal() != platform::kIdOk)
        return;
    m_pView->UpdateMemo();
    if (m_refreshList)
        m_refreshList();
}

void CWaveFrame::DeleteRecord() {
    // Because of the short circuit, the framework deletes the file only after a Yes. A failed
    // delete keeps the window open.
    if (Prompts().Ask(platform::LoadText(platform::kTextDeleteHeading),
                      platform::LoadText(kTextDeleteQuestion),
                      platform::PromptForm::YesNo) != platform::kIdOk ||
        m_framework.DeleteRecord(m_pRecord->GetPath()) != records::kRecordFileDone)
        return;
    // The window goes first, so the refreshed list has no window that
    // shows a deleted file; it can close once the windows are enabled.
    WhenIdle([this] {
        // A local copy is taken, so the refresh call does not use the window's member after
        // close().
        const std::function<void()> refresh = m_refreshList;
        close();
        if (refresh)
            refresh();
    });
}

// Repeats the constructor's text and font steps in the new language. The fixed scale fonts again
// come after ApplyUIFont, and status panes and command states are rebuilt.
void CWaveFrame::ApplyLanguage() {
    SetWindowLayout(this, false);
    SetWindowLayout(statusBar(), false);
    TranslateMenu(menuBar());
    ApplyCommandTexts(this);
    ApplyButtonTexts();
    // The commands that are only buttons carry their label as their text.
    Action(kCmdMemoButton)->setText(Text(62103));
    Action(kCmdPrintButton)->setText(Text(62104));
    setWindowTitle(QString::fromStdString(app::CECGFramework::RecordWindowTitle(*m_pRecord)));
    m_pSensitivityLabel->setText(Text(kTextSensitivityCaption));
    ApplyUIFont(this, kFontFrame, true);
    m_pSensitivityLabel->setFont(ScaleFont());
    m_pSensitivity->setFont(ScaleFont());
    UpdateStatus();
    UpdateCommandStates();
}

QWidget* CWaveFrame::CommandView() const {
    return m_pView;
}

// The context menu offers memo, print and delete, in that order.
std::vector<unsigned> CWaveFrame::ContextCommands() const {
    return {kCmdMemo, kCmdPrint, kCmdDelete};
}

// Command states also depend on shared framework state, such as a running print, so they are
// refreshed whenever the window comes forward.
void CWaveFrame::OnActivated() {
    UpdateCommandStates();
}

void CWaveFrame::OnClosing() {
    // Unregistered at once: the window itself goes when the event loop
    // next runs.
    Unregister();
}

} // namespace ui
