// The main window: menu bar, large-button toolbar, status bar with the
// focused record's summary, and the main view as its client. Every command
// given from it is handled here, inside the framework's busy frame.
#pragma once

#include "app/MainCommands.h"
#include "device/workflow/ConnectionWatcher.h"
#include "ui/CommandFrame.h"
#include "ui/Sinora2Doc.h"

class QAction;
class QToolBar;

namespace records {
class CECGContentsData;
}

namespace ui {

class CSinoraView;
class CSinora2View;

class CMainFrame : public CCommandFrame {
    Q_OBJECT
public:
    static constexpr int kMinWidth = 640;
    static constexpr int kMinHeight = 480;

    explicit CMainFrame(app::CECGFramework& framework, QWidget* parent = nullptr);
    ~CMainFrame() override;

    app::MainCommandState CommandState() const;

    // Refills the list, recounts the selection and clears the status bar
    // when no record is listed.
    void RefreshList();
    void SetStatusRecord(const records::CECGContentsData& record);
    // Re-applies the interface language to the whole window.
    void ApplyLanguage() override;

    CSinoraView& View() { return *m_pView; }
    CSinora2View& List();
    QToolBar& ToolBar() { return *m_pToolBar; }
    void SetPrompts(platform::IUserPrompts* prompts) override;

    // One tick of the connection watcher: a device plugged in alone is
    // imported from at once.
    void OnDeviceTimer();

protected:
    bool CommandEnabled(unsigned command) const override;
    bool NeedsBusyFrame(unsigned command) const override;
    void RunCommand(unsigned command) override;
    QWidget* CommandView() const override;
    std::vector<unsigned> ContextCommands() const override;
    void OnActivated() override;
    void OnClosing() override;

private:
    void CreateActions();
    void CreateToolBar();
    void FocusList();

    // The commands.
    void DeleteRecords();
    void OpenRecords();
    void OpenRecord(const records::RecordRef& record);
    void PrintFlow();
    void EditMemo();
    void ExportSelected(unsigned command);
    // The device settings command: the port, the status read, the dialog.
    void DeviceSettings();
    // The option dialog; true when the data folder may have changed.
    bool ShowOptions();
    // The import command: the device or its card; 1 when an import dialog
    // ran, 2 after a refusal.
    int StartImport();
    // The records to print into the framework's print list; false (after a
    // message and a refill) when one of them cannot be read any more.
    bool FillPrintList(bool marked);
    void ShowInformation(int templateId);
    // The first selected record (or every one) with an open wave window:
    // tells the person, brings that window forward and answers true.
    bool RefuseOpenWindows(bool allSelected);

    CSinora2Doc m_document;
    CSinoraView* m_pView;
    QToolBar* m_pToolBar = nullptr;
    QAction* m_pPrintButton = nullptr;
    device::CConnectionWatcher m_watcher;
};

} // namespace ui
