/*
 * Checks CECGContentsData against files built by test::ValidRecord and BuildRecordFile. It covers
 * where the header, sample area, padding and memo block end, which damage CheckFile reports and
 * how Load then behaves. It also covers how header fields, samples, memo texts and the file name
 * turn into values. Each test writes a file into a temporary folder, sets the path, then calls
 * CheckFile or Load. Load fills the record and counts failures, and after two counted failures it
 * stops reading the file.
 */
#include "records/ECGContentsData.h"

#include "Fixtures.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace records {
namespace {

using test::ValidRecord;
using testsupport::TempFolder;
using testsupport::WriteFile;

// Each call makes a fresh record, so no failure count carries over from one call to the next.
CECGContentsData LoadedFrom(const std::string& path) {
    CECGContentsData record;
    record.SetPath(path);
    record.Load();
    return record;
}

// Takes the file by value, so the caller's string is left as it was.
std::string WithByte(std::string file, std::size_t offset, char value) {
    file[offset] = value;
    return file;
}

// One row of the table below: the file to write and what each query must return after CheckFile
// and Load.
struct LoadCase {
    const char* name;
    const char* fileName;
    std::function<std::string()> bytes;
    RecordFault check; // CheckFile
    bool loaded;       // IsLoaded after Load
    int failures;      // GetLoadFailures after Load
    int samples;       // GetSampleCount after Load
    RecordKind kind;
};

// The rows fix the layout: a 60-byte header (59 bytes is short), then 24 samples in 36 bytes
// ending at offset 96, then 16 padding bytes through offset 111, then the memo block. 4375 samples
// is the most accepted. A record can load and still count a failure: when the memo follows the
// samples directly, when a padding byte is wrong, or when the file is marked unusable. A name not
// ending in ecg gives kNotRecordName and an empty record with no failure counted.
const LoadCase kLoadCases[] = {
    {"largest record", "a.ecg", [] { return ValidRecord(4375, true); }, RecordFault::kNone, true, 0,
     4375, RecordKind::kFromFile},
    {"one sample too many", "a.ecg", [] { return ValidRecord(4376, true); },
     RecordFault::kTooManySamples, false, 1, 0, RecordKind::kFromFile},
    {"odd sample count", "a.ecg", [] { return ValidRecord(13, true); }, RecordFault::kNone, true, 0,
     13, RecordKind::kFromFile},
    {"no samples", "a.ecg", [] { return ValidRecord(0, true); }, RecordFault::kNone, true, 0, 0,
     RecordKind::kFromFile},
    {"wrong magic", "a.ecg", [] { return WithByte(ValidRecord(24, true), 3, 0x0B); },
     RecordFault::kBadMagic, false, 1, 0, RecordKind::kFromFile},
    {"checksum mismatch", "a.ecg", [] { return WithByte(ValidRecord(24, true), 60, 0x01); },
     RecordFault::kBadChecksum, false, 1, 0, RecordKind::kFromFile},
    {"short header", "a.ecg", [] { return ValidRecord(24, true).substr(0, 59); },
     RecordFault::kShortHeader, false, 1, 0, RecordKind::kFromFile},
    {"short sample area", "a.ecg", [] { return ValidRecord(24, true).substr(0, 60 + 36 - 1); },
     RecordFault::kShortSamples, false, 1, 0, RecordKind::kFromFile},
    {"memo right after samples", "a.ecg", [] { return ValidRecord(24, true).erase(96, 16); },
     RecordFault::kNone, true, 1, 24, RecordKind::kFromFile},
    {"one padding byte wrong", "a.ecg", [] { return WithByte(ValidRecord(24, true), 111, 0); },
     RecordFault::kNone, true, 1, 24, RecordKind::kFromFile},
    {"marked unusable", "a.ecg", [] { return ValidRecord(24, true, {.usableMarker = 0xFFFFFFFF}); },
     RecordFault::kMarkedUnusable, true, 1, 24, RecordKind::kFromFile},
    {"capital extension", "B.ECG", [] { return ValidRecord(24, true); }, RecordFault::kNone, true,
     0, 24, RecordKind::kFromFile},
    {"name ending in ecg without dot", "recordecg", [] { return ValidRecord(24, true); },
     RecordFault::kNone, true, 0, 24, RecordKind::kFromFile},
    {"character after the extension", "x.ecgx", [] { return ValidRecord(24, true); },
     RecordFault::kNotRecordName, true, 0, 0, RecordKind::kEmpty},
    {"ends after the padding", "a.ecg", [] { return ValidRecord(24, false); }, RecordFault::kNone,
     true, 0, 24, RecordKind::kFromFile},
    {"ends inside the memo block", "a.ecg", [] { return ValidRecord(24, true).substr(0, 771); },
     RecordFault::kNone, true, 0, 24, RecordKind::kFromFile},
};

TEST(RecordLoad, BoundariesAndDamage) {
    for (const LoadCase& c : kLoadCases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string path = dir.File(c.fileName);
        WriteFile(path, c.bytes());
        CECGContentsData record;
        record.SetPath(path);
        // CheckFile runs before Load and looks at the file alone, so its result does not depend on
        // any load.
        EXPECT_EQ(record.CheckFile(), c.check);
        EXPECT_EQ(record.IsValidFile(), c.check == RecordFault::kNone);
        record.Load();
        EXPECT_EQ(record.IsLoaded(), c.loaded);
        EXPECT_EQ(record.GetLoadFailures(), c.failures);
        EXPECT_EQ(record.GetSampleCount(), c.samples);
        EXPECT_EQ(record.GetKind(), c.kind);
        // Sample numbers count from 1, so the last of n samples carries number n.
        if (c.samples > 0) {
            EXPECT_EQ(record.GetSample(c.samples - 1).number, c.samples);
        }
    }
}

TEST(RecordLoad, MissingAndNonRegularFilesFail) {
    TempFolder dir;
    // A FIFO, a folder and a missing path each count as exactly one failed load.
    ASSERT_EQ(::mkfifo(dir.File("pipe.ecg").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(dir.File("folder.ecg").c_str(), 0700), 0);
    for (const char* name : {"missing.ecg", "pipe.ecg", "folder.ecg"}) {
        SCOPED_TRACE(name);
        CECGContentsData record;
        record.SetPath(dir.File(name));
        EXPECT_FALSE(record.IsValidFile());
        record.Load(); // a FIFO must not block here
        EXPECT_FALSE(record.IsLoaded());
        EXPECT_EQ(record.GetLoadFailures(), 1);
    }
}

TEST(RecordLoad, GivesUpAfterTwoFailures) {
    TempFolder dir;
    const std::string path = dir.File("a.ecg");
    WriteFile(path, ValidRecord(24, true).substr(0, 10));
    CECGContentsData record;
    record.SetPath(path);
    record.Load();
    WriteFile(path, ValidRecord(24, true));
    record.Load();
    EXPECT_TRUE(record.IsLoaded()) << "one failure does not stop later loads";

    // After these loads the count stands at 2; from then on Load leaves the file unread, so the
    // good file written next is not loaded and the count stays 2.
    WriteFile(path, ValidRecord(24, true).substr(0, 10));
    record.Load();
    record.Load();
    EXPECT_EQ(record.GetLoadFailures(), 2);
    WriteFile(path, ValidRecord(24, true));
    record.Load();
    EXPECT_FALSE(record.IsLoaded());
    EXPECT_EQ(record.GetLoadFailures(), 2);
}

TEST(RecordLoad, FailedReloadDropsEarlierSamples) {
    TempFolder dir;
    const std::string path = dir.File("a.ecg");
    WriteFile(path, ValidRecord(24, true));
    CECGContentsData record = LoadedFrom(path);
    ASSERT_EQ(record.GetSampleCount(), 24);

    // Byte 60 is the first byte after the header, and changing it breaks the sample checksum.
    WriteFile(path, WithByte(ValidRecord(24, true), 60, 0x01));
    record.Load();
    EXPECT_FALSE(record.IsLoaded());
    EXPECT_EQ(record.GetSampleCount(), 0);
    // Once the samples are dropped, any index gives the -1 placeholder.
    EXPECT_EQ(record.GetSample(0).number, -1);
}

TEST(RecordLoad, SampleValuesAreScaledAndMasked) {
    TempFolder dir;
    const std::string path = dir.File("a.ecg");
    // Raw values at the bottom, top and middle of the 12-bit range.
    const std::uint16_t samples[] = {0, 4095, 2048};
    WriteFile(path, BuildRecordFile({}, samples, true));
    const CECGContentsData record = LoadedFrom(path);
    ASSERT_EQ(record.GetSampleCount(), 3);

    // Numbers are index + 1; index -1 and index 3 are out of range for three samples, and both
    // give -1 in both fields.
    struct Expected {
        int index, number, value;
    };
    // 4095 scales to 3995, which the 11-bit mask makes 1947.
    for (const Expected& e : {Expected{0, 1, 0}, Expected{1, 2, 1947}, Expected{2, 3, 1998},
                              Expected{-1, -1, -1}, Expected{3, -1, -1}}) {
        SCOPED_TRACE(e.index);
        const auto sample = record.GetSample(e.index);
        EXPECT_EQ(sample.number, e.number);
        EXPECT_EQ(sample.value, e.value);
    }
}

TEST(RecordLoad, HeaderFields) {
    TempFolder dir;
    const std::string path = dir.File("a.ecg");
    // Each field takes an extreme value. kindByte 0xFD has low bits 1, which the next test shows
    // to be dated. deviceValueByte 0xFF comes back as 0x3F, its low six bits. A sample rate of 0
    // is read as 125, and the flags come back whole.
    const RecordFields fields{.recordNumber = 0x002A,
                              .recordedTime = 0xFFFFFFF0, // above 2^31: unsigned in the file
                              .kindByte = 0xFD,
                              .deviceValueByte = 0xFF,
                              .filterByte = 0xFE,
                              .sampleRate = 0,
                              .flags = 0xABCD0020,
                              .heartRate = 250};
    WriteFile(path, ValidRecord(4375, true, fields));
    const CECGContentsData record = LoadedFrom(path);
    ASSERT_TRUE(record.IsLoaded());
    EXPECT_EQ(record.GetRecordNumber(), 0x002A);
    EXPECT_EQ(record.GetRecordTime(), 0xFFFFFFF0LL);
    EXPECT_FALSE(record.IsUndated());
    EXPECT_EQ(record.GetDeviceValue(), 0x3F);
    EXPECT_EQ(record.GetFilter(), 2);
    EXPECT_EQ(record.GetSampleRate(), 125);
    EXPECT_EQ(record.GetFlags(), 0xABCD0020u);
    EXPECT_EQ(record.GetHeartRate(), 250);
    // 4375 samples at 125 per second is 35 seconds, so the duration, view end and range end are
    // all 35000 ms, and the text shows one decimal.
    EXPECT_EQ(record.GetDurationMs(), 35000);
    EXPECT_EQ(record.GetDurationText(), "35.0");
    EXPECT_EQ(record.GetViewEndMs(), 35000);
    EXPECT_EQ(record.GetRangeEndMs(), 35000);
}

TEST(RecordLoad, KindBitsDecideUndated) {
    TempFolder dir;
    const std::string path = dir.File("a.ecg");
    // The high nibble is 0xF in every case, so only the low two bits vary; kinds 0 and 3 are
    // undated.
    for (std::uint8_t kind : {0, 1, 2, 3}) {
        SCOPED_TRACE(int(kind));
        WriteFile(path, ValidRecord(24, true, {.kindByte = std::uint8_t(0xF0 | kind)}));
        EXPECT_EQ(LoadedFrom(path).IsUndated(), kind == 0 || kind == 3);
    }
}

TEST(RecordLoad, DurationText) {
    TempFolder dir;
    const std::string path = dir.File("a.ecg");
    // 4375 samples at 250 per second is 17.5 seconds.
    WriteFile(path, ValidRecord(4375, true, {.sampleRate = 250}));
    EXPECT_EQ(LoadedFrom(path).GetDurationText(), "17.5");
    WriteFile(path, ValidRecord(0, true));
    // A record with no samples and a record never loaded both give Unknown rather than a number.
    EXPECT_EQ(LoadedFrom(path).GetDurationText(), "Unknown");
    EXPECT_EQ(CECGContentsData().GetDurationText(), "Unknown");
}

TEST(RecordLoad, MemoComesOnlyFromACompleteBlockAfterGoodPadding) {
    TempFolder dir;
    const std::string path = dir.File("a.ecg");
    std::string file = ValidRecord(24, true);
    // The situation item reads back as 4, with text "a"; the trailing zero unit does not appear in
    // the text.
    test::PutMemoItem(file, 24, CECGContentsData::kSituation, 4, 2, std::string("a\0", 2));
    WriteFile(path, file);
    EXPECT_EQ(LoadedFrom(path).GetSituation(), 4);
    EXPECT_EQ(LoadedFrom(path).GetSituationText(), "a");

    // Dropping the last byte leaves the memo block incomplete, and a zero at offset 100 spoils the
    // padding; in either case no memo is read and the situation is 0.
    WriteFile(path, file.substr(0, file.size() - 1));
    EXPECT_EQ(LoadedFrom(path).GetSituation(), 0);
    WriteFile(path, WithByte(file, 100, 0));
    EXPECT_EQ(LoadedFrom(path).GetSituation(), 0);
}

TEST(RecordLoad, MemoLengthsAreCut) {
    TempFolder dir;
    const std::string path = dir.File("a.ecg");
    std::string file = ValidRecord(24, true);
    std::string units;
    // 32 UTF-16 units of "a", more than the posture text keeps.
    for (int i = 0; i < 32; ++i) {
        units += std::string("a\0", 2);
    }
    test::PutMemoItem(file, 24, CECGContentsData::kPosture, 1, 61, units);
    const std::size_t comment = MemoBlockOffset(24) + kOffMemoComment;
    // The comment's length field claims 0xFFFF while 192 units of "b" are written; the reader cuts
    // the comment to 140 characters and the posture text to 30.
    test::PutLe16(file, MemoBlockOffset(24) + kOffMemoCommentLength, 0xFFFF);
    for (std::size_t i = 0; i < 384; i += 2) {
        file[comment + i] = 'b';
    }
    WriteFile(path, file);
    const CECGContentsData record = LoadedFrom(path);
    EXPECT_EQ(record.GetPostureText(), std::string(30, 'a'));
    EXPECT_EQ(record.GetComment(), std::string(140, 'b'));
}

TEST(RecordLoad, DamagedMemoTextStillReads) {
    TempFolder dir;
    const std::string path = dir.File("a.ecg");
    std::string file = ValidRecord(24, true);
    // A lone high surrogate, then "x" and one odd byte.
    test::PutMemoItem(file, 24, CECGContentsData::kSymptoms, 256, 5,
                      std::string("\x00\xD8x\0y", 5));
    WriteFile(path, file);
    // The lone surrogate becomes U+FFFD and reading goes on past it, so the "x" after it still
    // appears.
    const std::string text = LoadedFrom(path).GetSymptomText();
    EXPECT_NE(text.find("x"), std::string::npos);
    EXPECT_NE(text.find("\xEF\xBF\xBD"), std::string::npos); // U+FFFD
}

TEST(RecordLoad, FileNameAndSortKey) {
    CECGContentsData dated;
    // The sort key swaps a leading d for z, while the undated p name below keeps its letter, so in
    // string order the d names come after the p names.
    dated.SetPath("/data/d261208233507_002a.ecg");
    EXPECT_EQ(dated.GetFileName(), "d261208233507_002a.ecg");
    EXPECT_EQ(dated.GetSortKey(), "z261208233507_002a.ecg");
    // A limit keeps limit minus three characters and appends "...". 22 is the full length and
    // fits, 21 keeps 18, 10 keeps 7, and 2 leaves only the dots.
    EXPECT_EQ(dated.GetFileName(10), "d261208...");
    EXPECT_EQ(dated.GetFileName(2), "...");
    EXPECT_EQ(dated.GetFileName(22), "d261208233507_002a.ecg");
    EXPECT_EQ(dated.GetFileName(21), "d261208233507_002a...");

    CECGContentsData undated;
    undated.SetPath("/data/p261208233507_002a.ecg");
    EXPECT_EQ(undated.GetSortKey(), "p261208233507_002a.ecg");

    CECGContentsData japanese;
    japanese.SetPath("/data/記録データ.ecg"); // 9 characters
    EXPECT_EQ(japanese.GetFileName(9), "記録データ.ecg");
    // Limits count characters, not bytes, so 6 keeps three Japanese characters before the dots.
    EXPECT_EQ(japanese.GetFileName(6), "記録デ...");
}

} // namespace
} // namespace records
