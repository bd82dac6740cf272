/*
 * Holds the program's shared state and coordinates its windows. The busy frame is entered and left
 * through CBusyScope. It disables the main window and every registered record window and records
 * which window stays in front; a record window registered meanwhile becomes that front window. The
 * registry keeps window pointers in registration order, one per key. Deleting asks through the
 * prompts object, stops at the first file that fails and shows one message for it.
 */
#include "app/ECGFramework.h"

#include "platform/CommonTexts.h"
#include "platform/Files.h"
#include "platform/ResourceText.h"
#include "platform/TextFormat.h"
#include "records/ECGContentsData.h"
#include "records/RecordFileOps.h"

#include <dirent.h>

#include <algorithm>

namespace app {

namespace {

constexpr unsigned kTextDeleteQuestion = 51001;    // d: the selected records
constexpr unsigned kTextDeleteQuestionOne = 62480; // the same for one record
constexpr unsigned kTextDataNotFound = 51012;      // "Data not find"
constexpr unsigned kTextDeleteError = 51016;       // "Delete Error"
constexpr unsigned kTextProgramName = 62080;
constexpr unsigned kTextWindowTitle = 62458; // "%s: %s": program, file name

// The size test comes first so the subtraction can't wrap; "a.so" matches but "a.SO" does not.
bool EndsWith(const std::string& text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

int CECGPlugin::Load(const std::string&) {
    return 0;
}

CECGFramework::~CECGFramework() {
    while (!m_plugins.empty())
        m_plugins.pop_back();
}

// An index outside the list, such as -1 or 3 in a list of three, gives an empty reference.
CECGFramework::RecordRef CECGFramework::At(const RecordList& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size()))
        return nullptr;
    return list[static_cast<std::size_t>(index)];
}

bool CECGFramework::IsNewPath(const std::string& path) const {
    return std::find(m_newPaths.begin(), m_newPaths.end(), path) != m_newPaths.end();
}

// The first record window in registration order that reports itself active wins; with none, the
// main window, which is null until SetMainWindow.
IFrameWindow* CECGFramework::ForegroundWindow() const {
    for (IRecordWindow* window : m_registry) {
        if (window->IsActiveFrame())
            return window;
    }
    return m_pMainWindow;
}

bool CECGFramework::EnterBusy() {
    // A second entry is refused, so the frame never nests and only the scope that entered it
    // leaves it.
    if (m_bDisabled)
        return false;
    // Set before the windows hear of it, so a window that tries to enter
    // from its own handler is refused.
    m_bDisabled = true;
    m_pFrontWindow = ForegroundWindow();
    EnableWindows(false);
    return true;
}

void CECGFramework::LeaveBusy() {
    // Flag and front window are cleared before enabling, so handlers run by re-enabling already
    // see the frame left.
    m_bDisabled = false;
    m_pFrontWindow = nullptr;
    EnableWindows(true);
}

void CECGFramework::EnableWindows(bool enable) {
    if (m_pMainWindow != nullptr)
        m_pMainWindow->EnableForBusy(enable);
    // A copy: a window may close itself when enabled again.
    for (IRecordWindow* window : std::vector(m_registry))
        window->EnableForBusy(enable);
}

void CECGFramework::BringForward(IFrameWindow& window) {
    if (!m_bDisabled) {
        window.BringForward();
        return;
    }
    // A window stays disabled while it takes the focus unless it is enabled around the call;
    // afterwards it is disabled again so the frame stays whole.
    window.EnableForBusy(true);
    window.BringForward();
    window.EnableForBusy(false);
}

void CECGFramework::ShowDeleteFailure(int code, int count) {
    if (!m_pPrompts)
        return;
    // The not-writable code gets the delete-error text with an exclamation icon; any other code
    // gets the data-not-found text with a hand icon.
    const bool refused = code == records::kRecordFileNotWritable;
    const std::string format = platform::LoadText(refused ? kTextDeleteError : kTextDataNotFound);
    m_pPrompts->ShowMessage(platform::FormatText(format, {count}),
                            refused ? platform::MessageIcon::Exclamation
                                    : platform::MessageIcon::Hand);
}

int CECGFramework::DeleteSelectedRecords() {
    const int count = GetSelectedCount();
    if (count == 0)
        return 0;
    // The one-record or several-records question is chosen by the count and then formatted with
    // it.
    const std::string question = platform::FormatText(
        platform::LoadCountText(count, kTextDeleteQuestionOne, kTextDeleteQuestion), {count});
    if (!m_pPrompts || m_pPrompts->Ask(platform::LoadText(platform::kTextDeleteHeading), question,
                                       platform::PromptForm::YesNo) != platform::kIdOk)
        return 0;
    // The first failure stops the loop and is reported once with the whole count; later records
    // are not tried.
    for (const RecordRef& record : m_selected) {
        const int code = records::DeleteRecordFile(record->GetPath(), true);
        if (code != records::kRecordFileDone) {
            ShowDeleteFailure(code, count);
            break;
        }
    }
    // The selection is cleared and 1 is returned even after a failure, so 1 means confirmed, not
    // all deleted.
    m_selected.clear();
    return 1;
}

int CECGFramework::DeleteRecord(const std::string& path) {
    const int code = records::DeleteRecordFile(path, true);
    if (code != records::kRecordFileDone)
        ShowDeleteFailure(code, 1);
    return code;
}

void CECGFramework::LoadPlugins(const std::string& shareFolder) {
    const std::string folder = platform::JoinPath(shareFolder, "Plugin");
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), &::closedir);
    if (!dir)
        return;
    std::vector<std::string> files;
    // "." and ".." fail the suffix test; a directory named "x.so" fails the directory test.
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string path = platform::JoinPath(folder, entry->d_name);
        if (EndsWith(entry->d_name, ".so") && !platform::IsDirectory(path))
            files.push_back(path);
    }
    for (const std::string& path : files) {
        auto plugin = std::make_unique<CECGPlugin>();
        // Only a module whose Load returns 1 is kept; the others are destroyed at the end of each
        // iteration.
        if (plugin->Load(path) == 1)
            m_plugins.push_back(std::move(plugin));
    }
}

std::string CECGFramework::RecordWindowKey(const records::CECGContentsData& record) {
    return record.GetFileName();
}

std::string CECGFramework::RecordWindowTitle(const records::CECGContentsData& record) {
    return platform::FormatText(
        platform::LoadText(kTextWindowTitle),
        {platform::LoadText(kTextProgramName), std::string_view(record.GetFileName())});
}

bool CECGFramework::RegisterWindow(IRecordWindow& window) {
    const std::string& key = window.Key();
    // A duplicate key is refused, so each key has at most one registered window.
    if (std::any_of(m_registry.begin(), m_registry.end(),
                    [&key](const IRecordWindow* held) { return held->Key() == key; }))
        return false;
    m_registry.push_back(&window);
    if (m_bDisabled)
        m_pFrontWindow = &window;
    return true;
}

int CECGFramework::UnregisterWindow(const IRecordWindow& window) {
    // Removes every entry for the window, none if it is absent, and drops it as front window so
    // GetFrontWindow stops naming it.
    std::erase(m_registry, &window);
    if (m_pFrontWindow == &window)
        m_pFrontWindow = nullptr;
    return GetRecordWindowCount();
}

IRecordWindow* CECGFramework::FindRecordWindow(const records::CECGContentsData& record) const {
    const std::string key = RecordWindowKey(record);
    const auto found =
        std::find_if(m_registry.begin(), m_registry.end(),
                     [&key](const IRecordWindow* window) { return window->Key() == key; });
    return found == m_registry.end() ? nullptr : *found;
}

void CECGFramework::CloseAllRecordWindows() {
    while (!m_registry.empty()) {
        // The window is popped before Destroy, so a window that unregisters itself while being
        // destroyed finds nothing to erase. Windows close in reverse registration order.
        IRecordWindow* window = m_registry.back();
        m_registry.pop_back();
        window->Destroy();
    }
}

void CECGFramework::ApplyLanguageToRecordWindows() {
    for (IRecordWindow* window : std::vector(m_registry))
        window->ApplyLanguage();
}

} // namespace app
