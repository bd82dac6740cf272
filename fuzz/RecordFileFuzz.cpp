// A record file's bytes, memo block included: whatever they hold, loading
// never reads outside them, every sample and memo text the record gives is
// in range, and a record that saves reads back as it was.
#include "FuzzSupport.h"

#include "platform/CodePage.h"
#include "platform/Files.h"
#include "records/ECGContentsData.h"

namespace {

using records::CECGContentsData;

// What a window, list or report takes from a loaded record.
struct Shown {
    int count = 0;
    std::int64_t time = 0;
    std::uint16_t number = 0;
    std::uint32_t flags = 0;
    std::uint16_t heartRate = 0;
    int rate = 0;
    std::string comment;
    std::string texts[4];
    std::uint16_t codes[4] = {};
};

Shown Show(const CECGContentsData& record) {
    Shown shown;
    shown.count = record.GetSampleCount();
    shown.time = record.GetRecordTime();
    shown.number = record.GetRecordNumber();
    shown.flags = record.GetFlags();
    shown.heartRate = record.GetHeartRate();
    shown.rate = record.GetSampleRate();
    shown.comment = record.GetComment();
    shown.texts[0] = record.GetSituationText();
    shown.texts[1] = record.GetSymptomText();
    shown.texts[2] = record.GetPositionText();
    shown.texts[3] = record.GetPostureText();
    shown.codes[0] = record.GetSituation();
    shown.codes[1] = record.GetSymptoms();
    shown.codes[2] = record.GetPosition();
    shown.codes[3] = record.GetPosture();
    FUZZ_CHECK(platform::IsValidUtf8(shown.comment));
    for (const std::string& text : shown.texts)
        FUZZ_CHECK(platform::IsValidUtf8(text));
    FUZZ_CHECK(shown.rate > 0);
    FUZZ_CHECK(record.GetDurationMs() >= 0);
    FUZZ_CHECK(!record.GetDurationText().empty());
    for (int i = 0; i < shown.count; ++i) {
        const CECGContentsData::Sample sample = record.GetSample(i);
        FUZZ_CHECK(sample.number == i + 1);
        FUZZ_CHECK(sample.value >= 0 && sample.value <= 2047);
    }
    FUZZ_CHECK(record.GetSample(-1).number == -1);
    FUZZ_CHECK(record.GetSample(shown.count).number == -1);
    return shown;
}

void ExpectSameSamples(const CECGContentsData& a, const CECGContentsData& b) {
    FUZZ_CHECK(a.GetSampleCount() == b.GetSampleCount());
    for (int i = 0; i < a.GetSampleCount(); ++i)
        FUZZ_CHECK(a.GetSample(i).value == b.GetSample(i).value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::ScratchFolder folder;
    static const std::string path = platform::JoinPath(folder.Path(), "d240105150405_0001.ecg");

    CECGContentsData record;
    record.SetPath(path);
    record.LoadBytes(fuzz::Bytes(data, size));
    if (!record.IsLoaded())
        return 0;
    const Shown loaded = Show(record);
    if (loaded.count == 0)
        return 0;

    // The memo dialog's edits: texts of any length and content go through
    // the setters' cut to 30 code units.
    record.SetSituationText(loaded.comment);
    record.SetSymptomText(loaded.texts[3] + loaded.texts[2]);
    record.SetPosition(static_cast<std::uint16_t>(loaded.codes[2] ^ 0x8001));
    const Shown edited = Show(record);
    FUZZ_CHECK(platform::Utf16Length(edited.texts[0]) <= 30);
    FUZZ_CHECK(platform::Utf16Length(edited.texts[1]) <= 30);

    platform::RemoveFile(path);
    if (record.Save() == 0) {
        // Refused: a record whose tail could not be read in keeps its file.
        FUZZ_CHECK(!platform::FileExists(path));
        return 0;
    }
    CECGContentsData again;
    again.SetPath(path);
    again.Load();
    FUZZ_CHECK(again.IsLoaded());
    const Shown reread = Show(again);
    ExpectSameSamples(record, again);
    FUZZ_CHECK(reread.time == edited.time && reread.number == edited.number);
    FUZZ_CHECK(reread.flags == edited.flags && reread.heartRate == edited.heartRate);
    FUZZ_CHECK(reread.rate == edited.rate);
    // The saved file is whole (its padding clean, its memo there): only a
    // record marked unusable still fails, and then both checks say so.
    FUZZ_CHECK(again.IsValidFile() == (again.GetLoadFailures() == 0));
    if (again.GetLoadFailures() != 0) {
        FUZZ_CHECK(record.GetLoadFailures() != 0);
        return 0;
    }
    FUZZ_CHECK(reread.comment == edited.comment);
    for (int k = 0; k < 4; ++k) {
        FUZZ_CHECK(reread.texts[k] == edited.texts[k]);
        FUZZ_CHECK(reread.codes[k] == edited.codes[k]);
    }
    return 0;
}
