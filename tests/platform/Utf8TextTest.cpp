#include "platform/Utf8Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace platform {
namespace {

// "日" takes three bytes, "é" two, "𝄞" (U+1D11E) four bytes and two UTF-16
// units.
constexpr std::string_view kMixed = "a日é𝄞b";

TEST(Utf8Text, CutsByBytesNeverInsideACharacter) {
    const struct {
        std::string_view text;
        std::size_t maxBytes;
        std::string_view expected;
    } cases[] = {
        {kMixed, 0, ""},
        {kMixed, 1, "a"},
        {kMixed, 3, "a"},
        {kMixed, 4, "a日"},
        {kMixed, 6, "a日é"},
        {kMixed, 9, "a日é"},
        {kMixed, 10, "a日é𝄞"},
        {kMixed, 11, kMixed},
        {kMixed, 100, kMixed},
        // Stray continuation bytes belong to the character they follow.
        {"\x80\x80x", 1, ""},
        {"\x80\x80x", 2, "\x80\x80"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CutToBytes(c.text, c.maxBytes), c.expected) << c.text << " " << c.maxBytes;
}

TEST(Utf8Text, CutsAndCountsByCharacters) {
    EXPECT_EQ(CharacterCount(""), 0u);
    EXPECT_EQ(CharacterCount(kMixed), 5u);
    const struct {
        std::string_view text;
        std::size_t maxChars;
        std::string_view expected;
    } cases[] = {
        {kMixed, 0, ""},
        {kMixed, 1, "a"},
        {kMixed, 2, "a日"},
        {kMixed, 4, "a日é𝄞"},
        {kMixed, 5, kMixed},
        {kMixed, 6, kMixed},
        {"", 3, ""},
        // A stray byte is a character of its own; an unfinished sequence at
        // the end stays whole with its lead byte.
        {"\xFFx", 1, "\xFF"},
        {"ab\xE6\x97", 3, "ab\xE6\x97"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CutToCharacters(c.text, c.maxChars), c.expected) << c.text << " " << c.maxChars;
}

TEST(Utf8Text, CutsByUtf16UnitsKeepingSurrogatePairsWhole) {
    const struct {
        std::string_view text;
        std::size_t maxUnits;
        std::string_view expected;
    } cases[] = {
        {kMixed, 3, "a日é"},
        // 𝄞 needs units 4 and 5: with room for one it is left out whole.
        {kMixed, 4, "a日é"},
        {kMixed, 5, "a日é𝄞"},
        {kMixed, 6, kMixed},
        // An ill-formed byte becomes one U+FFFD unit.
        {"\xFF\xFFx", 2, "\xFF\xFF"},
        {"", 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CutToUtf16Units(c.text, c.maxUnits), c.expected) << c.text << " " << c.maxUnits;
}

TEST(Utf8Text, ComparesAsciiLettersWithoutCase) {
    EXPECT_TRUE(EqualsNoCase("DirHDD", "dirhdd"));
    EXPECT_FALSE(EqualsNoCase("DirHDD", "dirhd"));
    // Only ASCII letters fold: "É" and "é" differ.
    EXPECT_FALSE(EqualsNoCase("\xC3\x89", "\xC3\xA9"));
    EXPECT_TRUE(EndsWithNoCase("/data/D2024.ECG", "ecg"));
    EXPECT_TRUE(EndsWithNoCase("ecg", "ECG"));
    EXPECT_FALSE(EndsWithNoCase("eg", "ecg"));
    EXPECT_EQ(LowerAsciiText("Report.PDF 日本"), "report.pdf 日本");

    // Names outside ASCII sort before the ASCII ones on every machine.
    std::vector<std::string> names{"english", "日本語", "Deutsch", "deutsch2"};
    std::stable_sort(names.begin(), names.end(), LessNoCase);
    EXPECT_EQ(names, (std::vector<std::string>{"日本語", "Deutsch", "deutsch2", "english"}));
}

} // namespace
} // namespace platform
