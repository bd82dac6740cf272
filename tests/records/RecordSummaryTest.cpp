// Records kept as summaries: what a summary holds without its samples,
// samples read on demand while held and forgotten after, a file that
// changed under a summary, a memo saved from a summary, and the cache that
// keeps summaries between runs.
#include "records/ECGContentsData.h"
#include "records/SampleHold.h"
#include "records/SummaryCache.h"

#include "Fixtures.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>

namespace records {
namespace {

using testsupport::ReadFile;
using testsupport::TempFolder;
using testsupport::WriteFile;

constexpr std::size_t kN = 1000;

// Builds a valid record of kN samples with record number 7 and heart rate 64, then writes a
// position memo item. The explicit length 4 keeps the embedded NUL bytes in the string, and the
// summary test expects the position text to read V4.
std::string MemoFile() {
    std::string file = test::ValidRecord(kN, true, {.recordNumber = 7, .heartRate = 64});
    test::PutMemoItem(file, kN, CECGContentsData::kPosition, 8, 4,
                      std::string("V\0"
                                  "4\0",
                                  4));
    return file;
}

// Each test gets a fresh temporary folder holding one record file written from MemoFile, so no
// test sees another's changes.
class RecordSummaryTest : public ::testing::Test {
protected:
    // Returns a record that has read only its summary through LoadSummary, not a whole Load. Tests
    // compare it with a second record that has a whole Load on the same path.
    CECGContentsData Summary() {
        CECGContentsData record;
        record.SetPath(path);
        record.LoadSummary();
        return record;
    }

    TempFolder folder;
    std::string path = folder.Write("d2401010000_0007.ecg", MemoFile());
};

TEST_F(RecordSummaryTest, ASummaryShowsEverythingButTheSamples) {
    CECGContentsData whole;
    whole.SetPath(path);
    whole.Load();
    const CECGContentsData summary = Summary();
    EXPECT_TRUE(summary.IsLoaded());
    EXPECT_FALSE(summary.HasSamples());
    EXPECT_EQ(summary.GetSampleCount(), whole.GetSampleCount());
    EXPECT_EQ(summary.GetHeartRate(), 64);
    EXPECT_EQ(summary.GetPositionText(), "V4");
    EXPECT_EQ(summary.GetDurationMs(), whole.GetDurationMs());
    // A summary answers GetSample with the value -1 instead of reading the file, while the whole
    // load still has its samples.
    EXPECT_EQ(summary.GetSample(0).value, -1) << "no sample without a hold";
    EXPECT_TRUE(whole.HasSamples());
}

TEST_F(RecordSummaryTest, HoldsReadTheSamplesAndTheLastOneForgetsThem) {
    const CECGContentsData summary = Summary();
    CECGContentsData whole;
    whole.SetPath(path);
    whole.Load();
    {
        // Holds nest. The inner one ends at its closing brace without dropping samples the outer
        // one still needs, so the samples go only when the last hold ends. ASSERT stops the test
        // if the file cannot be read, since the comparisons below would mean nothing.
        const CSampleHold outer(summary);
        ASSERT_TRUE(outer);
        {
            const CSampleHold inner(summary);
            EXPECT_TRUE(inner);
        }
        EXPECT_TRUE(summary.HasSamples()) << "the outer hold still needs them";
        // Spot checks the first, a middle and the last sample against the whole load.
        for (int i : {0, 1, 499, static_cast<int>(kN) - 1})
            EXPECT_EQ(summary.GetSample(i).value, whole.GetSample(i).value) << i;
    }
    EXPECT_FALSE(summary.HasSamples());
    // A whole load keeps its samples whatever holds come and go.
    { const CSampleHold hold(whole); }
    EXPECT_TRUE(whole.HasSamples());
}

TEST_F(RecordSummaryTest, AFileThatChangedOrWentGivesNoSamples) {
    const CECGContentsData summary = Summary();
    std::string changed = ReadFile(path);
    // Flips one bit three bytes past the header. The file keeps its length, yet the hold still
    // refuses it.
    changed[kHeaderSize + 3] ^= 0x01;
    WriteFile(path, changed);
    EXPECT_FALSE(CSampleHold(summary)) << "damaged samples";

    // A valid record with record number 8 under the same name is refused as well, so a summary
    // matches only the recording it was taken from.
    WriteFile(path, test::ValidRecord(kN, true, {.recordNumber = 8}));
    EXPECT_FALSE(CSampleHold(summary)) << "another recording under the name";

    std::filesystem::remove(path);
    // Once the file is gone the hold fails and leaves the summary without samples.
    EXPECT_FALSE(CSampleHold(summary));
    EXPECT_FALSE(summary.HasSamples());
}

TEST_F(RecordSummaryTest, AMemoSavedFromASummaryKeepsTheSamplesOfTheFile) {
    const std::string before = ReadFile(path);
    CECGContentsData summary = Summary();
    summary.SetPosture(4);
    // Save returns 1 and leaves the summary without samples again. The file keeps its size and
    // every byte before MemoBlockOffset(kN), so only bytes from the memo block on may differ.
    ASSERT_EQ(summary.Save(), 1);
    EXPECT_FALSE(summary.HasSamples());
    const std::string after = ReadFile(path);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.substr(0, MemoBlockOffset(kN)), before.substr(0, MemoBlockOffset(kN)));
    // A fresh summary reads posture 4 back from the file, so the memo reached the disk.
    EXPECT_EQ(Summary().GetPosture(), 4);

    // Samples that are no longer the loaded ones are never written back.
    std::string damaged = after;
    // Alters the first byte after the header in the saved file. The held summary no longer matches
    // it, so Save returns 0 and the file stays byte for byte as it was damaged.
    damaged[kHeaderSize] ^= 0x10;
    WriteFile(path, damaged);
    summary.SetPosture(8);
    EXPECT_EQ(summary.Save(), 0);
    EXPECT_EQ(ReadFile(path), damaged);
}

// The cache is only ever a shortcut: what it gives back is the summary the
// file gave, and anything it cannot vouch for is thrown away whole.
class SummaryCacheTest : public RecordSummaryTest {
protected:
    // Resets the summaries to the test folder before gathering, so every entry belongs to that
    // folder.
    CFolderSummaries Gathered() {
        CFolderSummaries summaries;
        summaries.Reset(folder.Path());
        GatherRecordFolder(folder.Path(), &summaries);
        return summaries;
    }
    // Views the string's bytes without copying. The span is valid only while the string lives,
    // which is why each caller passes a named string.
    static std::span<const std::uint8_t> Bytes(const std::string& text) {
        return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
    }
};

TEST_F(SummaryCacheTest, ARecordComesBackAsItsFileGaveIt) {
    folder.Write("d2401010001_0008.ecg", test::ValidRecord(kN, false, {.recordNumber = 8}));
    const CFolderSummaries gathered = Gathered();
    ASSERT_EQ(gathered.Entries().size(), 2u);
    // Serialises the gathered summaries, which ParseSummaryCache must rebuild for the same folder
    // path.
    const std::string bytes = SummaryCacheBytes(gathered);

    CFolderSummaries restored;
    ASSERT_TRUE(ParseSummaryCache(Bytes(bytes), folder.Path(), restored));
    // Restoring from the cache does not count as a change.
    EXPECT_FALSE(restored.Changed());
    ASSERT_EQ(restored.Entries().size(), 2u);
    for (const auto& [name, entry] : gathered.Entries()) {
        // at() throws if a name is missing, so a lost entry fails the test instead of reading a
        // default.
        const auto& other = restored.Entries().at(name);
        EXPECT_EQ(other.stamp, entry.stamp);
        const CECGContentsData& a = *entry.record;
        const CECGContentsData& b = *other.record;
        EXPECT_EQ(b.GetPath(), a.GetPath());
        EXPECT_EQ(b.GetRecordNumber(), a.GetRecordNumber());
        EXPECT_EQ(b.GetSampleCount(), a.GetSampleCount());
        EXPECT_EQ(b.GetAnalysisClass(), a.GetAnalysisClass());
        EXPECT_EQ(b.GetHeartRate(), a.GetHeartRate());
        EXPECT_EQ(b.GetMemoBytes(), a.GetMemoBytes());
        EXPECT_TRUE(b.IsLoaded());
        // The restored record holds only a summary, yet a hold still reads and checks its samples
        // from the file.
        EXPECT_TRUE(CSampleHold(b)) << "its samples are still read from the file";
    }
}

TEST_F(SummaryCacheTest, ACacheItCannotVouchForIsIgnored) {
    const std::string good = SummaryCacheBytes(Gathered());
    std::string flipped = good;
    // Flips one bit of the middle byte and keeps the length.
    flipped[good.size() / 2] ^= 0x01;
    std::string header = good;
    // Replaces the first "ECG" newline marker in the cache bytes. The checksum is redone below, so
    // only the record check is left to reject it.
    header[good.find("ECG\n")] = 'X'; // the record's magic
    const struct {
        const char* name;
        std::string bytes;
        std::string folder;
    } cases[] = {
        {"a flipped byte", flipped, folder.Path()},
        {"cut short", good.substr(0, good.size() - 9), folder.Path()},
        {"empty", "", folder.Path()},
        {"another folder's", good, folder.Path() + "/other"},
        {"a record that is none, behind a good checksum", header, folder.Path()},
    };
    for (const auto& c : cases) {
        CFolderSummaries summaries;
        std::string bytes = c.bytes;
        // Only the last case is resealed; every other case must fail as it stands.
        if (std::string(c.name).starts_with("a record")) {
            // Seal the tampered body with a checksum that fits it.
            std::uint64_t hash = 14695981039346656037ull;
            // Hashes every byte except the last eight, xoring each one in and then multiplying by
            // the constant. It stores the 64-bit result low byte first in those last eight bytes.
            for (std::size_t i = 0; i + 8 < bytes.size(); ++i) {
                hash ^= static_cast<unsigned char>(bytes[i]);
                hash *= 1099511628211ull;
            }
            for (int i = 0; i < 8; ++i)
                bytes[bytes.size() - 8 + i] = static_cast<char>((hash >> (8 * i)) & 0xFF);
        }
        // On each failure the parse leaves no entries and still keeps the folder it was given,
        // even another folder's path.
        EXPECT_FALSE(ParseSummaryCache(Bytes(bytes), c.folder, summaries)) << c.name;
        EXPECT_TRUE(summaries.Entries().empty()) << c.name;
        EXPECT_EQ(summaries.Folder(), c.folder) << c.name;
    }
}

// The folder holds a single file, so each gathering returns one record.
TEST_F(SummaryCacheTest, AGatheringTrustsOnlyAnEntryWhoseFileIsUnchanged) {
    CFolderSummaries summaries = Gathered();
    const RecordRef first = summaries.Entries().begin()->second.record;
    // MarkSaved clears the changed state, so the next check shows that an unchanged file adds no
    // change.
    summaries.MarkSaved();
    const RecordPtrs again = GatherRecordFolder(folder.Path(), &summaries);
    ASSERT_EQ(again.size(), 1u);
    // The same record pointer means the entry was reused rather than rebuilt.
    EXPECT_EQ(again.front(), first) << "an unchanged file is not read again";
    EXPECT_FALSE(summaries.Changed());

    std::string file = ReadFile(path);
    // Writes posture 4 straight into the file bytes.
    test::PutMemoItem(file, kN, CECGContentsData::kPosture, 4, 0, "");
    // Saved as every save is: a new file renamed into place.
    WriteFile(path + ".new", file);
    std::filesystem::rename(path + ".new", path);
    const RecordPtrs changed = GatherRecordFolder(folder.Path(), &summaries);
    ASSERT_EQ(changed.size(), 1u);
    // The rename changed the file, so gathering builds a new record that reads posture 4 and marks
    // the summaries changed.
    EXPECT_NE(changed.front(), first);
    EXPECT_EQ(changed.front()->GetPosture(), 4);
    EXPECT_TRUE(summaries.Changed());
}

} // namespace
} // namespace records
