/*
 * Builds real folders of record files and checks what GatherRecordFolder returns for them. It
 * checks which names count as records, and that damaged or short files are left out and logged. It
 * checks that the returned order follows the folder's own enumeration even when many files are
 * checked on several threads, and that a missing path or a plain file yields nothing. Each
 * gathered record comes back with its header loaded and its samples still unread.
 */
#include "records/RecordFolder.h"

#include "Fixtures.h"
#include "support/AppLogCapture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace records {
namespace {

// The gathered order follows the folder's enumeration, so names are sorted before the tests
// compare them with a fixed list.
std::vector<std::string> SortedNames(const records::RecordPtrs& list) {
    std::vector<std::string> names;
    for (const auto& record : list) {
        names.push_back(record->GetFileName());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(RecordFolder, ListsRecordFilesOnly) {
    testsupport::TempFolder dir;
    const std::string valid = test::ValidRecord(24, true);
    std::string damaged = valid;
    // Offset 70 lies in the sample area, which starts after the 60-byte header, so flipping one
    // bit there makes the file fail its sample checksum.
    damaged[70] ^= 0x10;
    testsupport::WriteFile(dir.File("a.ecg"), valid);
    testsupport::WriteFile(dir.File("b.ECG"), valid);
    testsupport::WriteFile(dir.File("notes.txt"), valid);
    testsupport::WriteFile(dir.File("recordecg"), valid);
    testsupport::WriteFile(dir.File("damaged.ecg"), damaged);
    // A folder whose name ends in .ecg, with a valid record inside it, shows that directories are
    // neither listed nor entered.
    ASSERT_EQ(::mkdir(dir.File("x.ecg").c_str(), 0700), 0);
    testsupport::WriteFile(dir.File("x.ecg/inner.ecg"), valid);
    // The link to the folder is left out, but the link to a file is listed under the link's own
    // name, as the expected list shows.
    ASSERT_EQ(::symlink("x.ecg", dir.File("folderlink.ecg").c_str()), 0);
    ASSERT_EQ(::symlink("a.ecg", dir.File("filelink.ecg").c_str()), 0);
    // Temporary files of saves, however complete, are not records; the one
    // from an earlier version happens to end in "ecg".
    testsupport::WriteFile(dir.File(".c.ecg.Ab12Cd.tmp"), valid);
    testsupport::WriteFile(dir.File("c.ecg.tmpXYZecg"), valid);

    // The case of the extension does not matter and a name only has to end in ecg, so b.ECG and
    // recordecg are kept. notes.txt, the damaged file, the folder, the folder link and both
    // temporary files are not.
    const auto list = GatherRecordFolder(dir.Path());
    EXPECT_EQ(SortedNames(list),
              (std::vector<std::string>{"a.ecg", "b.ECG", "filelink.ecg", "recordecg"}));
    // Gathering loads each header, which gives the sample count, but leaves the samples themselves
    // unread.
    for (const auto& record : list) {
        EXPECT_TRUE(record->IsLoaded());
        EXPECT_FALSE(record->HasSamples()) << "samples are read when a view needs them";
        EXPECT_EQ(record->GetSampleCount(), 24);
        EXPECT_EQ(record->GetPath(), dir.File(record->GetFileName()));
    }
}

// A person asking why a recording is missing from the list finds it in the
// application log, with what is wrong with it; so does a record that fails
// to load later, with its count of failed loads.
TEST(RecordFolder, FilesLeftOutOrNotLoadedAreLogged) {
    testsupport::TempFolder dir;
    // Captures the application log into a file in the same temporary folder, so that its lines can
    // be read back below.
    const testsupport::AppLogCapture log(dir.File("log"));
    const std::string valid = test::ValidRecord(24, true);
    std::string damaged = valid;
    damaged[70] ^= 0x10;
    testsupport::WriteFile(dir.File("a.ecg"), valid);
    testsupport::WriteFile(dir.File("damaged.ecg"), damaged);
    // Ten bytes is shorter than the 60-byte header.
    testsupport::WriteFile(dir.File("short.ecg"), valid.substr(0, 10));
    // notes.txt is not named as a record, so it is skipped without a log line; the valid a.ecg
    // logs nothing either.
    testsupport::WriteFile(dir.File("notes.txt"), "not a record, and not named as one");

    EXPECT_EQ(SortedNames(GatherRecordFolder(dir.Path())), std::vector<std::string>{"a.ecg"});
    CECGContentsData record;
    record.SetPath(dir.File("damaged.ecg"));
    // Each failed load logs one line carrying the running count of failures.
    record.Load();
    record.Load();
    record.Load(); // two failures are enough: no third read, no third line
    CECGContentsData gone;
    // For a path with no file, the line carries the system error text with its errno name.
    gone.SetPath(dir.File("gone.ecg"));
    gone.Load();

    std::vector<std::string> lines = log.Texts("record");
    // The checks run on several threads: their lines come in any order.
    ASSERT_GE(lines.size(), 2u);
    // Only the two list lines come from the parallel checks, so only they are sorted; the load
    // lines follow in call order.
    std::sort(lines.begin(), lines.begin() + 2);
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  dir.File("damaged.ecg") + ": left out of the list, bad sample checksum",
                  dir.File("short.ecg") + ": left out of the list, shorter than a header",
                  dir.File("damaged.ecg") + ": not loaded, bad sample checksum; failed loads 1",
                  dir.File("damaged.ecg") + ": not loaded, bad sample checksum; failed loads 2",
                  dir.File("gone.ecg") +
                      ": not loaded, cannot be opened (No such file or directory (ENOENT)); "
                      "failed loads 1",
              }));
}

// Enough files for the checks and loads to be shared between threads.
TEST(RecordFolder, LargeFolderKeepsEnumerationOrder) {
    testsupport::TempFolder dir;
    std::string damaged = test::ValidRecord(24, true);
    damaged[70] ^= 0x10;
    for (int i = 0; i < 300; ++i) {
        // 7919 shares no factor with 1000, so i * 7919 % 1000 gives 300 distinct names, scattered
        // rather than in creation order; for example, i = 1 gives r919.ecg.
        const std::string name = "r" + std::to_string(i * 7919 % 1000) + ".ecg";
        testsupport::WriteFile(dir.File(name),
                               i % 7 == 3 ? damaged : test::ValidRecord(24 + i, true));
    }
    std::vector<std::string> expected;
    // The expected order is the directory iterator's own, keeping only the files that IsValidFile
    // accepts.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        CECGContentsData probe;
        probe.SetPath(entry.path().string());
        if (probe.IsValidFile()) {
            expected.push_back(entry.path().filename().string());
        }
    }
    // 300 files minus 43 damaged leaves 257, so this guard confirms that the folder really is
    // large.
    ASSERT_GT(expected.size(), 200u);

    const auto list = GatherRecordFolder(dir.Path());
    std::vector<std::string> names;
    for (const auto& record : list) {
        names.push_back(record->GetFileName());
    }
    EXPECT_EQ(names, expected);

    // Each gathered record is compared with one loaded alone on this thread, to show that the
    // shared loads read the same counts.
    for (const auto& record : list) {
        CECGContentsData alone;
        alone.SetPath(record->GetPath());
        alone.Load();
        ASSERT_TRUE(record->IsLoaded()) << record->GetFileName();
        EXPECT_EQ(record->GetSampleCount(), alone.GetSampleCount()) << record->GetFileName();
    }
}

TEST(RecordFolder, UnreadableFolderGivesEmptyList) {
    testsupport::TempFolder dir;
    // A missing folder and an empty path both give an empty list rather than an error.
    EXPECT_TRUE(GatherRecordFolder(dir.File("missing")).empty());
    EXPECT_TRUE(GatherRecordFolder("").empty());
    testsupport::WriteFile(dir.File("a.ecg"), test::ValidRecord(24, true));
    EXPECT_TRUE(GatherRecordFolder(dir.File("a.ecg")).empty()) << "a file is not a folder";
}

} // namespace
} // namespace records
