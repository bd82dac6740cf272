// What the walks over the program's texts look for: Japanese script in a
// text shown in English, and, in Japanese, a text left in the English
// wording of a text the Japanese language file words otherwise.
#pragma once

#include "platform/Files.h"
#include "platform/ShareFolder.h"
#include "support/TempFolder.h"

#include <cctype>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport {

// Kana, kanji, radicals, the CJK punctuation and the full- and half-width
// forms. The ideographic space is a blank line's filler, not script.
inline bool IsJapaneseScript(char32_t c) {
    return (c >= 0x2E80 && c <= 0x2FDF) || (c >= 0x3001 && c <= 0x30FF) ||
           (c >= 0x31F0 && c <= 0x31FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF01 && c <= 0xFF9F) || (c >= 0x20000 && c <= 0x2FFFF);
}

inline bool HasJapaneseScript(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + static_cast<std::size_t>(k) < utf8.size(); ++k)
            c = (c << 6) |
                (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3F);
        if (IsJapaneseScript(c))
            return true;
        i += static_cast<std::size_t>(length);
    }
    return false;
}

// A text as a person reads it: without the "&" of a keyboard accelerator
// and without the accelerator keys after a tab.
inline std::string AsRead(std::string_view text) {
    std::string read;
    for (std::size_t i = 0; i < text.size() && text[i] != '\t'; ++i) {
        if (text[i] == '&' && i + 1 < text.size() && text[i + 1] != '&')
            continue;
        read += text[i];
    }
    return read;
}

// The English wordings of the shipped language files whose Japanese differs
// (or that Japanese leaves to a dialog's own text), each a pattern in which
// a printf conversion stands for any text. Wordings without an English word
// of three letters outside their conversions ("%s: %s", "%d/") match too
// much to tell anything and are left out.
class EnglishLeftovers {
public:
    EnglishLeftovers() {
        const std::string folder = platform::JoinPath(platform::ShareFolder(), "Language");
        const auto english = Values(ReadFile(platform::JoinPath(folder, "RHYVENU.lng")));
        const auto japanese = Values(ReadFile(platform::JoinPath(folder, "RHYVJPN.lng")));
        for (const auto& [key, value] : english) {
            if (key.starts_with("Info/") || key.starts_with("Font/"))
                continue;
            std::optional<std::string> other;
            for (const auto& [jkey, jvalue] : japanese)
                if (jkey == key)
                    other = jvalue;
            if (other && AsRead(*other) == AsRead(value))
                continue;
            std::string pattern;
            std::string literal;
            const std::string read = AsRead(value);
            for (std::size_t i = 0; i < read.size(); ++i) {
                const char c = read[i];
                if (c == '%' && i + 1 < read.size() && read[i + 1] != '%') {
                    i = read.find_first_not_of("-+ #0123456789.hl", i + 1);
                    if (i == std::string::npos)
                        break;
                    pattern += ".*";
                    literal += ' ';
                    continue;
                }
                if (c == '%')
                    ++i;
                if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos)
                    pattern += '\\';
                pattern += c;
                literal += c;
            }
            if (std::regex_search(literal, std::regex("[A-Za-z]{3}")))
                m_patterns.emplace_back(AsRead(value), std::regex(pattern));
        }
    }

    // The English wording the text is, if it is one.
    std::optional<std::string> Match(std::string_view text) const {
        const std::string read = AsRead(text);
        for (const auto& [wording, pattern] : m_patterns)
            if (std::regex_match(read, pattern))
                return wording;
        return std::nullopt;
    }

    std::size_t Size() const { return m_patterns.size(); }

private:
    // "section/key" and the value, escapes decoded, of every line of a
    // language file.
    static std::vector<std::pair<std::string, std::string>> Values(const std::string& file) {
        std::vector<std::pair<std::string, std::string>> values;
        std::string section;
        std::size_t start = file.starts_with("\xEF\xBB\xBF") ? 3 : 0;
        while (start < file.size()) {
            std::size_t end = file.find('\n', start);
            if (end == std::string::npos)
                end = file.size();
            std::string line = file.substr(start, end - start);
            start = end + 1;
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.starts_with("[") && line.ends_with("]")) {
                section = line.substr(1, line.size() - 2);
                continue;
            }
            const std::size_t equals = line.find('=');
            if (line.starts_with(";") || equals == std::string::npos)
                continue;
            std::string value;
            for (std::size_t i = equals + 1; i < line.size(); ++i) {
                if (line[i] == '\\' && i + 1 < line.size()) {
                    const char next = line[++i];
                    value += next == 'n' ? '\n' : next == 't' ? '\t' : next;
                } else {
                    value += line[i];
                }
            }
            values.emplace_back(section + "/" + line.substr(0, equals), value);
        }
        return values;
    }

    std::vector<std::pair<std::string, std::regex>> m_patterns;
};

} // namespace testsupport
