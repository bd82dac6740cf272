/*
 * Finds the per-user folders of the XDG base-directory layout. Each reads its environment
 * variable, accepted only as an absolute path, and otherwise falls back below the home folder. The
 * home comes from HOME, else from the password database, else is "/". The documents folder has a
 * middle step: the XDG_DOCUMENTS_DIR assignment in user-dirs.dirs under the config folder. The
 * runtime folder is created on demand and accepted only as a directory the effective user owns
 * with group and other access removed, below XDG_RUNTIME_DIR first and then in /tmp.
 */
#include "platform/KnownFolders.h"

#include "platform/Files.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

namespace {

// A larger user-dirs.dirs is ignored as a whole, since ReadWholeFile then gives nullopt.
constexpr std::size_t kMaxUserDirsBytes = 64 * 1024;

std::string GetEnv(const char* name) {
    // An unset variable and a set but empty one both give "".
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

// XDG variables that hold relative paths are invalid and must be ignored.
std::optional<std::string> AbsoluteEnv(const char* name) {
    std::string value = GetEnv(name);
    if (value.empty() || value.front() != '/') {
        return std::nullopt;
    }
    return value;
}

std::string WithoutTrailingSlash(std::string path) {
    // The size check keeps "/" itself, so a root home stays "/" instead of becoming empty.
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    // Trimming a trailing '\r' accepts a file with CRLF line ends.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

// One assignment of user-dirs.dirs: XDG_DOCUMENTS_DIR="$HOME/Documents".
// The desktop writes the path either absolute or starting with $HOME, in
// double quotes, with '"', '\', '$' and '`' escaped by a backslash.
std::optional<std::string> ParseUserDirsValue(std::string_view value, const std::string& home) {
    if (value.empty() || value.front() != '"') {
        return std::nullopt;
    }
    std::string path;
    bool closed = false;
    for (std::size_t i = 1; i < value.size(); ++i) {
        // A backslash takes the next character literally, and a backslash as the last character is
        // kept as it is. Anything after the closing quote is ignored.
        if (value[i] == '\\' && i + 1 < value.size()) {
            path += value[++i];
        } else if (value[i] == '"') {
            closed = true;
            break;
        } else {
            path += value[i];
        }
    }
    if (!closed) {
        return std::nullopt;
    }
    constexpr std::string_view kHome = "$HOME";
    // $HOME counts only as a whole path part. "$HOME/Docs" becomes "<home>/Docs"; "$HOME" alone
    // gives the home with a trailing '/', which DocumentsFolder removes; "$HOMEX" is refused.
    if (path.starts_with(kHome)) {
        const std::string_view rest = std::string_view(path).substr(kHome.size());
        if (!rest.empty() && rest.front() != '/') {
            return std::nullopt;
        }
        return JoinPath(home, rest);
    }
    if (path.empty() || path.front() != '/') {
        return std::nullopt;
    }
    return path;
}

std::optional<std::string> DocumentsFromUserDirs() {
    const std::optional<std::string> text =
        ReadWholeFile(JoinPath(ConfigFolder(), "user-dirs.dirs"), kMaxUserDirsBytes);
    if (!text) {
        return std::nullopt;
    }
    constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=";
    const std::string home = HomeFolder();
    std::optional<std::string> found;
    std::string_view rest = *text;
    while (!rest.empty()) {
        const std::size_t newline = rest.find('\n');
        const std::string_view line = TrimBlanks(rest.substr(0, newline));
        rest = newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1);
        if (!line.starts_with(kKey)) {
            continue;
        }
        // A later assignment wins, as it does when a shell reads the file.
        if (std::optional<std::string> path = ParseUserDirsValue(line.substr(kKey.size()), home)) {
            found = std::move(path);
        }
    }
    return found;
}

std::string HomeFromPasswordDatabase() {
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it has no suggestion, and 16384 bytes is the starting size then.
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    for (;;) {
        passwd entry{};
        passwd* result = nullptr;
        const int error = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result);
        // ERANGE means the entry did not fit. The buffer doubles from 16384 up to 1 MiB, and an
        // ERANGE at that size is final and gives "".
        if (error == ERANGE && buffer.size() < 1024 * 1024) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        // A missing entry (null result with error 0) also gives "", and HomeFolder then uses "/".
        if (error != 0 || result == nullptr || result->pw_dir == nullptr) {
            return {};
        }
        return result->pw_dir;
    }
}

// The folder made (mode 0700) when missing, or "" when it cannot be made or
// is not the user's own.
std::string OwnPrivateFolder(const std::string& folder) {
    // EEXIST lets an existing folder through to the checks below, which decide whether it may be
    // used.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return {};
    }
    // Anyone may make this folder in /tmp first. Locks and device
    // announcements in a folder another user controls cannot be trusted.
    struct stat st {};
    // lstat rather than stat, so a symbolic link at the name is refused instead of followed.
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
        return {};
    }
    // A folder the user owns that has group or other bits set gets them removed, and a failing
    // chmod refuses the folder.
    if ((st.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) {
        return {};
    }
    return folder;
}

} // namespace

std::string HomeFolder() {
    std::string home = GetEnv("HOME");
    if (home.empty()) {
        home = HomeFromPasswordDatabase();
    }
    return home.empty() ? std::string("/") : WithoutTrailingSlash(std::move(home));
}

std::string ConfigFolder() {
    if (std::optional<std::string> config = AbsoluteEnv("XDG_CONFIG_HOME")) {
        return WithoutTrailingSlash(std::move(*config));
    }
    return JoinPath(HomeFolder(), ".config");
}

std::string CacheFolder() {
    if (std::optional<std::string> cache = AbsoluteEnv("XDG_CACHE_HOME")) {
        return WithoutTrailingSlash(std::move(*cache));
    }
    return JoinPath(HomeFolder(), ".cache");
}

std::string StateFolder() {
    if (std::optional<std::string> state = AbsoluteEnv("XDG_STATE_HOME")) {
        return WithoutTrailingSlash(std::move(*state));
    }
    return JoinPath(HomeFolder(), ".local/state");
}

std::string DocumentsFolder() {
    // The environment variable is checked before user-dirs.dirs, so it takes precedence over the
    // file.
    if (std::optional<std::string> documents = AbsoluteEnv("XDG_DOCUMENTS_DIR")) {
        return WithoutTrailingSlash(std::move(*documents));
    }
    if (std::optional<std::string> documents = DocumentsFromUserDirs()) {
        return WithoutTrailingSlash(std::move(*documents));
    }
    return JoinPath(HomeFolder(), "Documents");
}

std::string CommonDocumentsFolder() {
    return DocumentsFolder();
}

std::string RuntimeFolder() {
    // A runtime folder that is set but unusable (not mounted, removed) must
    // not make the locks fail: the one below /tmp serves then.
    if (const std::optional<std::string> base = AbsoluteEnv("XDG_RUNTIME_DIR")) {
        // Any failure below the set base falls through to /tmp instead of giving "".
        const std::string folder = OwnPrivateFolder(JoinPath(*base, kProgramFolderName));
        if (!folder.empty())
            return folder;
    }
    // The uid in the name keeps users apart in the shared /tmp. If another user already holds that
    // name, the owner check fails and the result is "".
    return OwnPrivateFolder("/tmp/" + std::string(kProgramFolderName) + "-" +
                            std::to_string(::getuid()));
}

} // namespace platform
