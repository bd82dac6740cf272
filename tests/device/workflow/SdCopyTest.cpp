/*
 * Tests copying recordings from a card. RecorderFolder maps the configured card folder under a
 * mount point, BuildSdFileList checks the source and destination and fills the fixture's
 * SdCopyPlan, and CSdCopyWorker copies the planned files into the data folder, reporting through
 * FakeWorkerHost. Copies are named from the recording, recordings already present are skipped and
 * the card is left in place. A copy that fails at any file-system call must leave each recording
 * whole once or not at all. BuildSdFileList must fill the plan before each worker run.
 */
#include "device/workflow/SdCopy.h"
#include "FakeWorkerHost.h"
#include "records/RecordBuilder.h"
#include "support/AppLogCapture.h"
#include "support/FaultSteps.h"
#include "support/ScriptedPrompts.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace device {
namespace {

using testsupport::FakeWorkerHost;
using testsupport::ScriptedPrompts;
using testsupport::TempFolder;

// A valid record with 100 samples of one level; different levels give different bytes for the same
// time.
std::string Record(std::uint32_t recorded, std::uint16_t level = 2000) {
    records::RecordFields fields;
    fields.recordedTime = recorded;
    return records::BuildRecordFile(fields, std::vector<std::uint16_t>(100, level), true);
}

// Sorted file contents rather than names, so a comparison does not depend on the names the copy
// chose.
std::vector<std::string> Contents(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.push_back(testsupport::ReadFile(entry.path().string()));
    std::sort(files.begin(), files.end());
    return files;
}

TEST(RecorderFolder, BelowTheCardsMountPoint) {
    // A drive-letter setting keeps only what follows the drive, backslashes become slashes and an
    // empty setting takes the default folder; every result ends in a slash.
    const std::pair<std::string, std::string> cases[] = {
        {"", "/media/u/CARD/Vtq520/data/"},
        {"E:\\Vtq520\\data\\", "/media/u/CARD/Vtq520/data/"},
        {"F:\\ecg", "/media/u/CARD/ecg/"},
        {"Vtq520/data", "/media/u/CARD/Vtq520/data/"},
    };
    for (const auto& [dirSd, expected] : cases)
        EXPECT_EQ(RecorderFolder("/media/u/CARD", dirSd), expected) << dirSd;
}

class SdCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "JST-9", 1);
        tzset();
        std::filesystem::create_directories(folder.File("data"));
    }
    TempFolder folder;
    ScriptedPrompts prompts;
    FakeWorkerHost host;
    SdCopyPlan plan;
};

// Only the lower-case .ecg extension counts, so b.ECG and c.txt are skipped; the destination comes
// back with a trailing slash.
TEST_F(SdCopyTest, ListsOnlyLowerCaseEcgFiles) {
    folder.Write("card/a.ecg", Record(1704434645));
    folder.Write("card/b.ECG", Record(1704434645));
    folder.Write("card/c.txt", "x");
    EXPECT_EQ(BuildSdFileList(folder.File("card"), folder.File("data"), prompts, plan), 1);
    ASSERT_EQ(plan.files.size(), 1u);
    EXPECT_EQ(plan.files[0], folder.File("card/a.ecg"));
    EXPECT_EQ(plan.destination, folder.File("data/"));
}

// Each refusal returns 0 and shows exactly one message: no card folder, no data folder, a
// destination that is the card itself, or a card with no record files.
TEST_F(SdCopyTest, RefusalsSayWhy) {
    folder.Write("card/x.txt", "x");
    const struct {
        std::string source, destination, message;
    } cases[] = {
        {folder.File("nocard"), folder.File("data"), "SD not find"},
        {folder.File("card"), folder.File("nodata"), "HDD Error"},
        {folder.File("card"), folder.File("card/"), "can not copy 2"},
        {folder.File("card"), folder.File("data"), "HDD not find"},
    };
    for (const auto& c : cases) {
        prompts.shown.clear();
        EXPECT_EQ(BuildSdFileList(c.source, c.destination, prompts, plan), 0);
        ASSERT_EQ(prompts.shown.size(), 1u);
        EXPECT_EQ(prompts.shown[0].text, c.message);
    }
}

TEST_F(SdCopyTest, CopiesByTimeSkipsWhatIsThereAndCountsFailures) {
    // Ten records one second apart plus one unreadable file make 11 listed files.
    for (int i = 0; i < 10; ++i)
        folder.Write("card/r" + std::to_string(i) + ".ecg", Record(1704434645 + i));
    folder.Write("card/broken.ecg", "not a record");
    ASSERT_EQ(BuildSdFileList(folder.File("card"), folder.File("data"), prompts, plan), 11);

    // Three are already in the data folder under their copy names.
    for (int i = 0; i < 3; ++i) {
        // Copies r0 to r2 one at a time so the main run finds them already present.
        SdCopyPlan one{
            plan.source, plan.destination, {folder.File("card/r" + std::to_string(i) + ".ecg")}};
        CSdCopyWorker(host, "%d/%d", one).Run();
    }
    // A new host so the counts below cover only the main run.
    host = FakeWorkerHost();

    const testsupport::AppLogCapture log(folder.File("log"));
    CSdCopyWorker worker(host, "%d/%d", plan);
    worker.Run();
    // Of 11 files, 7 are copied, 3 are skipped as present and the broken one is not copied.
    EXPECT_EQ(log.Texts("import"),
              std::vector<std::string>{
                  "from the card " + plan.source + " into " + plan.destination +
                  ": 11 files, 7 copied, 1 not copied; failed: 1 recording could not be copied."});
    EXPECT_EQ(host.added.size(), 7u);
    EXPECT_EQ(host.range, 11);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], "1 recording could not be copied.");
    EXPECT_EQ(host.closeRequests, 1);
    EXPECT_EQ(worker.GetCancelState(), kCancelled);
    // The copy of r0 is named from its recorded time in the local zone, not from its card name.
    EXPECT_TRUE(std::filesystem::exists(folder.File("data/2024_01_05_[03_04_05_PM]_M.ecg")));
    // The card is only read.
    EXPECT_TRUE(std::filesystem::exists(folder.File("card/r0.ecg")));
}

// The same time with different samples: both must be copied, so neither naming nor the present
// check may rest on the time alone.
TEST_F(SdCopyTest, TwoRecordingsOfOneTimeAndClassAreBothCopied) {
    const std::string first = Record(1704434645, 2000);
    const std::string second = Record(1704434645, 2100);
    folder.Write("card/ECG_0001.ecg", first);
    folder.Write("card/ECG_0002.ecg", second);
    ASSERT_EQ(BuildSdFileList(folder.File("card"), folder.File("data"), prompts, plan), 2);
    CSdCopyWorker(host, "%d/%d", plan).Run();
    EXPECT_EQ(host.added.size(), 2u);
    EXPECT_TRUE(host.messages.empty());
    std::vector<std::string> expected{first, second};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Contents(folder.File("data")), expected);

    // Copied again, both are there already.
    host = FakeWorkerHost();
    // Run again, the worker finds both present and adds nothing.
    CSdCopyWorker(host, "%d/%d", plan).Run();
    EXPECT_TRUE(host.added.empty());
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(Contents(folder.File("data")), expected);
}

// For ENOSPC and EIO each file-system call of a full copy fails in turn; after each, the data
// folder must hold no temporary file and only exact card recordings, none twice, with the host
// told of every one added.
TEST_F(SdCopyTest, ACopyThatFailsAtAnyStepLeavesEveryRecordingOnceOrNotAtAll) {
    std::vector<std::string> card;
    for (int i = 0; i < 3; ++i) {
        card.push_back(Record(1704434645 + i, static_cast<std::uint16_t>(1000 + i)));
        folder.Write("card/r" + std::to_string(i) + ".ecg", card.back());
    }
    ASSERT_EQ(BuildSdFileList(folder.File("card"), folder.File("data"), prompts, plan), 3);
    for (const int error : {ENOSPC, EIO}) {
        SCOPED_TRACE(error);
        testsupport::ForEachFailingCall(
            error,
            [&] {
                // Each attempt starts from an empty data folder and a new host.
                std::filesystem::remove_all(folder.File("data"));
                std::filesystem::create_directories(folder.File("data"));
                host = FakeWorkerHost();
            },
            [&] { CSdCopyWorker(host, "%d/%d", plan).Run(); },
            [&](std::uint64_t) {
                EXPECT_TRUE(testsupport::TemporaryFiles(folder.File("data")).empty());
                const std::vector<std::string> copied = Contents(folder.File("data"));
                for (const std::string& file : copied)
                    EXPECT_EQ(std::count(card.begin(), card.end(), file), 1);
                EXPECT_EQ(std::set<std::string>(copied.begin(), copied.end()).size(),
                          copied.size());
                EXPECT_EQ(host.added.size(), copied.size());
                // A shortfall must reach the user as a message.
                if (copied.size() < card.size()) {
                    EXPECT_FALSE(host.messages.empty()) << "a failed copy is told";
                }
            });
    }
}

// A cancel before Run copies nothing and sets no progress range, but the worker still asks once to
// close.
TEST_F(SdCopyTest, CancelledBeforeStartCopiesNothing) {
    folder.Write("card/a.ecg", Record(1704434645));
    ASSERT_EQ(BuildSdFileList(folder.File("card"), folder.File("data"), prompts, plan), 1);
    CSdCopyWorker worker(host, "%d/%d", plan);
    worker.RequestCancel();
    worker.Run();
    EXPECT_TRUE(host.added.empty());
    EXPECT_EQ(host.range, 0);
    EXPECT_EQ(host.closeRequests, 1);
}

} // namespace
} // namespace device
