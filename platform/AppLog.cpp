/*
 * Writes the program's event log. Write builds a line of local time stamp, event name and text,
 * with the text cut and its control characters blanked. Under the log's own mutex it then reopens
 * the file when its name now leads to another file, rotates it when the line would pass the size
 * bound, and appends. Rotation closes the descriptor and shifts the numbered generations up by
 * renames, so the next OpenFile creates a fresh file. LogAppEvent reaches a log only through the
 * pointer that installations swap under a global mutex, and it holds that mutex through the write.
 */
#include "platform/AppLog.h"

#include "platform/Files.h"
#include "platform/KnownFolders.h"
#include "platform/Utf8Text.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace platform {

namespace {

constexpr std::size_t kMaxTextBytes = 4096;

// The name in a line's second column; the return after the switch names a value outside the listed
// events too.
std::string_view EventName(AppEvent event) {
    switch (event) {
    case AppEvent::Start:
        return "start";
    case AppEvent::Record:
        return "record";
    case AppEvent::Settings:
        return "settings";
    case AppEvent::Language:
        return "language";
    case AppEvent::Import:
        return "import";
    case AppEvent::Export:
        return "export";
    case AppEvent::Print:
        return "print";
    }
    return "event";
}

// The installed log. Writers hold the lock while they write, so a scope
// that ends waits for a line in progress before its log may go.
std::mutex g_installMutex;
CAppLog* g_pInstalled = nullptr;

// The log's own calls are plain system calls, not FileCalls: failures that
// tests inject into saves must not reach it.
bool MakeFolders(const std::string& folder) {
    // An empty folder, the parent of a relative path without '/', ends the recursion. Each missing
    // level is made after its parent with mode 0700, and EEXIST counts a folder made meanwhile by
    // another process as success.
    if (folder.empty() || IsDirectory(folder))
        return true;
    if (!MakeFolders(ParentFolder(folder)))
        return false;
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

} // namespace

std::string ErrorText(int error) {
    // For an errno with no symbolic name, the number goes in the parentheses instead.
    const char* name = ::strerrorname_np(error);
    return std::generic_category().message(error) + " (" +
           (name != nullptr ? std::string(name) : std::to_string(error)) + ")";
}

std::string LogTimeStamp(std::chrono::system_clock::time_point now) {
    const auto sinceEpoch = now.time_since_epoch();
    // Rounding down keeps the milliseconds within 0..999 for times before the epoch: -0.5 s
    // becomes second -1 plus 500 ms.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch - seconds).count();
    const time_t t = static_cast<time_t>(seconds.count());
    struct tm local {};
    // A time that localtime_r cannot convert prints from a zeroed tm, as 1900-01-00 00:00:00
    // followed by the milliseconds.
    if (localtime_r(&t, &local) == nullptr) {
        local = {};
    }
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(millis));
    return text;
}

void ShiftGenerations(const std::function<std::string(int)>& pathOf, int last) {
    // Renames run from the highest number down, so each name is vacated before the next rename
    // fills it. With last 3, .2 replaces .3, .1 moves to .2 and the file itself to .1. A missing
    // generation only makes its own rename fail, which is ignored.
    for (int k = last; k >= 1; --k)
        ::rename(pathOf(k - 1).c_str(), pathOf(k).c_str());
}

std::string AppLogPath() {
    return JoinPath(JoinPath(StateFolder(), kProgramFolderName), "rhythmora.log");
}

CAppLog::CAppLog(std::string path, AppLogBounds bounds, Clock clock)
    : m_strPath(std::move(path)), m_bounds(bounds), m_clock(std::move(clock)) {}

bool CAppLog::OpenFile() {
    // Another copy of the program may have rotated the file meanwhile; the
    // lines then go to the new one.
    struct stat held {};
    struct stat named {};
    // The held descriptor is reused only while the path still names the same inode on the same
    // device.
    if (m_file.IsValid() && ::fstat(m_file.Get(), &held) == 0 &&
        ::stat(m_strPath.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
        held.st_dev == named.st_dev)
        return true;
    m_file.Reset();
    if (!MakeFolders(ParentFolder(m_strPath)))
        return false;
    m_file = CUniqueFd(
        ::open(m_strPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600));
    return m_file.IsValid();
}

void CAppLog::Rotate() {
    m_file.Reset();
    ShiftGenerations(
        [this](int k) { return k == 0 ? m_strPath : m_strPath + "." + std::to_string(k); },
        m_bounds.keptFiles);
    // With keptFiles 0 no rename happens, so the file is removed here and the next OpenFile starts
    // a new one.
    if (m_bounds.keptFiles < 1)
        ::unlink(m_strPath.c_str());
}

void CAppLog::Write(AppEvent event, std::string_view text) {
    std::string line = LogTimeStamp(m_clock());
    line += '\t';
    line += EventName(event);
    line += '\t';
    const std::size_t start = line.size();
    line += CutToBytes(text, kMaxTextBytes);
    // Only the text is scanned, from just after the second tab, so the separators stay; bytes of
    // 0x80 and up pass untouched.
    for (std::size_t i = start; i < line.size(); ++i)
        if (static_cast<unsigned char>(line[i]) < 0x20 || line[i] == '\x7F')
            line[i] = ' ';
    line += '\n';

    // The line is built before the lock is taken, so formatting does not hold up other writers.
    const std::lock_guard lock(m_mutex);
    if (!OpenFile())
        return;
    struct stat st {};
    // An empty file takes any line, however long. With maxBytes 262144 and a file of 262100 bytes,
    // a 60-byte line gives 262160, which is over the bound, so the file rotates first.
    if (::fstat(m_file.Get(), &st) == 0 && st.st_size > 0 &&
        static_cast<std::uint64_t>(st.st_size) + line.size() > m_bounds.maxBytes) {
        Rotate();
        if (!OpenFile())
            return;
    }
    // The write's result is ignored, so a failing disk loses the line.
    WriteAllToFd(m_file.Get(), line);
}

CAppLogInstallation::CAppLogInstallation(CAppLog& log) {
    const std::lock_guard lock(g_installMutex);
    // The saved pointer is what the destructor restores, so nested installations must end in
    // reverse order, as scopes do.
    m_pPrevious = std::exchange(g_pInstalled, &log);
}

CAppLogInstallation::~CAppLogInstallation() {
    const std::lock_guard lock(g_installMutex);
    g_pInstalled = m_pPrevious;
}

void LogAppEvent(AppEvent event, std::string_view text) {
    // Holding the global lock through Write makes an ending installation wait for the line, and it
    // serializes all writes through the installed log across threads.
    const std::lock_guard lock(g_installMutex);
    if (g_pInstalled != nullptr)
        g_pInstalled->Write(event, text);
}

} // namespace platform
