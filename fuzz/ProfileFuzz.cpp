// A settings file of any bytes (UTF-16 with either byte order mark, or
// lines of UTF-8 and CP932) read, written and read again: a key that can be
// written reads back as written, every other key reads as before, and the
// bytes outside the line that was set stay as they were.
//
// Input: section 1F key 1F value 1F other section 1F other key 00 file bytes
#include "FuzzSupport.h"

#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/Profile.h"
#include "platform/ProfileBytes.h"
#include "platform/ProfileText.h"
#include "platform/Utf8Text.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

using platform::TrimBlanks;

constexpr char kField = '\x1F';

// Text that can stand in a line and reads back as it is.
bool IsLineText(std::string_view s) {
    return s.find_first_of("\r\n") == std::string_view::npos && platform::IsValidUtf8(s);
}

// The names and values a write takes, as the header promises them.
bool IsWritable(std::string_view section, std::string_view key, std::string_view value) {
    section = TrimBlanks(section);
    key = TrimBlanks(key);
    return !section.empty() && IsLineText(section) && section.find(']') == std::string_view::npos &&
           !key.empty() && IsLineText(key) && key.find('=') == std::string_view::npos &&
           key.front() != ';' && key.front() != '[' && IsLineText(value);
}

bool SameName(std::string_view a, std::string_view b) {
    return platform::EqualsNoCase(TrimBlanks(a), TrimBlanks(b));
}

bool IsUtf16(std::string_view file) {
    return file.starts_with("\xFF\xFE") || file.starts_with("\xFE\xFF");
}

// The bytes that differ between the two files, as a span of the old one:
// what is left when their common start and end are taken away.
std::string_view ChangedPart(std::string_view before, std::string_view after) {
    std::size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head])
        ++head;
    std::size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    return before.substr(head, before.size() - head - tail);
}

void CheckValue(const std::optional<std::string>& value) {
    if (value) {
        FUZZ_CHECK(platform::IsValidUtf8(*value));
        platform::ParseProfileInt(*value);
    }
}

// The file functions on a file of these bytes: what they read is the byte
// rule's answer, cut to the buffer without splitting a character.
void CheckFileFunctions(const std::string& path, std::string_view file, std::string_view section,
                        std::string_view key, std::string_view value) {
    const std::optional<std::string> expected = platform::FindProfileValue(file, section, key);
    for (const std::size_t bufferSize : {std::size_t{1}, std::size_t{4}, std::size_t{260}}) {
        const std::string got = platform::GetProfileString(path, section, key, "-", bufferSize);
        FUZZ_CHECK(expected.value_or("-").starts_with(got));
        FUZZ_CHECK(platform::IsValidUtf8(got));
        FUZZ_CHECK(std::count_if(got.begin(), got.end(), [](char c) {
                       return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
                   }) < static_cast<std::ptrdiff_t>(bufferSize));
    }
    const bool written = platform::WriteProfileString(path, section, key, value);
    FUZZ_CHECK(written == platform::SetProfileValue(file, section, key, value).has_value());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::ScratchFolder folder;
    static const std::string path = platform::JoinPath(folder.Path(), "TorvaneRhythmora.ini");

    const auto [names, file] = fuzz::SplitAt(fuzz::Text(data, size), '\0');
    std::array<std::string_view, 5> field{"Settings", "DataFolder", "/data", "Option", "Paper"};
    std::string_view rest = names;
    for (std::size_t i = 0; i < field.size() && !rest.empty(); ++i)
        std::tie(field[i], rest) = fuzz::SplitAt(rest, kField);
    const auto [section, key, value, otherSection, otherKey] = field;

    const std::optional<std::string> otherBefore =
        platform::FindProfileValue(file, otherSection, otherKey);
    CheckValue(otherBefore);
    CheckValue(platform::FindProfileValue(file, section, key));

    const std::optional<std::string> updated = platform::SetProfileValue(file, section, key, value);
    FUZZ_CHECK(updated.has_value() == IsWritable(section, key, value));
    if (!updated)
        return 0;

    const std::optional<std::string> readBack = platform::FindProfileValue(*updated, section, key);
    FUZZ_CHECK(readBack == platform::Unquote(TrimBlanks(value)));
    if (!(SameName(section, otherSection) && SameName(key, otherKey)))
        FUZZ_CHECK(platform::FindProfileValue(*updated, otherSection, otherKey) == otherBefore);
    if (!IsUtf16(file))
        FUZZ_CHECK(ChangedPart(file, *updated).find('\n') == std::string_view::npos);

    platform::WriteFileAtomic(path, file);
    CheckFileFunctions(path, file, section, key, value);
    return 0;
}
