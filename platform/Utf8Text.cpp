/*
 * Implements the UTF-8 cuts and the ASCII case-insensitive comparisons declared in the header.
 * Each cut works byte by byte and returns a view into the text it was given, so its result is only
 * usable while that text lives. LowerAsciiText is the only function here that makes a new string.
 */
#include "platform/Utf8Text.h"

#include "platform/CodePage.h"

#include <algorithm>

namespace platform {

std::size_t CharacterCount(std::string_view text) {
    if (text.empty())
        return 0;
    // The first byte always starts a character, even a stray continuation byte; every later byte
    // that is not a continuation byte starts one more. For C3 A9 21 ("é!") that is 1 plus the 21,
    // so 2.
    return 1 + static_cast<std::size_t>(std::count_if(
                   text.begin() + 1, text.end(), [](char c) { return !IsContinuationByte(c); }));
}

std::string_view CutToBytes(std::string_view text, std::size_t maxBytes) {
    if (maxBytes >= text.size())
        return text;
    std::size_t cut = maxBytes;
    // text[cut] is the first byte left out, and it exists because maxBytes < size. Stepping back
    // past continuation bytes puts the cut before a sequence's start. For 61 C3 A9 with maxBytes
    // 2, A9 is skipped and "a" remains; a cut that reaches 0 gives the empty text.
    while (cut > 0 && IsContinuationByte(text[cut]))
        --cut;
    return text.substr(0, cut);
}

std::string_view CutToCharacters(std::string_view text, std::size_t maxChars) {
    if (maxChars == 0)
        return text.substr(0, 0);
    std::size_t started = 1;
    for (std::size_t i = 1; i < text.size(); ++i) {
        // started counts the characters begun so far. When the start of character maxChars + 1 is
        // seen, the text before it is returned. For 61 C3 A9 62 with maxChars 2, the 62 at byte 3
        // cuts and gives "aé".
        if (!IsContinuationByte(text[i]) && started++ == maxChars)
            return text.substr(0, i);
    }
    return text;
}

std::string_view CutToUtf16Units(std::string_view text, std::size_t maxUnits) {
    std::size_t units = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const Utf8Step step = DecodeUtf8At(text, pos);
        // A step without a code point counts as one unit. Above U+FFFF a character needs two
        // units: with maxUnits 3, "a😀b" keeps "a😀" (3 units), and the b would make 4.
        units += step.cp.value_or(0) > 0xFFFF ? 2 : 1;
        if (units > maxUnits)
            return text.substr(0, pos);
        pos += step.length;
    }
    return text;
}

std::string LowerAsciiText(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), LowerAscii);
    return lower;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    // The four-iterator form gives false at once for texts of different lengths.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

bool LessNoCase(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<signed char>(LowerAscii(x)) < static_cast<signed char>(LowerAscii(y));
    });
}

bool EndsWithNoCase(std::string_view text, std::string_view ending) {
    // The size test comes first, because substr would otherwise get a start past the end. An empty
    // ending always matches.
    return text.size() >= ending.size() &&
           EqualsNoCase(text.substr(text.size() - ending.size()), ending);
}

} // namespace platform
