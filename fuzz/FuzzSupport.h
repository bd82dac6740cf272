// What the fuzz targets share: a check that stops the run with a message
// (libFuzzer then keeps the input as a finding), byte views of the input, a
// scratch folder in memory and the fixed local time the program runs in.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <time.h>
#include <utility>

namespace fuzz {

// A property the code must keep for every input; a broken one is a finding
// just as a crash is.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);     \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

inline std::span<const std::uint8_t> Bytes(const std::uint8_t* data, std::size_t size) {
    return {data, size};
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// An input made of fields: the part before the first `mark` and the rest
// (all of it and nothing when there is no mark).
inline std::pair<std::string_view, std::string_view> SplitAt(std::string_view text, char mark) {
    const std::size_t at = text.find(mark);
    if (at == std::string_view::npos)
        return {text, {}};
    return {text.substr(0, at), text.substr(at + 1)};
}

// The program fixes its time zone at start; so does every target, so that
// a finding replays the same anywhere.
inline void UseProgramTimeZone() {
    ::setenv("TZ", "JST-9", 1);
    ::tzset();
}

// A folder for the run below $TMPDIR, else in memory where the machine has
// /dev/shm: the targets that need files make and remove thousands of them.
// A finding ends the process without clean-up; scripts/fuzz.sh points
// TMPDIR at a folder it removes afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        const char* tmpdir = std::getenv("TMPDIR");
        const std::filesystem::path base =
            tmpdir != nullptr && *tmpdir != '\0'  ? std::filesystem::path(tmpdir)
            : std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                  : std::filesystem::path("/tmp");
        std::string pattern = (base / "rhythmora-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        m_path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return m_path; }
    // Empties the folder for the next input.
    void Clear() const {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(m_path, ignored))
            std::filesystem::remove_all(entry.path(), ignored);
    }

private:
    std::string m_path;
};

} // namespace fuzz
