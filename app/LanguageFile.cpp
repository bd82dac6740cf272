/*
 * Turns a language file's bytes into UTF-8 text and parses it into sections of name and value
 * pairs, which Value looks up without case. FromBytes chooses the encoding (a byte order mark
 * means UTF-8, otherwise the given code page) and hands the text to Parse; Read adds the file read
 * with a size limit. ParseLanguageIdText and DecodeEscapes work on values once they are looked up.
 */
#include "app/LanguageFile.h"

#include "platform/Files.h"
#include "platform/ProfileText.h"
#include "platform/Utf8Text.h"

#include <algorithm>

namespace app {

using platform::EqualsNoCase;
using platform::TrimBlanks;
using platform::Unquote;

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
// \a \b \f \n \r \t \v and the control characters they stand for.
constexpr std::string_view kEscapeLetters = "abfnrtv";
// Matched by position with kEscapeLetters, e.g. 'n' at index 3 selects the line feed at index 3.
constexpr std::string_view kEscapeControls = "\a\b\f\n\r\t\v";

} // namespace

CLanguageFile CLanguageFile::FromBytes(std::string_view bytes, platform::CodePage codePage) {
    // The mark itself is removed before decoding and overrides whatever code page the caller
    // passed.
    if (bytes.starts_with(kUtf8Bom)) {
        return Parse(
            platform::DecodeToUtf8Lenient(bytes.substr(kUtf8Bom.size()), platform::kCodePageUtf8));
    }
    return Parse(platform::DecodeToUtf8Lenient(bytes, codePage));
}

std::optional<CLanguageFile> CLanguageFile::Read(const std::string& path,
                                                 platform::CodePage codePage) {
    const std::optional<std::string> bytes = platform::ReadWholeFile(path, kMaxFileBytes);
    if (!bytes) {
        return std::nullopt;
    }
    return FromBytes(*bytes, codePage);
}

// Reading as Windows-1252 is what lets the id be read before the file's real code page is known.
std::optional<std::string> CLanguageFile::ReadLanguageIdText(const std::string& path) {
    // Windows-1252 keeps every ASCII byte and decodes any byte, so lines,
    // section names and the ASCII key read the same as in the real code page.
    const std::optional<CLanguageFile> file = Read(path, 1252);
    if (!file) {
        return std::nullopt;
    }
    return file->Value("Info", "LanguageID");
}

std::string CLanguageFile::Value(std::string_view section, std::string_view key) const {
    const Section* found = FindSection(section);
    if (found == nullptr) {
        return {};
    }
    // The first key of a name wins; later duplicates are kept but never returned.
    for (const Key& entry : found->keys) {
        if (EqualsNoCase(entry.name, key)) {
            return entry.value;
        }
    }
    return {};
}

CLanguageFile CLanguageFile::Parse(std::string_view text) {
    CLanguageFile file;
    Section* current = nullptr;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t newline = text.find('\n', pos);
        std::string_view line = text.substr(
            pos, newline == std::string_view::npos ? std::string_view::npos : newline - pos);
        pos = newline == std::string_view::npos ? text.size() : newline + 1;
        // Handles both line ends: a trailing carriage return is dropped, so CR LF and LF files
        // parse the same.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const std::string_view content = TrimBlanks(line);
        if (content.empty() || content.front() == ';') {
            continue;
        }
        if (content.front() == '[') {
            const std::string_view inner = content.substr(1);
            // The name runs up to ']' or to the end of the line when there is none, and is
            // trimmed.
            const std::string_view name = TrimBlanks(inner.substr(0, inner.find(']')));
            // A later section of the same name is never consulted.
            current = file.FindSection(name) == nullptr
                          ? &file.m_sections.emplace_back(Section{std::string(name), {}})
                          : nullptr;
            continue;
        }
        const std::size_t equals = line.find('=');
        // Lines before any section, lines in a repeated section and lines without '=' are all
        // dropped.
        if (current == nullptr || equals == std::string_view::npos) {
            continue;
        }
        // Split at the first '=', so a value may contain '='. Example: the line  Size = "9"  gives
        // the key "Size" and the value 9.
        current->keys.push_back(Key{std::string(TrimBlanks(line.substr(0, equals))),
                                    std::string(Unquote(TrimBlanks(line.substr(equals + 1))))});
    }
    return file;
}

const CLanguageFile::Section* CLanguageFile::FindSection(std::string_view name) const {
    const auto found = std::find_if(m_sections.begin(), m_sections.end(),
                                    [&](const Section& s) { return EqualsNoCase(s.name, name); });
    return found == m_sections.end() ? nullptr : &*found;
}

std::uint16_t ParseLanguageIdText(std::string_view text) {
    // Examples: "$1A" gives 26, "$1Fz" stops at 'z' and gives 31, and "$12345" keeps only the low
    // 16 bits, giving 0x2345.
    if (!text.starts_with('$')) {
        return 0;
    }
    std::uint16_t id = 0;
    for (const char c : text.substr(1)) {
        int digit = 0;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            break;
        }
        id = static_cast<std::uint16_t>((id << 4) | digit);
    }
    return id;
}

std::string DecodeEscapes(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            decoded += text[i];
            continue;
        }
        const char next = text[++i];
        const std::size_t letter = kEscapeLetters.find(next);
        // Examples: "a\nb" becomes a, a line feed and b; "\\" becomes one backslash; "\q" becomes
        // q.
        decoded += letter == std::string_view::npos ? next : kEscapeControls[letter];
    }
    return decoded;
}

} // namespace app
