/*
 * Tests the language file reader: how a language id is parsed from text, how backslash escapes are
 * decoded, and how FromBytes decodes and parses profile-style sections and keys, with a code page
 * or a byte order mark.
 */
#include "app/LanguageFile.h"

#include <gtest/gtest.h>

namespace app {
namespace {

// The id is read from the hex digits right after a leading '$' and stops at the first non-hex
// character. Only the low 16 bits are kept, and text not starting with '$' gives 0.
TEST(LanguageIdText, HexDigitsAfterTheDollarInSixteenBits) {
    const struct {
        const char* text;
        std::uint16_t id;
    } cases[] = {
        {"$0411", 0x0411},
        {"$0c0a", 0x0C0A},
        {"$409 ; US", 0x0409},
        {"$04G1", 0x0004},
        {"$12345", 0x2345},
        {"0411", 0},
        {"$", 0},
        {"", 0},
        {" $0411", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseLanguageIdText(c.text), c.id) << c.text;
}

// A backslash before a control letter gives that control character, and before any other character
// gives the character itself. A backslash at the very end stays as it is.
TEST(Escapes, ControlLettersAndAnyOtherCharacter) {
    const struct {
        const char* value;
        const char* decoded;
    } cases[] = {
        {"Delete\\nnow?", "Delete\nnow?"},
        {"C:\\\\data", "C:\\data"},
        {"\\a\\b\\f\\r\\t\\v", "\a\b\f\r\t\v"},
        {"\\q\\%", "q%"},
        {"end\\", "end\\"},
        {"表\\n", "表\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeEscapes(c.value), c.decoded) << c.value;
}

// Section and key names match without regard to case, and spaces and quotes around a value are
// removed. The first of two duplicate keys or sections wins, and a value is split only at its
// first '='.
TEST(LanguageFileText, ProfileRulesForNamesValuesAndComments) {
    const CLanguageFile file = CLanguageFile::FromBytes("; comment\r\n"
                                                        "[info]\r\n"
                                                        "  language =  \"Deutsch\"  \r\n"
                                                        "LANGUAGE=second key loses\r\n"
                                                        "[STRINGTABLE]\n"
                                                        "ID1=a=b\n"
                                                        "[Info]\n"
                                                        "Product=second section loses\n",
                                                        1252);
    EXPECT_EQ(file.Value("INFO", "Language"), "Deutsch");
    EXPECT_EQ(file.Value("StringTable", "id1"), "a=b");
    EXPECT_EQ(file.Value("Info", "Product"), "");
    EXPECT_EQ(file.Value("Missing", "ID1"), "");
}

TEST(LanguageFileText, DecodedWithTheCodePageUnlessItStartsWithAByteOrderMark) {
    // 0x95 0x5C is "表" in Shift-JIS; its second byte is a backslash in ASCII.
    const std::string shiftJis = "[S]\nK=\x95\x5C\x8E\xA6\n";
    // The expected text shows that the bytes are decoded with the code page before any escapes are
    // read, so the 0x5C byte is not taken as a backslash.
    EXPECT_EQ(CLanguageFile::FromBytes(shiftJis, 932).Value("S", "K"), "表示");
    // A UTF-8 byte order mark overrides the code page that is passed in.
    EXPECT_EQ(CLanguageFile::FromBytes("\xEF\xBB\xBF[S]\nK=表示\n", 932).Value("S", "K"), "表示");
    EXPECT_EQ(CLanguageFile::FromBytes("[S]\nK=caf\xE9\n", 1252).Value("S", "K"), "café");
}

} // namespace
} // namespace app
