/*
 * Keeps the list of interface languages found as files, the chosen one with its parsed file, code
 * page and font, and the menu items that pick among them, and answers text lookups from the chosen
 * file ahead of the built-in resource texts. StartLanguages sets up the order the rest depends on:
 * InitLanguages sets the command range and limit, ScanLanguageFolder fills the list sorted by
 * display name and rebuilds the menu once, SelectInitialLanguage picks an entry, and the object
 * then becomes the platform's text source. Lookups read through CurrentValue under a shared lock,
 * while changes to the list, selection or menu take the exclusive lock.
 */
#include "app/Language.h"

#include "platform/AppLog.h"
#include "platform/Files.h"
#include "platform/KnownFolders.h"
#include "platform/Profile.h"
#include "platform/ShareFolder.h"
#include "platform/TextFormat.h"
#include "platform/Utf8Text.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <mutex>

namespace app {

namespace {

// The limits of the fixed buffers language files were written for.
constexpr std::size_t kDisplayNameCharacters = 63;
// Language ids are cut to this many characters before parsing, so digits past the ninth character
// are ignored.
constexpr std::size_t kLanguageIdCharacters = 9;
constexpr std::size_t kFontFaceCharacters = 31;

// Used by MenuPrompt when the prompt resource of the first language command is empty; %s receives
// the entry's display name.
constexpr std::string_view kDefaultLanguagePrompt = "Changes interface language to %s";

using platform::CharacterCount;
using platform::EqualsNoCase;
using platform::LessNoCase;

// A language file the program passes over, and why: in the application log
// for whoever wonders where a language went.
void LogUnusable(const std::string& path, std::string_view why) {
    // Nothing else is reported: a file passed over only leaves this log line.
    platform::LogAppEvent(platform::AppEvent::Language, path + ": " + std::string(why));
}

// At most `count` characters of a text from a language file.
std::string FirstCharacters(std::string_view text, std::size_t count) {
    // Cuts by characters rather than bytes, so a multi-byte UTF-8 character is never split.
    return std::string(platform::CutToCharacters(text, count));
}

// Builds the key names the language file uses, e.g. IdKey("ID", 57) gives "ID57" and IdKey("DLG_",
// 3) gives "DLG_3".
std::string IdKey(std::string_view prefix, unsigned id) {
    return std::string(prefix) + std::to_string(id);
}

// Keeps the part before the first line feed, e.g. "Open\nOpens a file" gives "Open"; TooltipText
// takes the part after it instead.
std::string UpToLineFeed(std::string text) {
    const std::size_t lineFeed = text.find('\n');
    if (lineFeed != std::string::npos) {
        text.erase(lineFeed);
    }
    return text;
}

} // namespace

// Resets everything, including the command range and the limit that HasMenu and the menu full
// check use, so it must run before any scan; the menu is left empty until the next rebuild.
void CLanguages::InitLanguages(unsigned firstCommandId, unsigned maxLanguages) {
    std::unique_lock lock(m_mutex);
    m_entries.clear();
    m_nCurrent.reset();
    m_file = CLanguageFile();
    m_nFirstCommandId = firstCommandId;
    m_nMaxLanguages = maxLanguages;
    m_nCodePage = 0;
    m_font = LanguageFont();
    m_menu.clear();
}

// Returns how many files were added, not how many matched; 0 also when the folder cannot be made
// absolute or listed.
int CLanguages::ScanLanguageFolder(const std::string& folder, std::string_view pattern,
                                   std::string_view product) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    if (error) {
        return 0;
    }
    std::vector<std::string> paths;
    // Stepping with an error code: a folder that fails half-way ends the
    // listing instead of throwing.
    for (std::filesystem::directory_iterator item(absolute, error), end; !error && item != end;
         item.increment(error)) {
        const std::string name = item->path().filename().string();
        std::error_code statError;
        // A name must have exactly as many characters as the pattern and match it without regard
        // to case; folders are skipped, and a failed status check counts as not a folder.
        if (item->is_directory(statError) || CharacterCount(name) != CharacterCount(pattern) ||
            ::fnmatch(std::string(pattern).c_str(), name.c_str(), FNM_CASEFOLD) != 0) {
            continue;
        }
        paths.push_back(item->path().string());
    }
    // The folder's own order is arbitrary; a fixed order decides which of
    // two files with the same language id is the one taken.
    std::sort(paths.begin(), paths.end());

    int count = 0;
    for (const std::string& path : paths) {
        // Once the menu has reached its limit, the remaining files are not even read.
        if (HasMenu() && m_entries.size() >= m_nMaxLanguages) {
            break;
        }
        // With a product given, the whole file is read as Windows-1252 just to compare
        // "Info"/"Product" without case; an empty product skips this check.
        if (!product.empty()) {
            const std::optional<CLanguageFile> file = CLanguageFile::Read(path, 1252);
            if (!file) {
                LogUnusable(path, "cannot be read");
                continue;
            }
            if (const std::string made = file->Value("Info", "Product");
                !EqualsNoCase(made, product)) {
                LogUnusable(path, "made for the product \"" + made + "\"");
                continue;
            }
        }
        const std::optional<std::string> idText = CLanguageFile::ReadLanguageIdText(path);
        // An empty id is rejected here, while AddLanguageFile only rejects an unreadable file.
        if (!idText || idText->empty()) {
            LogUnusable(path, "no language id can be read from it");
            continue;
        }
        // Only ids the program has language information for are listed, so each added entry has a
        // known code page and native name.
        if (!FindLanguageInfo(
                ParseLanguageIdText(FirstCharacters(*idText, kLanguageIdCharacters)))) {
            LogUnusable(path, "its language id \"" +
                                  FirstCharacters(*idText, kLanguageIdCharacters) +
                                  "\" is not one the program knows");
            continue;
        }
        // Adding without a menu rebuild, so the menu is rebuilt once after the loop rather than
        // once per file.
        if (AddLanguageFile(path, false) != nullptr) {
            ++count;
        }
    }
    // RebuildMenu writes m_menu and reads the list, so it runs under the exclusive lock.
    std::unique_lock lock(m_mutex);
    RebuildMenu();
    return count;
}

// Reads the id first as Windows-1252, then rereads the file in the language's own code page,
// falling back to Windows-1252 for an unknown id. The returned pointer points into the list and is
// valid only until the list changes again.
const LanguageEntry* CLanguages::AddLanguageFile(const std::string& path, bool rebuildMenu) {
    const std::optional<std::string> idText = CLanguageFile::ReadLanguageIdText(path);
    if (!idText) {
        LogUnusable(path, "no language id can be read from it");
        return nullptr;
    }
    const LanguageId id = ParseLanguageIdText(FirstCharacters(*idText, kLanguageIdCharacters));
    const std::optional<LanguageInfo> info = FindLanguageInfo(id);
    const std::optional<CLanguageFile> file =
        CLanguageFile::Read(path, info ? info->ansiCodePage : 1252);
    if (!file) {
        LogUnusable(path, "cannot be read");
        return nullptr;
    }

    std::unique_lock lock(m_mutex);
    const auto listed = std::find_if(m_entries.begin(), m_entries.end(),
                                     [&](const LanguageEntry& e) { return e.id == id; });
    // The first file of an id wins; during a scan that is the first in sorted path order.
    if (listed != m_entries.end()) {
        LogUnusable(path, "language " + std::to_string(id) + " comes from " + listed->path);
        return nullptr;
    }
    if (HasMenu() && m_entries.size() >= m_nMaxLanguages) {
        LogUnusable(path, "the language menu is full");
        return nullptr;
    }
    LanguageEntry entry;
    entry.id = id;
    entry.displayName = FirstCharacters(file->Value("Info", "Language"), kDisplayNameCharacters);
    entry.nativeName = info ? std::string(info->nativeName) : std::string();
    entry.path = path;
    // Inserts before the first entry whose display name is not less without case, so the list
    // stays sorted and a new name goes ahead of equal names.
    const auto position =
        std::find_if(m_entries.begin(), m_entries.end(), [&](const LanguageEntry& e) {
            return !LessNoCase(e.displayName, entry.displayName);
        });
    const std::size_t index = static_cast<std::size_t>(position - m_entries.begin());
    // The current entry keeps pointing at the same language.
    if (m_nCurrent && *m_nCurrent >= index) {
        ++*m_nCurrent;
    }
    m_entries.insert(position, std::move(entry));
    if (rebuildMenu) {
        RebuildMenu();
    }
    return &m_entries[index];
}

void CLanguages::SelectInitialLanguage(LanguageId defaultLanguageId, bool useStoredChoice) {
    SelectInitialLanguage(defaultLanguageId, useStoredChoice, UserDefaultLanguageId());
}

// Order of preference: the stored choice, then an entry with exactly the user's id, then the first
// entry sharing the user's primary language, then the default id. If even the default is not
// listed, SelectLanguageId passes nullptr and the built-in texts are shown.
void CLanguages::SelectInitialLanguage(LanguageId defaultLanguageId, bool useStoredChoice,
                                       LanguageId userLanguageId) {
    const auto withId = [&](LanguageId id) {
        return std::find_if(m_entries.begin(), m_entries.end(),
                            [&](const LanguageEntry& e) { return e.id == id; });
    };
    if (useStoredChoice) {
        const int stored =
            platform::GetProfileInt(ApplicationProfilePath(), "Settings", "CurrentLanguage", 0);
        // 0 is the profile's value when nothing is stored; values outside 1..0xFFFF cannot be a
        // 16-bit language id and are ignored.
        if (stored > 0 && stored <= 0xFFFF) {
            const auto found = withId(static_cast<LanguageId>(stored));
            if (found != m_entries.end()) {
                SelectLanguage(&*found);
                return;
            }
        }
    }
    // A user id of 0 skips both user-language steps.
    if (userLanguageId != 0) {
        auto found = withId(userLanguageId);
        if (found == m_entries.end()) {
            found = std::find_if(m_entries.begin(), m_entries.end(), [&](const LanguageEntry& e) {
                return PrimaryLanguage(e.id) == PrimaryLanguage(userLanguageId);
            });
        }
        if (found != m_entries.end()) {
            SelectLanguage(&*found);
            return;
        }
    }
    SelectLanguageId(defaultLanguageId);
}

// nullptr, or a pointer that is not into the list, selects no language: no current entry, an empty
// file, code page 0 and the default font, so every lookup falls back to the built-in texts. The
// file is read before locking, and the new state is swapped in under the lock in one step.
void CLanguages::SelectLanguage(const LanguageEntry* entry) {
    std::optional<std::size_t> index;
    CLanguageFile file;
    platform::CodePage codePage = 0;
    LanguageFont font;
    if (entry != nullptr && entry >= m_entries.data() &&
        entry < m_entries.data() + m_entries.size()) {
        index = static_cast<std::size_t>(entry - m_entries.data());
        const std::optional<LanguageInfo> info = FindLanguageInfo(entry->id);
        codePage = info ? info->ansiCodePage : 0;
        // A file that has gone since the scan leaves the resource texts.
        std::optional<CLanguageFile> read = CLanguageFile::Read(entry->path, codePage);
        if (!read)
            LogUnusable(entry->path, "cannot be read any more; the built-in texts are shown");
        file = std::move(read).value_or(CLanguageFile());
        font.face = FirstCharacters(file.Value("Font", "Name"), kFontFaceCharacters);
        // A size is only taken together with a face; without a face the size is 0 whatever the
        // file says.
        font.pointSize =
            font.face.empty() ? 0 : platform::ParseProfileInt(file.Value("Font", "Size"));
    }
    std::unique_lock lock(m_mutex);
    m_nCurrent = index;
    m_file = std::move(file);
    m_nCodePage = codePage;
    m_font = std::move(font);
    // The selection changes only the check marks; the menu's items and order stay as they are.
    UpdateMenuChecks();
}

void CLanguages::SelectLanguageId(LanguageId id) {
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&](const LanguageEntry& e) { return e.id == id; });
    SelectLanguage(found == m_entries.end() ? nullptr : &*found);
}

// Points into the list, so it is valid only until the list changes.
const LanguageEntry* CLanguages::Current() const {
    return m_nCurrent ? &m_entries[*m_nCurrent] : nullptr;
}

bool CLanguages::IsRightToLeft() const {
    const LanguageEntry* current = Current();
    return current != nullptr && IsRightToLeftLanguage(current->id);
}

// The translation replaces the resource text only when the resource id exists and the file has a
// non-empty value; false means no resource or an empty result.
bool CLanguages::LoadText(unsigned id, std::string& text) const {
    std::optional<std::string> resource = platform::ResourceText(id);
    if (!resource) {
        return false;
    }
    text = CurrentValue("STRINGTABLE", IdKey("ID", id)).value_or(std::move(*resource));
    return !text.empty();
}

// nullopt both when the id has no resource text and when the chosen file has no translation, so
// callers keep their built-in text.
std::optional<std::string> CLanguages::Text(unsigned id) const {
    if (!platform::ResourceText(id)) {
        return std::nullopt;
    }
    return CurrentValue("STRINGTABLE", IdKey("ID", id));
}

// Looks first in the dialog's own section, e.g. "DLG_3", then in "DLG_COMMON_ID" for controls
// shared by dialogs.
std::optional<std::string> CLanguages::DialogControlText(unsigned dialogId,
                                                         unsigned controlId) const {
    const std::string key = IdKey("ID", controlId);
    if (std::optional<std::string> own = CurrentValue(IdKey("DLG_", dialogId), key)) {
        return own;
    }
    return CurrentValue("DLG_COMMON_ID", key);
}

std::optional<std::string> CLanguages::DialogCaption(unsigned dialogId) const {
    return CurrentValue(IdKey("DLG_", dialogId), "CAPTION");
}

std::optional<std::string> CLanguages::MenuItemText(unsigned commandId) const {
    return CurrentValue("MENU", IdKey("ID", commandId));
}

std::optional<std::string> CLanguages::MenuPopupText(unsigned commandId) const {
    // Popup menus are keyed "PID" plus the command id, ordinary items "ID" plus the command id.
    return CurrentValue("MENU", IdKey("PID", commandId));
}

std::string CLanguages::MenuPrompt(unsigned commandId) const {
    std::optional<std::string> argument;
    unsigned textId = commandId;
    // Every language command shares the prompt text of the first language command, filled with
    // that entry's display name; e.g. the first command id plus 2 shows the prompt with the
    // display name of the entry at index 2.
    if (IsLanguageCommand(commandId)) {
        std::shared_lock lock(m_mutex);
        const LanguageEntry& entry = m_entries[commandId - m_nFirstCommandId];
        argument = entry.displayName;
        textId = m_nFirstCommandId;
    }
    std::string text;
    LoadText(textId, text);
    text = UpToLineFeed(std::move(text));
    if (!argument) {
        return text;
    }
    return platform::FormatText(text.empty() ? kDefaultLanguagePrompt : std::string_view(text),
                                {std::string_view(*argument)});
}

std::optional<std::string> CLanguages::TooltipText(unsigned id) const {
    // Id 0 has no tooltip and gives an empty text instead of nullopt.
    if (id == 0) {
        return std::string();
    }
    std::string text;
    if (!LoadText(id, text)) {
        return std::nullopt;
    }
    // The tooltip is the part after the first line feed; a text without a line feed has an empty
    // tooltip.
    const std::size_t lineFeed = text.find('\n');
    // The request's buffer holds 80 characters with the terminator.
    return lineFeed == std::string::npos ? std::string()
                                         : FirstCharacters(text.substr(lineFeed + 1), 79);
}

bool CLanguages::IsLanguageCommand(unsigned commandId) const {
    std::shared_lock lock(m_mutex);
    // The first comparison keeps the unsigned subtraction from wrapping for ids below the range.
    return HasMenu() && commandId >= m_nFirstCommandId &&
           commandId - m_nFirstCommandId < m_entries.size();
}

// On success the chosen id is also written to the same "Settings"/"CurrentLanguage" value that
// SelectInitialLanguage reads at the next start.
bool CLanguages::OnLanguageCommand(unsigned commandId, bool storeChoice) {
    if (!IsLanguageCommand(commandId)) {
        return false;
    }
    const LanguageEntry& entry = m_entries[commandId - m_nFirstCommandId];
    SelectLanguage(&entry);
    if (storeChoice) {
        const std::string path = ApplicationProfilePath();
        // The settings folder may not exist yet on a first run, so it is created before writing.
        platform::CreateFolderTree(platform::ParentFolder(path));
        platform::WriteProfileString(path, "Settings", "CurrentLanguage", std::to_string(entry.id));
    }
    return true;
}

// Unlike InitLanguages it keeps the command range and limit; the rebuild empties the menu because
// the list is now empty.
void CLanguages::FreeLanguages() {
    std::unique_lock lock(m_mutex);
    m_entries.clear();
    m_nCurrent.reset();
    m_file = CLanguageFile();
    m_nCodePage = 0;
    m_font = LanguageFont();
    RebuildMenu();
}

std::string CLanguages::ApplicationProfilePath() {
    return platform::JoinPath(platform::JoinPath(platform::ConfigFolder(), "Torvane"),
                              "Rhythmora.conf");
}

// Callers must hold the exclusive lock. Command ids follow list positions: with first id F and
// three entries the items are F, F+1 and F+2, so any insertion renumbers the later items.
void CLanguages::RebuildMenu() {
    m_menu.clear();
    if (!HasMenu()) {
        return;
    }
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const LanguageEntry& entry = m_entries[i];
        m_menu.push_back(
            {m_nFirstCommandId + static_cast<unsigned>(i), entry.displayName, m_nCurrent == i});
    }
}

// Callers must hold the exclusive lock; it relies on m_menu matching the list index for index.
void CLanguages::UpdateMenuChecks() {
    for (std::size_t i = 0; i < m_menu.size(); ++i) {
        m_menu[i].checked = m_nCurrent == i;
    }
}

std::optional<std::string> CLanguages::CurrentValue(std::string_view section,
                                                    std::string_view key) const {
    std::shared_lock lock(m_mutex);
    // Without a chosen language every lookup is nullopt, so the resource texts show.
    if (!m_nCurrent) {
        return std::nullopt;
    }
    const std::string value = m_file.Value(section, key);
    // An empty value counts as missing, so a blank translation never hides the built-in text.
    if (value.empty()) {
        return std::nullopt;
    }
    return DecodeEscapes(value);
}

// Keeps the accelerator part after the tab from the current text when the replacement has none,
// e.g. "Open\tCtrl+O" with "&Ouvrir" gives "&Ouvrir\tCtrl+O"; an empty replacement keeps the
// current text.
std::string MenuItemTextWithAccelerator(std::string_view current, std::string_view replacement) {
    if (replacement.empty()) {
        return std::string(current);
    }
    std::string text(replacement);
    const std::size_t tab = current.find('\t');
    if (tab != std::string_view::npos && text.find('\t') == std::string::npos) {
        text += current.substr(tab);
    }
    return text;
}

CLanguages& Languages() {
    // A function-local static, built on first use with the language's guaranteed one-time
    // initialisation.
    static CLanguages languages;
    return languages;
}

void StartLanguages() {
    StartLanguages(platform::ShareFolder());
}

void StartLanguages(const std::string& shareFolder) {
    CLanguages& languages = Languages();
    languages.InitLanguages(CLanguages::kFirstCommandId, CLanguages::kMaxLanguages);
    // The file list is taken from the "Language" subfolder of the share folder; an empty product
    // skips the product check.
    languages.ScanLanguageFolder(platform::JoinPath(shareFolder, "Language"),
                                 CLanguages::kFilePattern, "");
    languages.SelectInitialLanguage(CLanguages::kDefaultLanguageId, true);
    platform::SetTextSource(&languages);
}

void ReleaseLanguages() {
    // Unregistering comes first so that no text lookup reaches the list while it is being freed.
    platform::SetTextSource(nullptr);
    Languages().FreeLanguages();
}

} // namespace app
