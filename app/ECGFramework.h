// The framework object that ties the windows together: the settings, the
// listed records (the store) with the selection and the print list, the
// paths a running import added, the device state, the display sensitivity,
// the busy frame, the registry of record windows and the plugin scan. The
// windows it drives are reached through IFrameWindow and IRecordWindow.
#pragma once

#include "app/ECGOptions.h"
#include "app/FrameWindows.h"
#include "device/DeviceInfo.h"
#include "device/DeviceLink.h"
#include "platform/UserPrompts.h"
#include "records/RecordStore.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace app {

// A plugin module found by the scan. No module interface is defined, so
// Load reports failure for every file and none stays loaded.
class CECGPlugin {
public:
    virtual ~CECGPlugin() = default;
    int Load(const std::string& path);
};

class CECGFramework {
public:
    using RecordRef = records::RecordRef;
    using RecordList = std::vector<RecordRef>;

    CECGFramework() = default;
    // Plugins are released in the reverse order of their loading.
    ~CECGFramework();
    CECGFramework(const CECGFramework&) = delete;
    CECGFramework& operator=(const CECGFramework&) = delete;

    // The main window, which the busy frame disables with the record
    // windows and which is the front window when no other is active.
    void SetMainWindow(IFrameWindow* window) { m_pMainWindow = window; }
    void SetPrompts(platform::IUserPrompts* prompts) { m_pPrompts = prompts; }
    platform::IUserPrompts* GetPrompts() const { return m_pPrompts; }

    // The listed records, in the folder's order.
    records::CRecordStore& Records() { return m_store; }
    const records::CRecordStore& Records() const { return m_store; }
    // The selection in list order and the records of the running print
    // job. Element access gives an empty reference for an index out of
    // range.
    void SetSelected(RecordList records) { m_selected = std::move(records); }
    void ClearSelected() { m_selected.clear(); }
    const RecordList& Selected() const { return m_selected; }
    int GetSelectedCount() const { return static_cast<int>(m_selected.size()); }
    RecordRef GetSelected(int index) const { return At(m_selected, index); }
    void SetPrintList(RecordList records) { m_printList = std::move(records); }
    void ClearPrint() { m_printList.clear(); }
    const RecordList& PrintList() const { return m_printList; }
    int GetPrintCount() const { return static_cast<int>(m_printList.size()); }

    // Paths of the record files the running import added.
    void AppendNewPath(const std::string& path) { m_newPaths.push_back(path); }
    void ClearNewPaths() { m_newPaths.clear(); }
    // Exact, case-sensitive comparison.
    bool IsNewPath(const std::string& path) const;

    // Whether the windows are disabled for an operation right now; the
    // frame is entered and left through CBusyScope only.
    bool IsBusy() const { return m_bDisabled; }
    // While an operation runs, the window the person works in and that
    // stays in front of the others: the one in front when the operation
    // began, or the newest record window the operation opened. Null while
    // no operation runs.
    IFrameWindow* GetFrontWindow() const { return m_pFrontWindow; }
    // The frame window the person works in: the active one, else the main
    // window.
    IFrameWindow* ForegroundWindow() const;
    // Brings a window forward; inside the busy frame it is let through
    // just long enough to take the focus.
    void BringForward(IFrameWindow& window);

    // Asks, then deletes the selected records' files; 1 when the user
    // confirmed, 0 otherwise. The caller refreshes the list.
    int DeleteSelectedRecords();
    // Deletes one record's file (the caller has asked); the delete routine's
    // code, with its message shown for a failure.
    int DeleteRecord(const std::string& path);

    // The registry of open record windows, keyed by the record's file name,
    // which stays the same when the language changes.
    static std::string RecordWindowKey(const records::CECGContentsData& record);
    // A record window's title: the program's name and the record's file name.
    static std::string RecordWindowTitle(const records::CECGContentsData& record);
    // False (nothing changes) when a window with that key is registered. A
    // window registered while an operation runs was opened by it and becomes
    // the front window.
    bool RegisterWindow(IRecordWindow& window);
    // The number of windows left registered.
    int UnregisterWindow(const IRecordWindow& window);
    IRecordWindow* FindRecordWindow(const records::CECGContentsData& record) const;
    int GetRecordWindowCount() const { return static_cast<int>(m_registry.size()); }
    // Destroys every registered record window.
    void CloseAllRecordWindows();
    // The interface language changed: every record window follows.
    void ApplyLanguageToRecordWindows();

    // Scans <shareFolder>/Plugin for "*.so" files.
    void LoadPlugins(const std::string& shareFolder);
    int GetPluginCount() const { return static_cast<int>(m_plugins.size()); }

    // A print job runs: the print commands stay disabled meanwhile.
    void SetPrinting(bool printing) { m_bPrinting = printing; }
    bool IsPrinting() const { return m_bPrinting; }

    // The link every device operation of the windows is given: the link
    // settings start-up took from the settings file (until then the
    // defaults, which look for the device of kDefaultDeviceIdPattern) and
    // the program's one communication log.
    device::DeviceLink GetDeviceLink() { return {m_linkConfig, m_commLog}; }
    const device::DeviceLinkConfig& GetDeviceLinkConfig() const { return m_linkConfig; }
    void SetDeviceLinkConfig(device::DeviceLinkConfig config) { m_linkConfig = std::move(config); }

    CECGOptions& GetOptions() { return m_options; }
    const CECGOptions& GetOptions() const { return m_options; }
    device::DeviceState& GetDeviceState() { return m_deviceState; }
    // 0 = 20 mm/mV, 1 = 10 mm/mV, 2 = 5 mm/mV.
    int GetSensitivity() const { return m_nSensitivity; }
    void SetSensitivity(int index) { m_nSensitivity = index; }

private:
    friend class CBusyScope;
    // False (nothing changes) when the windows are busy already.
    bool EnterBusy();
    void LeaveBusy();
    void EnableWindows(bool enable);

    static device::DeviceLinkConfig DefaultLinkConfig() {
        device::DeviceLinkConfig config;
        config.idPatterns = {kDefaultDeviceIdPattern};
        return config;
    }
    static RecordRef At(const RecordList& list, int index);
    void ShowDeleteFailure(int code, int count);

    IFrameWindow* m_pFrontWindow = nullptr;
    bool m_bDisabled = false;
    bool m_bPrinting = false;
    CECGOptions m_options;
    records::CRecordStore m_store;
    RecordList m_printList;
    RecordList m_selected;
    std::vector<std::unique_ptr<CECGPlugin>> m_plugins;
    std::vector<std::string> m_newPaths;
    // Registration order, which the broadcasts to the windows follow.
    std::vector<IRecordWindow*> m_registry;
    device::DeviceState m_deviceState;
    device::DeviceLinkConfig m_linkConfig = DefaultLinkConfig();
    device::CommLog m_commLog;
    int m_nSensitivity = 1;
    IFrameWindow* m_pMainWindow = nullptr;
    platform::IUserPrompts* m_pPrompts = nullptr;
};

} // namespace app
