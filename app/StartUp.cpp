/*
 * Start-up helpers that run before any window: locale and time zone, the executable's folder, the
 * checks against a running sibling program or a second copy, settings loading with data folder
 * creation and stale temporary file removal, the start log line, and device-link settings taken
 * from the options. LogProgramStart reads the current language, so it gives its full text only
 * after the languages are set up.
 */
#include "app/StartUp.h"

#include "app/Language.h"
#include "platform/AppLog.h"
#include "platform/Files.h"
#include "platform/ProcessEnvironment.h"
#include "platform/Processes.h"

#include <algorithm>

namespace app {

namespace {

// Drops every trailing slash except a lone root, e.g. "/data//" gives "/data" and "/" stays "/",
// so folder comparisons ignore trailing slashes.
std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

void FixLocaleAndTimeZone() {
    platform::SetJapaneseLocale();
    platform::FixTimeZoneJst();
}

// Examples: "prog" gives ".", "/prog" gives "/", and "/opt/x/prog" gives "/opt/x".
std::string ExecutableFolder(const std::string& executablePath) {
    const std::size_t slash = executablePath.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return executablePath.substr(0, slash);
}

bool IsSiblingRunning(const std::vector<std::string>& processNames) {
    return std::find(processNames.begin(), processNames.end(), kSiblingProgram) !=
           processNames.end();
}

bool IsSiblingRunning() {
    return IsSiblingRunning(platform::RunningProcessNames());
}

std::unique_ptr<platform::CNamedLock> AcquireSingleInstance() {
    auto lock = std::make_unique<platform::CNamedLock>(kInstanceLockName);
    // The lock is returned only when acquired; otherwise it is dropped here and the caller gets
    // nullptr.
    if (!lock->TryAcquire())
        return nullptr;
    return lock;
}

void LoadSettings(CECGOptions& options) {
    LoadSettings(options, platform::ExecutablePath());
}

void LoadSettings(CECGOptions& options, const std::string& executablePath) {
    // Paths must be prepared before Load, since the data folder and settings path come from them.
    options.PreparePaths(executablePath);
    options.Load();
    const std::string folder = WithoutTrailingSlash(options.dirHdd);
    // Only the default data folder is created; a folder the user chose is left as it is even when
    // it is missing.
    if (folder == WithoutTrailingSlash(CECGOptions::DefaultDataFolder()) &&
        !platform::IsDirectory(folder))
        platform::CreateFolderTree(folder);
    // What saves killed half-way left behind; a save still running in
    // another process keeps its temporary file.
    platform::RemoveStaleTemporaryFiles(folder, ".ecg");
    platform::RemoveStaleTemporaryFiles(platform::ParentFolder(options.iniPath),
                                        platform::BaseName(options.iniPath));
}

void LogProgramStart(const CECGOptions& options, std::string_view version) {
    const LanguageEntry* language = Languages().Current();
    const std::string languageText = language != nullptr ? language->displayName + " (" +
                                                               std::to_string(language->id) + ", " +
                                                               language->path + ")"
                                                         : std::string("the built-in texts");
    platform::LogAppEvent(platform::AppEvent::Start,
                          "Rhythmora " + std::string(version) + "; language " + languageText +
                              "; data folder " + options.dirHdd + "; settings " + options.iniPath);
}

device::DeviceLinkConfig DeviceLinkConfigOf(const CECGOptions& options) {
    device::DeviceLinkConfig config;
    config.idPatterns = options.devIdList;
    config.receiveTimeoutMs = static_cast<std::uint32_t>(options.recvTimeOutMs);
    // The write time-out has no setting of its own and uses the receive time-out.
    config.writeTimeoutMs = config.receiveTimeoutMs;
    config.baudRate = static_cast<std::uint32_t>(options.baudRate);
    config.logFolder = options.logDir;
    return config;
}

} // namespace app
