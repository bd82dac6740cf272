/*
 * Tests the language module against language files written into a temporary folder. It covers
 * scanning and filtering files into entries and menu items, choosing the first language from the
 * stored setting, the user language and a default, and looking up string, dialog, menu, prompt and
 * tooltip texts with fallbacks to the built-in resource texts. Each test gets its own CLanguages
 * and a fresh XDG_CONFIG_HOME, so a choice saved to the application profile stays inside that
 * test. The usual order is to write files, then Scan, then select a language, then look texts up.
 */
#include "app/Language.h"
#include "platform/Files.h"
#include "platform/Profile.h"
#include "support/AppLogCapture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using testsupport::ScopedEnv;
using testsupport::TempFolder;

namespace app {
namespace {

// Builds a file text: a UTF-8 byte order mark, an [Info] section with Language and LanguageID, and
// then extra appended as it stands, so callers can add sections. The id is passed as written, for
// example "$0411", so that malformed ids can be tested too.
std::string LanguageFileText(std::string_view name, std::string_view id,
                             std::string_view extra = "") {
    // UTF-8 with a byte order mark, whatever the language's code page.
    return "\xEF\xBB\xBF[Info]\nLanguage=" + std::string(name) + "\nLanguageID=" + std::string(id) +
           "\n" + std::string(extra);
}

// A language module of its own, with the application profile in a fresh
// configuration folder.
class LanguageTest : public ::testing::Test {
protected:
    // The configuration folder is a path inside m_home that need not exist yet.
    // InitialChoiceStoredThenUserThenDefault creates the profile's folder itself before writing to
    // it.
    LanguageTest() : m_config("XDG_CONFIG_HOME", m_home.File("config")) {
        m_languages.InitLanguages(CLanguages::kFirstCommandId, CLanguages::kMaxLanguages);
    }

    // Returns the full path of the written file, which AddLanguageFile calls and the log
    // expectations use.
    std::string Write(std::string_view name, std::string_view text) {
        return m_folder.Write(name, text);
    }
    // Returns the number of entries the scan kept.
    int Scan(std::string_view product = "") {
        return m_languages.ScanLanguageFolder(m_folder.Path(), CLanguages::kFilePattern, product);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const LanguageEntry& entry : m_languages.Entries())
            names.push_back(entry.displayName);
        return names;
    }
    std::string Text(unsigned id) const {
        std::string text;
        return m_languages.LoadText(id, text) ? text : "<none>";
    }

    TempFolder m_home;
    ScopedEnv m_config;
    TempFolder m_folder;
    CLanguages m_languages;
};

// Of ten candidates, the test expects three kept. The upper-case .LNG extension still matches.
// RHYV01 and RHYV0001 have name lengths other than the shipped names and are left out. So are the
// id without '$', the unknown $7FFF, the .txt file, and the file inside the RHYVDIR.lng folder,
// since the scan does not descend into it.
TEST_F(LanguageTest, ScanKeepsMatchingInstalledFilesSortedByName) {
    Write("RHYVJPN.lng", LanguageFileText("japanese", "$0411"));
    Write("RHYVENU.lng", LanguageFileText("English", "$0409"));
    Write("RHYVDEU.LNG", LanguageFileText("Deutsch", "$0407"));
    Write("RHYV01.lng", LanguageFileText("short name", "$0410"));
    Write("RHYV0001.lng", LanguageFileText("long name", "$0412"));
    Write("RHYVJP2.lng", LanguageFileText("same id", "$0411"));
    Write("RHYVNOD.lng", LanguageFileText("no dollar", "0419"));
    Write("RHYVXXX.lng", LanguageFileText("not installed", "$7FFF"));
    Write("RHYVTXT.txt", LanguageFileText("other pattern", "$0419"));
    Write("RHYVDIR.lng/RHYVKOR.lng", LanguageFileText("in a folder", "$0412"));

    EXPECT_EQ(Scan(), 3);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Deutsch", "English", "same id"}));
    // RHYVJP2 sorts before RHYVJPN, so it is found first and RHYVJPN is skipped.
    EXPECT_EQ(m_languages.Entries()[2].path, m_folder.File("RHYVJP2.lng"));
    // The native name follows the id 0x0411, not the file's Language value "same id".
    EXPECT_EQ(m_languages.Entries()[2].nativeName, "日本語");
    EXPECT_EQ(m_languages.MenuItems().size(), 3u);
    // Command ids are handed out in entry order, so the second entry gets 32001.
    EXPECT_EQ(m_languages.MenuItems()[1].commandId, 32001u);
    EXPECT_EQ(m_languages.MenuItems()[1].text, "English");
}

// Product matching ignores case: "rhythmora" and "RHYTHMORA" both match "Rhythmora", while "Other"
// is rejected.
TEST_F(LanguageTest, ScanHonoursProductFilterAndMostLanguages) {
    Write("RHYVENU.lng", LanguageFileText("English", "$0409", "Product=rhythmora\n"));
    Write("RHYVDEU.lng", LanguageFileText("Deutsch", "$0407", "Product=Other\n"));
    Write("RHYVFRA.lng", LanguageFileText("Français", "$040C", "Product=RHYTHMORA\n"));
    EXPECT_EQ(Scan("Rhythmora"), 2);
    EXPECT_EQ(Names(), (std::vector<std::string>{"English", "Français"}));

    // With room for only two languages, the scan stops at two entries and AddLanguageFile returns
    // nullptr once the list is full.
    CLanguages two;
    two.InitLanguages(CLanguages::kFirstCommandId, 2);
    EXPECT_EQ(two.ScanLanguageFolder(m_folder.Path(), CLanguages::kFilePattern, ""), 2);
    EXPECT_EQ(
        two.AddLanguageFile(Write("RHYVITA.lng", LanguageFileText("Italiano", "$0410")), true),
        nullptr);
    EXPECT_EQ(two.Entries().size(), 2u);
}

// Whoever wonders where a language went finds each file passed over, and
// why, in the application log.
TEST_F(LanguageTest, FilesPassedOverAreLoggedWithTheReason) {
    // Captures the application log written under the temporary home, so its "language" entries can
    // be compared.
    const testsupport::AppLogCapture log(m_home.Path());
    Write("RHYVENU.lng", LanguageFileText("English", "$0409", "Product=Rhythmora\n"));
    Write("RHYVDEU.lng", LanguageFileText("Deutsch", "$0407", "Product=Other\n"));
    Write("RHYVXXX.lng", LanguageFileText("not installed", "$7FFF", "Product=Rhythmora\n"));
    // This file has a Language but no LanguageID key, which gives the "no language id can be read"
    // reason.
    Write("RHYVNON.lng", "\xEF\xBB\xBF[Info]\nProduct=Rhythmora\nLanguage=none\n");
    // RHYVEN2 has the same id, 1033, as RHYVENU and sorts first. It is kept, and RHYVENU is logged
    // as coming from it.
    Write("RHYVEN2.lng", LanguageFileText("English 2", "$0409", "Product=Rhythmora\n"));
    EXPECT_EQ(Scan("Rhythmora"), 1);

    // Added while it is readable and then removed, so the later selection has to read the file
    // again, fails, and logs that the built-in texts are shown.
    const std::string gone = Write("RHYVJPN.lng", LanguageFileText("Japanese", "$0411"));
    ASSERT_NE(m_languages.AddLanguageFile(gone, true), nullptr);
    platform::RemoveFile(gone);
    m_languages.SelectLanguageId(0x0411);

    // The scan's reasons appear in file name order, followed by the selection failure.
    EXPECT_EQ(log.Texts("language"),
              (std::vector<std::string>{
                  m_folder.File("RHYVDEU.lng") + ": made for the product \"Other\"",
                  m_folder.File("RHYVENU.lng") + ": language 1033 comes from " +
                      m_folder.File("RHYVEN2.lng"),
                  m_folder.File("RHYVNON.lng") + ": no language id can be read from it",
                  m_folder.File("RHYVXXX.lng") +
                      ": its language id \"$7FFF\" is not one the program knows",
                  gone + ": cannot be read any more; the built-in texts are shown",
              }));
}

// A missing folder yields zero entries. The initial selection then finds nothing to choose and
// leaves no current language.
TEST_F(LanguageTest, MissingFolderFindsNothing) {
    EXPECT_EQ(m_languages.ScanLanguageFolder(m_folder.File("none"), CLanguages::kFilePattern, ""),
              0);
    m_languages.SelectInitialLanguage(CLanguages::kDefaultLanguageId, true, 0x0411);
    EXPECT_EQ(m_languages.Current(), nullptr);
}

TEST_F(LanguageTest, InitialChoiceStoredThenUserThenDefault) {
    Write("RHYVENU.lng", LanguageFileText("English", "$0409"));
    Write("RHYVJPN.lng", LanguageFileText("Japanese", "$0411"));
    Write("RHYVDEU.lng", LanguageFileText("Deutsch", "$0407"));
    Scan();
    const std::string profile = CLanguages::ApplicationProfilePath();
    // Creates the profile's folder so that WriteProfileString can write the stored choice.
    platform::CreateFolderTree(platform::ParentFolder(profile));
    // The rules: a stored decimal id wins if a file has it (1031 gives 0x0407). Otherwise the user
    // language is used, matched exactly or by primary language (0x0C07 shares 0x07 with 0x0407).
    // Otherwise the default 0x0409 is chosen. A stored value stays in the profile for later rows,
    // so the rows with nothing stored must come first.
    const struct {
        const char* stored; // nullptr: nothing stored
        LanguageId user;
        LanguageId chosen; // 0: none
    } cases[] = {
        {nullptr, 0x0411, 0x0411}, {nullptr, 0x0C07, 0x0407}, // same primary language
        {nullptr, 0x0419, 0x0409}, {nullptr, 0, 0x0409},      // default 1033
        {"1031", 0x0411, 0x0407},  {"1049", 0x0411, 0x0411},  // stored but not listed
        {"junk", 0, 0x0409},
    };
    for (const auto& c : cases) {
        if (c.stored) {
            ASSERT_TRUE(
                platform::WriteProfileString(profile, "Settings", "CurrentLanguage", c.stored));
        }
        m_languages.SelectInitialLanguage(CLanguages::kDefaultLanguageId, true, c.user);
        ASSERT_NE(m_languages.Current(), nullptr);
        EXPECT_EQ(m_languages.Current()->id, c.chosen) << (c.stored ? c.stored : "-") << c.user;
    }
    // With default 0x0412, which no file has, and the flag false, the test expects no current
    // language and a code page of 0.
    m_languages.SelectInitialLanguage(0x0412, false, 0);
    EXPECT_EQ(m_languages.Current(), nullptr);
    EXPECT_EQ(m_languages.CurrentCodePage(), 0u);
}

// The file exercises the unescaping rules. "\\n" becomes a line feed, and the file's "C:\\data"
// becomes C:\data. The empty ID51017 keeps the resource text. ID99999 is ignored because no
// resource text has that id. ID62294 replaces a blank resource text.
TEST_F(LanguageTest, TextsComeFromTheCurrentLanguageOnlyForResourceIds) {
    Write("RHYVJPN.lng", LanguageFileText("Japanese", "$0411",
                                          "[STRINGTABLE]\n"
                                          "ID51001=Delete\\n%d records?\n"
                                          "ID51013=C:\\\\data\n"
                                          "ID51017=\n"
                                          "ID99999=not a resource\n"
                                          "ID62294=pane\n"));
    Scan();
    // Until a language is selected, texts are the built-in ones.
    EXPECT_EQ(Text(51001), "ECG Data Delete OK?");
    m_languages.SelectLanguageId(0x0411);
    EXPECT_EQ(m_languages.CurrentCodePage(), 932u);
    EXPECT_EQ(Text(51001), "Delete\n%d records?");
    EXPECT_EQ(Text(51013), "C:\\data");
    EXPECT_EQ(Text(51017), "Write Error"); // an empty value keeps the resource text
    EXPECT_EQ(Text(99999), "<none>");
    EXPECT_EQ(m_languages.Text(99999), std::nullopt);
    EXPECT_EQ(Text(62294), "pane");
    // Returning to no language restores 62294's blank resource text, which LoadText reports as no
    // text.
    m_languages.SelectLanguage(nullptr);
    EXPECT_EQ(Text(62294), "<none>"); // blank resource text
}

// Without a byte order mark the bytes are read in the code page of id 0x0411. The expected result
// keeps the trail byte as part of its character, and only the written "\n" becomes a line feed.
TEST_F(LanguageTest, DoubleByteTrailBytesAreNotEscapes) {
    // "表示\n" in Shift-JIS: the trail byte of 表 is 0x5C, a backslash.
    Write("RHYVJPN.lng", "[Info]\nLanguage=Japanese\nLanguageID=$0411\n"
                         "[STRINGTABLE]\nID51013=\x95\x5C\x8E\xA6\\n\x95\x5C\n");
    Scan();
    m_languages.SelectLanguageId(0x0411);
    EXPECT_EQ(Text(51013), "表示\n表");
}

// A control is looked up in its own dialog's section first and then in DLG_COMMON_ID. So 1186
// reads "Browse\t..." in dialog 212 but "common" in dialog 214, and 1189, found in neither, has no
// text. Before any selection even the caption is empty.
TEST_F(LanguageTest, DialogAndMenuTextsWithCommonFallBack) {
    Write("RHYVENU.lng", LanguageFileText("English", "$0409",
                                          "[DLG_212]\nCAPTION=Options\nID1186=Browse\\t...\n"
                                          "[DLG_COMMON_ID]\nID1=OK\nID1186=common\nID2=Cancel\n"
                                          "[MENU]\nID202=&Print\nPID202=&File\n"));
    Scan();
    EXPECT_EQ(m_languages.DialogCaption(212), std::nullopt);
    m_languages.SelectLanguageId(0x0409);
    EXPECT_EQ(m_languages.DialogCaption(212), "Options");
    EXPECT_EQ(m_languages.DialogControlText(212, 1186), "Browse\t...");
    EXPECT_EQ(m_languages.DialogControlText(214, 1186), "common");
    EXPECT_EQ(m_languages.DialogControlText(212, 2), "Cancel");
    EXPECT_EQ(m_languages.DialogControlText(212, 1189), std::nullopt);
    EXPECT_EQ(m_languages.MenuItemText(202), "&Print");
    EXPECT_EQ(m_languages.MenuPopupText(202), "&File");
    EXPECT_EQ(m_languages.MenuPopupText(192), std::nullopt);
}

// A string-table text splits at its line feed: MenuPrompt is the part before it and TooltipText
// the part after. With no line feed, or for id 0, the tooltip is "". An id with no text gives no
// tooltip at all. Prompts for language commands format ID32000 with the entry's name.
TEST_F(LanguageTest, PromptsTooltipsAndLanguageCommands) {
    Write("RHYVENU.lng", LanguageFileText("English", "$0409"));
    Write("RHYVJPN.lng", LanguageFileText("Japanese", "$0411",
                                          "[STRINGTABLE]\nID32000=\nID202=印刷します\\n印刷\n"));
    Scan();
    EXPECT_EQ(m_languages.MenuPrompt(202), "Print the selected recordings");
    EXPECT_EQ(m_languages.TooltipText(202), "Print");
    EXPECT_EQ(m_languages.TooltipText(62315), ""); // no line feed
    EXPECT_EQ(m_languages.TooltipText(0), "");
    EXPECT_EQ(m_languages.TooltipText(4242), std::nullopt);
    EXPECT_EQ(m_languages.MenuPrompt(32001), "Changes interface language to Japanese");

    // 32002 is past the two entries, so the command is not handled.
    EXPECT_FALSE(m_languages.OnLanguageCommand(32002, true));
    // Selecting through the command checks its menu item and stores the id in the profile.
    EXPECT_TRUE(m_languages.OnLanguageCommand(32001, true));
    ASSERT_NE(m_languages.Current(), nullptr);
    EXPECT_EQ(m_languages.Current()->id, 0x0411);
    EXPECT_EQ(m_languages.MenuPrompt(202), "印刷します");
    EXPECT_EQ(m_languages.TooltipText(202), "印刷");
    // The file's empty ID32000 leaves the resource format.
    EXPECT_EQ(m_languages.MenuPrompt(32000), "Changes interface language to English");
    EXPECT_FALSE(m_languages.MenuItems()[0].checked);
    EXPECT_TRUE(m_languages.MenuItems()[1].checked);
    EXPECT_EQ(platform::GetProfileInt(CLanguages::ApplicationProfilePath(), "Settings",
                                      "CurrentLanguage", 0),
              0x0411);

    // Passing false leaves the stored 0x0411 in place, so this flag decides whether the choice is
    // saved.
    m_languages.OnLanguageCommand(32000, false);
    EXPECT_EQ(platform::GetProfileInt(CLanguages::ApplicationProfilePath(), "Settings",
                                      "CurrentLanguage", 0),
              0x0411);
}

// Id 0x0401 makes the layout right to left and uses code page 1256. The font comes from the file's
// [Font] section. English, with an empty Name, gives an empty face.
TEST_F(LanguageTest, FontAndRightToLeftFollowTheLanguage) {
    Write("RHYVARA.lng",
          LanguageFileText("Arabic", "$0401", "[Font]\nName=Noto Sans Arabic\nSize=11\n"));
    Write("RHYVENU.lng", LanguageFileText("English", "$0409", "[Font]\nName=\nSize=11\n"));
    Scan();
    EXPECT_FALSE(m_languages.IsRightToLeft());
    m_languages.SelectLanguageId(0x0401);
    EXPECT_TRUE(m_languages.IsRightToLeft());
    EXPECT_EQ(m_languages.Font().face, "Noto Sans Arabic");
    EXPECT_EQ(m_languages.Font().pointSize, 11);
    EXPECT_EQ(m_languages.CurrentCodePage(), 1256u);
    m_languages.SelectLanguageId(0x0409);
    EXPECT_FALSE(m_languages.IsRightToLeft());
    EXPECT_EQ(m_languages.Font().face, "");
}

// FreeLanguages drops the entries and menu items, and LoadText falls back to the built-in texts.
TEST_F(LanguageTest, FreeLeavesTheResourceTexts) {
    Write("RHYVJPN.lng",
          LanguageFileText("Japanese", "$0411", "[STRINGTABLE]\nID51013=長すぎます\n"));
    Scan();
    m_languages.SelectLanguageId(0x0411);
    EXPECT_EQ(Text(51013), "長すぎます");
    m_languages.FreeLanguages();
    EXPECT_EQ(Text(51013), "Input Over");
    EXPECT_TRUE(m_languages.Entries().empty());
    EXPECT_TRUE(m_languages.MenuItems().empty());
}

// A replacement without a tab gets the current text's tab part appended. A replacement with its
// own tab is used as it stands. An empty replacement keeps the current text, and a current text
// without a tab contributes nothing.
TEST(MenuItemText, KeepsTheAcceleratorOfTheCurrentText) {
    const struct {
        const char* current;
        const char* replacement;
        const char* result;
    } cases[] = {
        {"&Print...\tCtrl+P", "印刷(&P)", "印刷(&P)\tCtrl+P"},
        {"&Print...\tCtrl+P", "Print\tF9", "Print\tF9"},
        {"&Print...\tCtrl+P", "", "&Print...\tCtrl+P"},
        {"E&xit...", "Quit", "Quit"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MenuItemTextWithAccelerator(c.current, c.replacement), c.result) << c.current;
}

} // namespace
} // namespace app
