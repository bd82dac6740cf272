// The small rules over UTF-8 text that many parts share: cutting at a
// character boundary (by bytes, by characters or by UTF-16 code units) and
// comparing ASCII letters without regard to case.
//
// A character starts at the text's first byte and at every byte that is not
// a continuation byte (10xxxxxx), so a stray byte counts as one character
// and a cut never falls inside a sequence.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

constexpr bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::size_t CharacterCount(std::string_view text);

// The longest start of at most maxBytes bytes that ends where a character
// ends.
std::string_view CutToBytes(std::string_view text, std::size_t maxBytes);

// The first maxChars characters; the whole text when it has no more.
std::string_view CutToCharacters(std::string_view text, std::size_t maxChars);

// The longest start whose UTF-16 form has at most maxUnits code units, so
// that a character needing a surrogate pair is kept whole or left out. An
// ill-formed sequence counts as the one unit of U+FFFD it becomes in UTF-16.
std::string_view CutToUtf16Units(std::string_view text, std::size_t maxUnits);

constexpr char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The text with its ASCII capitals made small; every other byte kept.
std::string LowerAsciiText(std::string_view text);

bool EqualsNoCase(std::string_view a, std::string_view b);
// Byte-wise order with ASCII letters compared as small letters. Bytes are
// compared as signed values on every machine, so a name outside ASCII sorts
// before the ASCII ones whatever the signedness of char.
bool LessNoCase(std::string_view a, std::string_view b);
bool EndsWithNoCase(std::string_view text, std::string_view ending);

} // namespace platform
