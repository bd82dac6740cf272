/*
 * Implements the main window around the record list. It builds its actions from the menu table,
 * then the menus, toolbar, status panes and view, and registers itself and its prompts with the
 * framework; the destructor undoes that registration. A change of selection clears the status
 * panes, shows the single selected record in them and refreshes the command states. RunCommand
 * sends each command to its flow: open, print, delete, memo, export, import, device settings,
 * options and language. The view's device timer lets the watcher start an automatic import inside
 * the busy frame.
 */
#include "ui/MainFrame.h"

#include "app/Language.h"
#include "app/MemoEdit.h"
#include "app/StatusTexts.h"
#include "device/DeviceInfo.h"
#include "device/DevicePorts.h"
#include "device/workflow/ImportStart.h"
#include "platform/NamedLock.h"
#include "platform/ResourceText.h"
#include "platform/TextFormat.h"
#include "records/ECGContentsData.h"
#include "records/RecordFileOps.h"
#include "records/RecordList.h"
#include "ui/ExportRecords.h"
#include "ui/QtTranslation.h"
#include "ui/RecordListView.h"
#include "ui/SinoraView.h"
#include "ui/Translate.h"
#include "ui/dialogs/CommonDlg.h"
#include "ui/dialogs/CopyExecDlg.h"
#include "ui/dialogs/EcgDeviceDlg.h"
#include "ui/dialogs/SetupDlg.h"
#include "ui/dialogs/UIFontTable.h"
#include "ui/dialogs/UserMemo.h"
#include "ui/wave/RecordWindows.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include <vector>

namespace ui {

namespace {

constexpr unsigned kTextTitle = 62080;
constexpr unsigned kTextDataNotFound = 51012;
constexpr unsigned kTextOperationError = 51015;
constexpr unsigned kTextSelectError = 51018;
constexpr unsigned kTextFileNotFound = 61448;
constexpr unsigned kTextComErrorHeading = 52026;
constexpr unsigned kTextComError = 51026;
constexpr unsigned kTextPrintHeading = 52030;
constexpr unsigned kTextPrintQuestion = 51030;
constexpr int kFontFrame = 0;

// Built once. CreateActions and CreateMenus both walk this table, so each item gets its action
// before the menus look it up.
const std::vector<CCommandFrame::Popup>& MainMenu() {
    static const std::vector<CCommandFrame::Popup> menu{
        {"&File",
         {{app::kCmdImportSd, "Copy From &SD Card"},
          {app::kCmdOpen, "&Open..."},
          {app::kCmdPrint, "&Print..."},
          {app::kCmdExportEdf, "Export as &EDF+..."},
          {app::kCmdExportCsv, "Export as &CSV..."},
          {0, nullptr},
          {app::kCmdDelete, "&Delete file..."},
          {0, nullptr},
          {app::kCmdExit, "E&xit..."}}},
        {"&Edit", {{app::kCmdMemo, "&Visible Memo..."}}},
        {"&Option",
         {{app::kCmdDeviceSettings, "&Device Setting..."}, {app::kCmdOptions, "&Option..."}}},
        {"&Help",
         {{app::kCmdHelp, "Show &Help..."},
          {app::kCmdVariousInfo, "&Various Informationt"},
          {app::kCmdRegulatoryInfo, "&Regulatory Information"}}},
    };
    return menu;
}

struct Accelerator {
    unsigned command;
    QKeySequence keys;
};

// Set after the actions exist; every command here must be in the menu table, or Action returns
// null.
const Accelerator kAccelerators[] = {
    {app::kCmdOpen, QKeySequence(Qt::CTRL | Qt::Key_O)},
    {app::kCmdPrint, QKeySequence(Qt::CTRL | Qt::Key_P)},
    {app::kCmdDelete, QKeySequence(Qt::Key_Delete)},
    {app::kCmdMemo, QKeySequence(Qt::CTRL | Qt::Key_M)},
    {app::kCmdDeviceSettings, QKeySequence(Qt::CTRL | Qt::Key_S)},
    {app::kCmdOptions, QKeySequence(Qt::Key_F12)},
    {app::kCmdHelp, QKeySequence(Qt::Key_F1)},
};

// The toolbar: command and picture, and the label's string id.
struct ToolButton {
    CCommandFrame::LargeButton button;
    unsigned label;
};

// The print button has its own command, kCmdPrintButton. It runs the same PrintFlow as the menu's
// Print, but its label comes from a string id instead of the menu text.
constexpr ToolButton kToolButtons[] = {
    {{app::kCmdImportSd, 303}, 62290},    {{app::kCmdOpen, 269}, 62291},
    {{app::kCmdPrintButton, 270}, 62104}, {{app::kCmdDeviceSettings, 298}, 62324},
    {{app::kCmdHelp, 267}, 62293},        {{app::kCmdExit, 277}, 62314},
};

// The panes' widths in "0" characters; the last one stretches.
constexpr std::array<int, CCommandFrame::kPaneCount> kPaneDigits{30, 18, 18, 48};

QString Text(unsigned id) {
    return QString::fromStdString(platform::LoadText(id));
}

// A status read that fails is told with the program's own box.
class CComErrorReporter : public device::IDeviceErrorReporter {
public:
    explicit CComErrorReporter(platform::IUserPrompts& prompts) : m_prompts(prompts) {}
    // The port argument is ignored; the message appears with one OK button under the
    // communication-error heading.
    void ReportDeviceError(std::string_view, const std::string& message) override {
        m_prompts.Ask(platform::LoadText(kTextComErrorHeading), message,
                      platform::PromptForm::OneOk);
    }

private:
    platform::IUserPrompts& m_prompts;
};

} // namespace

CMainFrame::CMainFrame(app::CECGFramework& framework, QWidget* parent)
    : CCommandFrame(framework, parent), m_document(this),
      m_watcher([this](const std::string& port) {
          CComErrorReporter reporter(Prompts());
          return device::ReadDeviceInfo(m_framework.GetDeviceLink(), port,
                                        m_framework.GetDeviceState(), &reporter);
      }) {
    const app::CECGOptions& options = framework.GetOptions();
    setMinimumSize(kMinWidth, kMinHeight);
    // The saved size is restored, but never below the minimum.
    resize(std::max(options.listWidth, kMinWidth), std::max(options.listHeight, kMinHeight));
    setWindowTitle(Text(kTextTitle));

    // The actions must exist before the menus and the toolbar look them up by id.
    CreateActions();
    CreateMenus(MainMenu());
    CreateToolBar();
    CreateStatusPanes(kPaneDigits);
    ApplyUIFont(this, kFontFrame, true);

    m_pView = new CSinoraView(framework, m_document, this);
    setCentralWidget(m_pView);
    CSinora2View& list = m_pView->List();
    connect(&m_document, &CSinora2Doc::ViewsUpdated, &list, &CSinora2View::Refill);
    connect(&list, &CSinora2View::SelectionUpdated, this,
            [this](const records::CECGContentsData* single) {
                ClearStatus();
                if (single != nullptr)
                    SetStatusRecord(*single);
                UpdateCommandStates();
            });
    connect(&list, &CSinora2View::MarksChanged, this, &CMainFrame::UpdateCommandStates);
    connect(&list, &CSinora2View::OpenRecord, this, &CMainFrame::OpenRecord);
    connect(&list, &CSinora2View::OpenSelected, this, [this] { OnCommand(app::kCmdOpen); });
    connect(m_pView, &CSinoraView::DeviceTimer, this, &CMainFrame::OnDeviceTimer);
    // Registration comes last, once the window is fully built; the destructor clears both.
    m_framework.SetMainWindow(this);
    m_framework.SetPrompts(&Prompts());
}

CMainFrame::~CMainFrame() {
    // Record windows are closed only when no print is running.
    if (!m_framework.IsPrinting())
        m_framework.CloseAllRecordWindows();
    m_framework.SetMainWindow(nullptr);
    m_framework.SetPrompts(nullptr);
}

void CMainFrame::SetPrompts(platform::IUserPrompts* prompts) {
    // Keeps the framework's prompts in step with the window's, so prompts that tests replace reach
    // the framework too.
    CCommandFrame::SetPrompts(prompts);
    m_framework.SetPrompts(&Prompts());
}

void CMainFrame::CreateActions() {
    for (const Popup& popup : MainMenu()) {
        for (const MenuItem& item : popup.items) {
            if (item.id != 0)
                AddCommand(item.id, QString::fromUtf8(item.text));
        }
    }
    for (const Accelerator& accelerator : kAccelerators)
        Action(accelerator.command)->setShortcut(accelerator.keys);
    // These commands are not in the menu bar. Sorting and conversions appear only in the developer
    // context menu, and the print button only on the toolbar.
    AddCommand(app::kCmdSortAscending, "Sort by time(ASC)");
    AddCommand(app::kCmdSortDescending, "Sort by time(DESC)");
    AddCommand(app::kCmdConvertEcg, "Convert to &ECG");
    AddCommand(app::kCmdConvertText, "Convert to &TXT");
    m_pPrintButton = AddCommand(app::kCmdPrintButton, Text(62104));
}

void CMainFrame::CreateToolBar() {
    std::vector<LargeButton> buttons;
    for (const ToolButton& button : kToolButtons)
        buttons.push_back(button.button);
    m_pToolBar = AddLargeButtonToolBar("MainToolBar", buttons);
}

CSinora2View& CMainFrame::List() {
    return m_pView->List();
}

QWidget* CMainFrame::CommandView() const {
    return &m_pView->List();
}

app::MainCommandState CMainFrame::CommandState() const {
    CSinora2View& list = m_pView->List();
    app::MainCommandState state;
    state.listCount = list.RecordCount();
    state.listSelection = list.SelectedItemCount();
    state.selectedCount = m_framework.GetSelectedCount();
    state.anyMarked = m_framework.Records().AnyMarked();
    state.printDialogOpen = IsPrintDialogFree() == 0;
    state.printing = m_framework.IsPrinting();
    return state;
}

bool CMainFrame::CommandEnabled(unsigned command) const {
    // Language commands skip the main command rules; like every command, they are still disabled
    // while busy.
    return app::Languages().IsLanguageCommand(command) ||
           app::IsMainCommandEnabled(command, CommandState());
}

bool CMainFrame::NeedsBusyFrame(unsigned command) const {
    // Exit, the information boxes, sorting and language commands run outside the busy frame. Every
    // other command runs inside it, unknown ids included.
    switch (command) {
    case app::kCmdExit:
    case app::kCmdVariousInfo:
    case app::kCmdRegulatoryInfo:
    case app::kCmdSortAscending:
    case app::kCmdSortDescending:
        return false;
    default:
        return !app::Languages().IsLanguageCommand(command);
    }
}

void CMainFrame::RunCommand(unsigned command) {
    app::CLanguages& languages = app::Languages();
    if (languages.IsLanguageCommand(command)) {
        // The window is retranslated only when OnLanguageCommand reports a change.
        if (languages.OnLanguageCommand(command, true))
            ApplyLanguage();
        return;
    }
    switch (command) {
    case app::kCmdExit:
        close();
        break;
    case app::kCmdVariousInfo:
        ShowInformation(CommonDlg::kVarious);
        break;
    case app::kCmdRegulatoryInfo:
        ShowInformation(CommonDlg::kRegulatory);
        break;
    case app::kCmdSortAscending:
        List().Sort(records::kSortByTime, true);
        break;
    case app::kCmdSortDescending:
        List().Sort(records::kSortByTimeDescending, true);
        break;
    case app::kCmdDelete:
        DeleteRecords();
        break;
    case app::kCmdOpen:
        OpenRecords();
        break;
    case app::kCmdHelp:
        OpenHelp();
        FocusList();
        break;
    case app::kCmdPrint:
    case app::kCmdPrintButton:
        PrintFlow();
        FocusList();
        break;
    case app::kCmdMemo:
        EditMemo();
        break;
    case app::kCmdExportEdf:
    case app::kCmdExportCsv:
        ExportSelected(command);
        FocusList();
        break;
    case app::kCmdDeviceSettings:
        DeviceSettings();
        FocusList();
        break;
    case app::kCmdOptions:
        // Changed options refresh the list; a cancelled dialog only gives the focus back.
        if (ShowOptions())
            RefreshList();
        else
            FocusList();
        break;
    case app::kCmdImportSd:
        // StartImport returns 1 once the copy dialog has run and 2 when the import never started.
        if (StartImport() == 1)
            RefreshList();
        else
            FocusList();
        break;
    default:
        break;
    }
}

bool CMainFrame::RefuseOpenWindows(bool allSelected) {
    // With allSelected false only the first selected record is checked, and none when the
    // selection is empty. Example: three selected records with false check just the first. The
    // first record that has an open window gets the message and is brought forward, and true stops
    // the caller.
    const int count =
        allSelected ? m_framework.GetSelectedCount() : std::min(1, m_framework.GetSelectedCount());
    for (int i = 0; i < count; ++i) {
        app::IRecordWindow* window = m_framework.FindRecordWindow(*m_framework.GetSelected(i));
        if (window == nullptr)
            continue;
        ShowText(kTextOperationError, platform::MessageIcon::Exclamation);
        m_framework.BringForward(*window);
        return true;
    }
    return false;
}

void CMainFrame::DeleteRecords() {
    if (RefuseOpenWindows(true))
        return;
    // A nonzero result refreshes the list; zero only gives the focus back to the list.
    if (m_framework.DeleteSelectedRecords() != 0)
        RefreshList();
    else
        FocusList();
}

void CMainFrame::OpenRecords() {
    if (m_framework.GetSelectedCount() == 0) {
        ShowText(kTextSelectError, platform::MessageIcon::Exclamation);
        return;
    }
    OpenSelectedRecords(m_framework, this, [this] { RefreshList(); });
}

void CMainFrame::OpenRecord(const records::RecordRef& record) {
    // Capturing record by reference works because RunBusy runs the work before it returns.
    RunBusy([this, &record] {
        OpenRecordWindow(m_framework, this, record, [this] { RefreshList(); });
    });
}

void CMainFrame::ExportSelected(unsigned command) {
    std::vector<const records::CECGContentsData*> selected;
    for (const records::RecordRef& record : m_framework.Selected())
        selected.push_back(record.get());
    ExportRecords(this, selected, ExportFormatFor(command), Prompts());
}

int CMainFrame::StartImport() {
    // Returns 2 when there is no plan or the port and folder cannot be set. Otherwise it returns 1
    // after the dialog has run, whatever that dialog returns.
    std::vector<std::string> ports;
    device::FindDevicePorts(m_framework.GetDeviceLinkConfig().idPatterns, ports);
    const app::CECGOptions& options = m_framework.GetOptions();
    const std::optional<device::ImportPlan> plan =
        device::PrepareImport(ports, options.dirSd, options.dirHdd, Prompts());
    if (!plan)
        return 2;
    CCopyExecDlg dialog(m_framework, this);
    // A plan with a card copies from it; otherwise it reads through the planned port into the
    // planned folder.
    if (plan->card) {
        dialog.SetCardCopy(*plan->card);
    } else if (!dialog.SetPortAndFolder(plan->port, plan->folder)) {
        return 2;
    }
    dialog.DoModal();
    return 1;
}

void CMainFrame::OnDeviceTimer() {
    std::vector<std::string> ports;
    device::FindDevicePorts(m_framework.GetDeviceLinkConfig().idPatterns, ports);
    // The watcher is told whether the program is busy; it returns a port only when an import
    // should start now.
    const std::optional<std::string> port = m_watcher.OnDeviceTimer(ports, m_framework.IsBusy());
    if (!port)
        return;
    // The automatic import runs inside the busy frame like any command, so
    // no second one can start while it runs.
    RunBusy([this, &port] {
        // Only an OK result from the copy dialog refreshes the list.
        CCopyExecDlg dialog(m_framework, this);
        if (dialog.SetPortAndFolder(*port, m_framework.GetOptions().dirHdd) &&
            dialog.DoModal() == platform::kIdOk)
            RefreshList();
    });
}

void CMainFrame::DeviceSettings() {
    std::vector<std::string> ports;
    device::FindDevicePorts(m_framework.GetDeviceLinkConfig().idPatterns, ports);
    const std::optional<std::string> port = device::ChooseDevicePort(ports, Prompts());
    if (!port)
        return;
    CComErrorReporter reporter(Prompts());
    // A failed read has already been told through the reporter, so the settings dialog does not
    // open.
    if (!device::ReadDeviceInfo(m_framework.GetDeviceLink(), *port, m_framework.GetDeviceState(),
                                &reporter))
        return;
    CEcgDeviceDlg dialog(m_framework, *port, this);
    dialog.SetPrompts(&Prompts());
    const int result = dialog.DoModal();
    if (result == platform::kIdOk)
        RefreshList();
    else if (result == -1)
        reporter.ReportDeviceError({}, platform::LoadText(kTextComError));
}

bool CMainFrame::ShowOptions() {
    CSetupDlg dialog(m_framework.GetOptions(), this);
    dialog.SetPrompts(&Prompts());
    return dialog.DoModal() == platform::kIdOk;
}

void CMainFrame::PrintFlow() {
    if (RefuseOpenWindows(false))
        return;
    const bool anyMarked = m_framework.Records().AnyMarked();
    bool marked = anyMarked;
    // With nothing selected, the marked records are printed, or nothing if none are marked. With a
    // selection and marks, the user picks which to print, and choice 0 means the marked ones. With
    // a selection and no marks, the selection is printed.
    if (List().SelectedItemCount() == 0) {
        if (!anyMarked)
            return;
    } else if (anyMarked) {
        int choice = 0;
        if (Prompts().AskPrintTarget(platform::LoadText(kTextPrintHeading),
                                     platform::LoadText(kTextPrintQuestion),
                                     choice) != platform::kIdOk)
            return;
        marked = choice == 0;
    }
    // Printing starts only when the list was accepted and holds at least one record.
    if (FillPrintList(marked) && m_framework.GetPrintCount() > 0)
        PrintRecords(this, m_framework, PrintManager(), Choosers());
}

bool CMainFrame::FillPrintList(bool marked) {
    // Cleared first, so a refused list leaves nothing to print.
    m_framework.ClearPrint();
    std::vector<records::RecordRef> chosen;
    if (marked) {
        // The folder's order, which the store keeps.
        for (const records::RecordRef& record : m_framework.Records().Records())
            if (record->IsChecked())
                chosen.push_back(record);
    } else {
        chosen = m_framework.Selected();
    }
    for (const records::RecordRef& record : chosen) {
        // One unloadable file refuses the whole list. The message differs for marked and selected
        // records, and the list is refreshed against the folder.
        if (!records::IsLoadableRecordFile(record->GetPath())) {
            ShowText(marked ? kTextFileNotFound : kTextDataNotFound, platform::MessageIcon::Hand);
            RefreshList();
            return false;
        }
    }
    m_framework.SetPrintList(std::move(chosen));
    return true;
}

void CMainFrame::EditMemo() {
    if (RefuseOpenWindows(false)) {
        FocusList();
        return;
    }
    const records::RecordRef record = m_framework.GetSelected(0);
    // The memo as the file holds it now.
    record->LoadSummary();
    // A nonzero result is the string id of the refusal; data-not-found gets the stop icon and any
    // other refusal the warning icon.
    if (const unsigned refusal = app::CheckRecordWritable(record->GetPath()); refusal != 0) {
        ShowText(refusal, refusal == kTextDataNotFound ? platform::MessageIcon::Hand
                                                       : platform::MessageIcon::Exclamation);
        return;
    }
    CUserMemo dialog(*record, this);
    dialog.SetPrompts(&Prompts());
    // Only OK tells the record store that this record changed.
    if (dialog.DoModal() == platform::kIdOk)
        m_framework.Records().NotifyChanged(*record);
}

void CMainFrame::ShowInformation(int templateId) {
    CommonDlg dialog(templateId, this);
    dialog.SetPrompts(&Prompts());
    dialog.DoModal();
}

void CMainFrame::FocusList() {
    List().setFocus();
}

void CMainFrame::RefreshList() {
    // The views are refilled first, then the selection count. The panes are cleared only when the
    // list is empty, and the command states follow the new contents.
    m_document.UpdateAllViews();
    m_pView->UpdateSelectionCount();
    if (List().RecordCount() == 0)
        ClearStatus();
    UpdateCommandStates();
}

void CMainFrame::SetStatusRecord(const records::CECGContentsData& record) {
    SetStatusTexts(app::StatusPaneTexts(record));
}

void CMainFrame::ApplyLanguage() {
    // The order runs from Qt's own texts and the layout through the menus, action texts and
    // toolbar labels to the view and the record windows. RefreshList runs last so the status and
    // the states follow the new language.
    InstallQtTranslation();
    SetWindowLayout(this, false);
    SetWindowLayout(statusBar(), false);
    TranslateMenu(menuBar());
    // The developer's conversions are only in the context menu, which the
    // menu bar's translation does not reach.
    for (const unsigned command : {app::kCmdConvertEcg, app::kCmdConvertText})
        if (const std::optional<std::string> text = app::Languages().MenuItemText(command))
            Action(command)->setText(QString::fromStdString(*text));
    ApplyCommandTexts(this);
    // The toolbar shows the icon text, which the menu translation leaves alone, so each label is
    // set from its string id.
    for (const ToolButton& button : kToolButtons)
        Action(button.button.command)->setIconText(Text(button.label));
    m_pPrintButton->setText(Text(62104));
    m_pView->ApplyLanguage();
    m_framework.ApplyLanguageToRecordWindows();
    setWindowTitle(Text(kTextTitle));
    RefreshList();
}

std::vector<unsigned> CMainFrame::ContextCommands() const {
    std::vector<unsigned> commands{app::kCmdOpen, app::kCmdMemo, app::kCmdPrint, app::kCmdDelete};
    // Developer mode adds the sorting and conversion commands after separators, which are written
    // as 0.
    if (m_framework.GetOptions().developerMode != 0) {
        commands.insert(commands.end(), {0, app::kCmdSortAscending, app::kCmdSortDescending, 0,
                                         app::kCmdConvertEcg, app::kCmdConvertText});
    }
    return commands;
}

void CMainFrame::OnActivated() {
    FocusList();
}

void CMainFrame::OnClosing() {
    // The size is stored in the options; the constructor sizes the window from options.listWidth
    // and listHeight.
    m_framework.GetOptions().SetListSize(width(), height());
}

} // namespace ui
