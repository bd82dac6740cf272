/*
 * Tests WriteProfileString, which sets one key of an INI-style file, with GetProfileString and
 * GetProfileInt reading the values back. A table of cases rewrites one file and compares the whole
 * text afterwards. Every byte outside the changed line must therefore survive, including comments,
 * the spacing of other lines, CRLF endings, a byte order mark and lines that are not UTF-8. Other
 * tests check that a missing file is created and that writes whose names or values could not be
 * read back are refused without touching the file. A file that is too large, a directory, and a
 * path in a missing folder all fail.
 */
#include "platform/Profile.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

namespace platform {
namespace {

using testsupport::ReadFile;
using testsupport::TempFolder;
using testsupport::WriteFile;

// Each table row holds the file before, the write to make, and the exact file expected after it.
struct WriteCase {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    std::string after;
};

TEST(ProfileWrite, ChangesOnlyWhatItMust) {
    const std::string settings = "; comment kept\n"
                                 "[Settings]\n"
                                 "  Name = Alice  \n"
                                 "\n"
                                 "Other=1\n"
                                 "; trailing comment\n"
                                 "\n"
                                 "[Next]\n"
                                 "a=b\n";
    // Section and key match in any case, yet the file keeps its own spelling. The replaced line
    // keeps its indent and the spaces around "=" but loses its trailing spaces. New keys go after
    // the section's last key, ahead of any comments and blank lines that follow it.
    const WriteCase cases[] = {
        {"replace keeps the key's spelling and the rest of the file", settings, "SETTINGS", "name",
         "Bob",
         "; comment kept\n[Settings]\n  Name = Bob\n\nOther=1\n; trailing "
         "comment\n\n[Next]\na=b\n"},
        {"new key goes after the section's last key", settings, "settings", "New", "v",
         "; comment kept\n[Settings]\n  Name = Alice  \n\nOther=1\nNew=v\n; trailing comment\n\n"
         "[Next]\na=b\n"},
        {"new key in an empty section follows its header", "[A]\n[B]\nx=1\n", "A", "k", "v",
         "[A]\nk=v\n[B]\nx=1\n"},
        {"new section after a blank line", "[A]\nx=1\n", "B", "k", "v", "[A]\nx=1\n\n[B]\nk=v\n"},
        {"new section when the last line has no line break", "[A]\nx=1", "B", "k", "v",
         "[A]\nx=1\n\n[B]\nk=v\n"},
        {"no second blank line", "[A]\nx=1\n\n", "B", "k", "v", "[A]\nx=1\n\n[B]\nk=v\n"},
        {"empty file", "", "B", "k", "v", "[B]\nk=v\n"},
        {"CRLF kept on replace", "[A]\r\nk=1\r\nz=2\r\n", "A", "k", "9", "[A]\r\nk=9\r\nz=2\r\n"},
        {"CRLF kept on insert", "[A]\r\nk=1\r\n", "A", "n", "2", "[A]\r\nk=1\r\nn=2\r\n"},
        {"CRLF kept on append", "[A]\r\nk=1\r\n", "B", "n", "2",
         "[A]\r\nk=1\r\n\r\n[B]\r\nn=2\r\n"},
        {"only the first of duplicate sections is written", "[A]\nx=1\n[A]\nk=old\n", "A", "k",
         "new", "[A]\nx=1\nk=new\n[A]\nk=old\n"},
        {"byte order mark kept", "\xEF\xBB\xBF[A]\nk=1\n", "A", "k", "2", "\xEF\xBB\xBF[A]\nk=2\n"},
        {"CP932 lines stay as they are", "[A]\nDir=\x83\x66\x81\x5B\x83\x5E\nk=1\n", "A", "k", "2",
         "[A]\nDir=\x83\x66\x81\x5B\x83\x5E\nk=2\n"},
    };
    TempFolder folder;
    const std::string path = folder.File("settings.ini");
    // One path is overwritten for each case, so no case depends on the file another case left
    // behind.
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(path, c.before);
        ASSERT_TRUE(WriteProfileString(path, c.section, c.key, c.value));
        EXPECT_EQ(ReadFile(path), c.after);
        // Reading back must return the value just written, not the default.
        EXPECT_EQ(GetProfileString(path, c.section, c.key, "(default)", 260), c.value);
    }
}

TEST(ProfileWrite, CreatesAMissingFile) {
    TempFolder folder;
    const std::string path = folder.File("new.ini");
    // The first write creates the file. A write to a new section adds a blank line and then the
    // header.
    ASSERT_TRUE(WriteProfileString(path, "ECGSaveData", "DirHDD", "/home/u/ECGData/"));
    // An empty value is allowed and written as "DirSD=".
    ASSERT_TRUE(WriteProfileString(path, "ECGSaveData", "DirSD", ""));
    ASSERT_TRUE(WriteProfileString(path, "ECGWindowSize", "ECGDataListSizeX", "800"));
    EXPECT_EQ(ReadFile(path), "[ECGSaveData]\nDirHDD=/home/u/ECGData/\nDirSD=\n\n"
                              "[ECGWindowSize]\nECGDataListSizeX=800\n");
    // GetProfileInt parses the stored text as the number 800.
    EXPECT_EQ(GetProfileInt(path, "ECGWindowSize", "ECGDataListSizeX", 0), 800);
}

TEST(ProfileWrite, RefusesWritesThatWouldCorruptTheFile) {
    TempFolder folder;
    const std::string path = folder.File("settings.ini");
    const std::string before = "[A]\nk=1\n";
    WriteFile(path, before);
    struct Refused {
        const char* section;
        const char* key;
        const char* value;
    };
    // Line breaks would add lines the next read takes as keys or sections;
    // the other names would read back as something else, and so would bytes
    // that are not UTF-8 (read back through CP932, or as replacements).
    const Refused refused[] = {
        {"A", "k", "1\n[Injected]\nk=2"},
        {"A", "k", "a\rb"},
        {"A", "k=x", "1"},
        {"A", "", "1"},
        {"A", ";k", "1"},
        {"A", "[k", "1"},
        {"A]", "k", "1"},
        {"", "k", "1"},
        {"A\nB", "k", "1"},
        {"S\xFE[", "k", "1"},
        {"A", "Dir\x83", "1"},
        {"A", "k", "/mnt/\x83\x66\x81"},
    };
    // After each refused write, the file must still equal before, byte for byte.
    for (const Refused& r : refused) {
        SCOPED_TRACE(testing::Message() << r.section << "/" << r.key << "=" << r.value);
        EXPECT_FALSE(WriteProfileString(path, r.section, r.key, r.value));
        EXPECT_EQ(ReadFile(path), before);
    }
}

TEST(ProfileWrite, LeavesAFileItCannotReadAlone) {
    TempFolder folder;
    const std::string big = folder.File("big.ini");
    // A file over 5 MiB is not rewritten: the write fails and the content stays as it was.
    const std::string content = "[S]\nk=v\n" + std::string(5 * 1024 * 1024, ';');
    WriteFile(big, content);
    EXPECT_FALSE(WriteProfileString(big, "S", "k", "new"));
    EXPECT_EQ(ReadFile(big), content);

    const std::string directory = folder.File("dir.ini");
    ASSERT_EQ(::mkdir(directory.c_str(), 0755), 0);
    // A target that is a directory, and a path whose parent folder is missing, both fail.
    EXPECT_FALSE(WriteProfileString(directory, "S", "k", "v"));
    EXPECT_FALSE(WriteProfileString(folder.File("missing/x.ini"), "S", "k", "v"));
}

} // namespace
} // namespace platform
