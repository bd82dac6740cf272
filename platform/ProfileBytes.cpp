/*
 * Parses a profile file's bytes into lines, each decoded to UTF-8 and classified as a section
 * header, a key line or other text, then answers look-ups and builds the rewritten bytes for a
 * set. CProfileFile picks the encoding from the byte order mark, splits the body by code unit and
 * records each line's byte range, so a write can splice newly encoded text between untouched
 * original bytes. FindKey walks the lines once for the first matching section, its first matching
 * key and its last key line; SetProfileValue uses these three to replace a line, insert after the
 * section's last key, or append a whole section.
 */
#include "platform/ProfileBytes.h"

#include "platform/CodePage.h"
#include "platform/ProfileText.h"
#include "platform/Utf8Text.h"

#include <cstdint>
#include <vector>

namespace platform {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

// Bytes decodes each line on its own: as UTF-8 when the line is valid UTF-8, otherwise through
// kCodePageShiftJis.
enum class Encoding { Bytes, Utf16Le, Utf16Be };
enum class LineKind { Other, Section, Key };

struct ProfileLine {
    std::size_t begin = 0; // first byte of the content in the file
    std::size_t end = 0;   // end of the content, before "\r\n" or "\n"
    // False only for a last line with no "\n" after it; crlf is set only on terminated lines.
    bool terminated = false;
    bool crlf = false;
    std::string text; // the content as UTF-8
    LineKind kind = LineKind::Other;
    std::string name;           // trimmed section or key name
    std::string value;          // raw text after '=' of a key line
    std::size_t valueBegin = 0; // in `text`: after '=' and its blanks
};

// Blank lines and ';' lines stay Other; a leading '[' makes a section even without ']' (the name
// then runs to the line end); otherwise the first '=' splits name from value, so a value may
// itself hold '='. Example: "  Volume =  80 " gives name "Volume", value "  80 " and valueBegin
// 12, the index of '8'.
void Classify(ProfileLine& line) {
    const std::string_view raw = line.text;
    const std::string_view content = TrimBlanks(raw);
    if (content.empty() || content.front() == ';') {
        return;
    }
    if (content.front() == '[') {
        const std::string_view inner = content.substr(1);
        line.kind = LineKind::Section;
        line.name = TrimBlanks(inner.substr(0, inner.find(']')));
        return;
    }
    const std::size_t equals = raw.find('=');
    if (equals == std::string_view::npos) {
        return;
    }
    line.kind = LineKind::Key;
    line.name = TrimBlanks(raw.substr(0, equals));
    const std::string_view value = raw.substr(equals + 1);
    line.value = value;
    const std::size_t firstNonBlank = value.find_first_not_of(" \t");
    // With a value of only blanks, valueBegin is just past '=', so a rewrite keeps those blanks
    // after the key part.
    line.valueBegin = equals + 1 + (firstNonBlank == std::string_view::npos ? 0 : firstNonBlank);
}

// A settings file split into lines, each decoded on its own.
class CProfileFile {
public:
    explicit CProfileFile(std::string_view bytes) : m_bytes(bytes) {
        // UTF-16 files keep a two-byte body start for the mark; the BOM bytes are never decoded
        // but stay in every rewrite, since writes copy everything before a line's begin.
        if (bytes.starts_with(kUtf16LeBom) || bytes.starts_with(kUtf16BeBom)) {
            m_encoding = bytes.starts_with(kUtf16LeBom) ? Encoding::Utf16Le : Encoding::Utf16Be;
            m_nBodyBegin = 2;
            // A last odd byte is no code unit; it stays where it is.
            m_nBodyEnd = m_nBodyBegin + (bytes.size() - m_nBodyBegin) / 2 * 2;
        } else {
            // Skipping a UTF-8 mark keeps it out of the first line's text, so a section header on
            // that line still starts with '['.
            m_nBodyBegin = bytes.starts_with(kUtf8Bom) ? kUtf8Bom.size() : 0;
            m_nBodyEnd = bytes.size();
        }
        Split();
    }

    const std::vector<ProfileLine>& Lines() const { return m_lines; }
    std::string_view Bytes() const { return m_bytes; }
    std::size_t BodyEnd() const { return m_nBodyEnd; }

    // UTF-8 text in the file's own form.
    std::string Encode(std::string_view utf8) const {
        if (m_encoding == Encoding::Bytes) {
            return std::string(utf8);
        }
        std::string units = Utf8ToUtf16Le(utf8);
        // Big-endian output is produced as little-endian units with each byte pair swapped.
        return m_encoding == Encoding::Utf16Be ? Swapped(units) : units;
    }

    std::string_view Eol() const {
        // The line ending for added lines follows the first line's ending; an empty file, or a
        // first line without "\r\n", gives "\n".
        return !m_lines.empty() && m_lines.front().crlf ? "\r\n" : "\n";
    }

private:
    static std::string Swapped(std::string units) {
        for (std::size_t i = 0; i + 1 < units.size(); i += 2) {
            std::swap(units[i], units[i + 1]);
        }
        return units;
    }

    std::size_t Width() const { return m_encoding == Encoding::Bytes ? 1 : 2; }

    // Comparing whole code units means a 0x0A byte inside a UTF-16 unit of another character never
    // ends a line.
    std::uint16_t UnitAt(std::size_t at) const {
        const auto b0 = static_cast<std::uint8_t>(m_bytes[at]);
        if (m_encoding == Encoding::Bytes) {
            return b0;
        }
        const auto b1 = static_cast<std::uint8_t>(m_bytes[at + 1]);
        return m_encoding == Encoding::Utf16Le ? static_cast<std::uint16_t>(b0 | b1 << 8)
                                               : static_cast<std::uint16_t>(b1 | b0 << 8);
    }

    std::string Decode(std::string_view content) const {
        switch (m_encoding) {
        case Encoding::Utf16Le:
            return Utf16LeToUtf8(content);
        case Encoding::Utf16Be:
            return Utf16LeToUtf8(Swapped(std::string(content)));
        case Encoding::Bytes:
            break;
        }
        return IsValidUtf8(content) ? std::string(content)
                                    : DecodeToUtf8Lenient(content, kCodePageShiftJis);
    }

    void Split() {
        const std::size_t width = Width();
        std::size_t pos = m_nBodyBegin;
        while (pos < m_nBodyEnd) {
            ProfileLine line;
            line.begin = pos;
            std::size_t at = pos;
            // m_nBodyEnd is a multiple of the width past the body start, so reading at + 1 in
            // UTF-16 stays inside the bytes.
            while (at < m_nBodyEnd && UnitAt(at) != '\n') {
                at += width;
            }
            line.terminated = at < m_nBodyEnd;
            line.end = at;
            // A '\r' before the end is cut from the content even on an unterminated last line, but
            // crlf stays false there; the cut '\r' remains in the bytes after line.end, which a
            // rewrite keeps.
            if (line.end > line.begin && UnitAt(line.end - width) == '\r') {
                line.end -= width;
                line.crlf = line.terminated;
            }
            // An unterminated last line sets pos to m_nBodyEnd, ending the loop; a file ending in
            // "\n" produces no empty line after it.
            pos = line.terminated ? at + width : at;
            line.text = Decode(m_bytes.substr(line.begin, line.end - line.begin));
            Classify(line);
            m_lines.push_back(std::move(line));
        }
    }

    std::string_view m_bytes;
    Encoding m_encoding = Encoding::Bytes;
    std::size_t m_nBodyBegin = 0;
    std::size_t m_nBodyEnd = 0;
    std::vector<ProfileLine> m_lines;
};

struct KeyMatch {
    const ProfileLine* section = nullptr; // header of the first matching section
    const ProfileLine* key = nullptr;     // first matching key line in it
    const ProfileLine* lastKey = nullptr; // last key line of that section
};

// Only the first section of a name counts, even when the name comes again
// further down: a key that only a later duplicate holds is not found.
KeyMatch FindKey(const CProfileFile& file, std::string_view section, std::string_view key) {
    // Key lines before any section header are skipped, because match.section is still null there.
    KeyMatch match;
    for (const ProfileLine& line : file.Lines()) {
        if (line.kind == LineKind::Section) {
            if (match.section != nullptr) {
                break;
            }
            if (EqualsNoCase(line.name, section)) {
                match.section = &line;
            }
        } else if (line.kind == LineKind::Key && match.section != nullptr) {
            match.lastKey = &line;
            if (match.key == nullptr && EqualsNoCase(line.name, key)) {
                match.key = &line;
            }
        }
    }
    return match;
}

bool HasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// Names and values that would read back as something else, or split the
// line, are refused instead of written. Bytes that are not UTF-8 would read
// back through another code page, or as replacement characters.
bool IsWritableText(std::string_view text) {
    return !HasLineBreak(text) && IsValidUtf8(text);
}

bool IsWritableSection(std::string_view section) {
    return !section.empty() && IsWritableText(section) &&
           section.find(']') == std::string_view::npos;
}

bool IsWritableKey(std::string_view key) {
    return !key.empty() && IsWritableText(key) && key.find('=') == std::string_view::npos &&
           key.front() != ';' && key.front() != '[';
}

} // namespace

std::optional<std::string> FindProfileValue(std::string_view file, std::string_view section,
                                            std::string_view key) {
    const CProfileFile profile(file);
    const KeyMatch match = FindKey(profile, TrimBlanks(section), TrimBlanks(key));
    if (match.key == nullptr) {
        return std::nullopt;
    }
    // The raw value is trimmed before unquoting, so "  \"a b\"  " reads as a b, with one pair of
    // quotes removed.
    return std::string(Unquote(TrimBlanks(match.key->value)));
}

std::optional<std::string> SetProfileValue(std::string_view file, std::string_view section,
                                           std::string_view key, std::string_view value) {
    // Names are trimmed before the checks, so surrounding blanks neither fail a check nor reach
    // the file.
    section = TrimBlanks(section);
    key = TrimBlanks(key);
    if (!IsWritableSection(section) || !IsWritableKey(key) || !IsWritableText(value)) {
        return std::nullopt;
    }
    const CProfileFile profile(file);
    const std::string_view bytes = profile.Bytes();
    const std::string eol(profile.Eol());
    // A new key line is written with no blanks around '='.
    const std::string keyLine = std::string(key) + "=" + std::string(value);
    const KeyMatch match = FindKey(profile, section, key);
    std::string updated;
    if (match.key != nullptr) {
        // The key and the spacing around '=' stay as the user wrote them.
        const ProfileLine& line = *match.key;
        // The line's content is rebuilt from its decoded UTF-8 key part plus the new value and
        // then encoded; the bytes before line.begin and from line.end, including its line ending,
        // are kept as they were.
        updated.append(bytes.substr(0, line.begin));
        updated.append(profile.Encode(line.text.substr(0, line.valueBegin) + std::string(value)));
        updated.append(bytes.substr(line.end));
        return updated;
    }
    if (match.section != nullptr) {
        // The new line goes after the section's last key, or right after the header when it has
        // none, so comments or blank lines after the last key stay below it. Example: "[A]\nx=1\n"
        // with y=2 becomes "[A]\nx=1" + "\ny=2" + "\n".
        const ProfileLine& anchor = match.lastKey != nullptr ? *match.lastKey : *match.section;
        updated.append(bytes.substr(0, anchor.end));
        updated.append(profile.Encode(eol + keyLine));
        updated.append(bytes.substr(anchor.end));
        return updated;
    }
    // The new section goes at the end of the body, ahead of any odd trailing byte of a UTF-16
    // file.
    updated.append(bytes.substr(0, profile.BodyEnd()));
    std::string added;
    if (!profile.Lines().empty()) {
        const ProfileLine& last = profile.Lines().back();
        // An unterminated last line first gets its line ending, and a non-blank last line is
        // followed by one blank line. Example: "[A]\nx=1" with [B] y=2 becomes
        // "[A]\nx=1\n\n[B]\ny=2\n".
        if (!last.terminated) {
            added += eol;
        }
        if (!TrimBlanks(last.text).empty()) {
            added += eol;
        }
    }
    added += "[" + std::string(section) + "]" + eol + keyLine + eol;
    updated.append(profile.Encode(added));
    updated.append(bytes.substr(profile.BodyEnd()));
    return updated;
}

} // namespace platform
