// The program's own log for a person helping its user (the device link keeps
// its wire log apart): one line per event that explains what the person
// saw, such as the start, a record that would not load or a settings file
// that could not be written. The file stays below a size bound: the line
// that would pass it first moves the file to "<name>.1" (older ones shift
// up to the last kept, which is dropped) and starts a fresh file. Safe to
// use from any thread.
//
//     platform::CAppLog log(platform::AppLogPath());
//     const platform::CAppLogInstallation installed(log);
//     platform::LogAppEvent(platform::AppEvent::Settings, path + ": " + reason);
#pragma once

#include "platform/UniqueFd.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace platform {

enum class AppEvent { Start, Record, Settings, Language, Import, Export, Print };

struct AppLogBounds {
    std::uint64_t maxBytes = 256 * 1024;
    // Rotated files kept beside the current one.
    int keptFiles = 3;
};

class CAppLog {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // Nothing is created before the first line; a folder or file that
    // cannot be made loses the lines quietly (there is nowhere to tell).
    explicit CAppLog(std::string path, AppLogBounds bounds = {},
                     Clock clock = std::chrono::system_clock::now);
    CAppLog(const CAppLog&) = delete;
    CAppLog& operator=(const CAppLog&) = delete;

    // "2026-12-10 12:04:05.067<TAB>settings<TAB>text", the time local. A
    // control character of the text becomes a space, so one event is one
    // line; a text of more than 4 KiB is cut.
    void Write(AppEvent event, std::string_view text);

    const std::string& Path() const { return m_strPath; }

private:
    // The callers hold m_mutex.
    bool OpenFile();
    void Rotate();

    std::mutex m_mutex;
    std::string m_strPath;
    AppLogBounds m_bounds;
    Clock m_clock;
    CUniqueFd m_file;
};

// $XDG_STATE_HOME/rhythmora/rhythmora.log, else under ~/.local/state.
std::string AppLogPath();

// The log the events of every layer go to while it is installed: the window
// program installs one for its run. Installations nest; each ends with its
// scope, which must not outlive the log.
class CAppLogInstallation {
public:
    explicit CAppLogInstallation(CAppLog& log);
    ~CAppLogInstallation();
    CAppLogInstallation(const CAppLogInstallation&) = delete;
    CAppLogInstallation& operator=(const CAppLogInstallation&) = delete;

private:
    CAppLog* m_pPrevious;
};

// Writes to the installed log; nothing happens without one.
void LogAppEvent(AppEvent event, std::string_view text);

// An errno for a log line: "Permission denied (EACCES)".
std::string ErrorText(int error);

// The time of a log line: "2026-12-10 12:04:05.067", local time.
std::string LogTimeStamp(std::chrono::system_clock::time_point now);

// Moves each file of a numbered series one number up, from last - 1 down to
// 0, the old last one replaced.
void ShiftGenerations(const std::function<std::string(int)>& pathOf, int last);

} // namespace platform
