// Writes the fuzz targets' first inputs, one folder per target, made by the
// project's own builders: record files, device blocks and frames, simulator
// states, settings files and the shipped language files. Nothing here is a
// file from elsewhere; a fuzz build makes them afresh.
//
//   fuzz_seeds OUTPUT-FOLDER
#include "CardImage.h"

#include "device/DeviceBlocks.h"
#include "device/Frame.h"
#include "device/sim/SimCard.h"
#include "device/sim/SimDevice.h"
#include "device/sim/SimMemory.h"
#include "device/sim/SimState.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/ProfileBytes.h"
#include "platform/ShareFolder.h"
#include "records/ECGContentsData.h"
#include "records/RecordBuilder.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace device;
using namespace device::sim;

// 2026-12-08 23:35:07 in UTC+9.
constexpr std::int64_t kNewest = 1796740507;

// Writes seeds into one folder per target under the output folder. Target must come before Add,
// since Add names its file inside the current target folder.
class SeedWriter {
public:
    explicit SeedWriter(std::string folder) : m_folder(std::move(folder)) {}

    void Target(const std::string& name) {
        m_target = platform::JoinPath(m_folder, name);
        // Numbering restarts per target, so each folder holds seed-1, seed-2 and so on.
        m_count = 0;
        if (!platform::CreateFolderTree(m_target))
            Fail(m_target);
    }
    void Add(std::string_view bytes) {
        // The pre-increment makes the first seed of a target seed-1, not seed-0.
        const std::string path = platform::JoinPath(m_target, "seed-" + std::to_string(++m_count));
        if (!platform::WriteFileAtomic(path, bytes))
            Fail(path);
    }
    // Byte vectors go through the text overload, so both kinds of seed are written the same way.
    void Add(const Bytes& bytes) {
        Add(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

private:
    // Any folder or file that cannot be made ends the whole run with status 1, so a partial seed
    // set never ends as success.
    [[noreturn]] static void Fail(const std::string& path) {
        std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", path.c_str());
        std::exit(1);
    }

    std::string m_folder;
    std::string m_target;
    int m_count = 0;
};

// The samples climb by 37 and keep only the low 12 bits, so they wrap within 0..4095: for example,
// i = 111 gives 4107, which becomes 11.
std::vector<std::uint16_t> Ramp(std::size_t n) {
    std::vector<std::uint16_t> samples(n);
    for (std::size_t i = 0; i < n; ++i)
        samples[i] = static_cast<std::uint16_t>((i * 37) & 0xFFF);
    return samples;
}

// A record with its memo filled in as the memo dialog saves it.
std::string WithMemo(const std::string& file, const std::string& scratch) {
    // The record's path lies in the scratch folder, so Save writes there and not into a target
    // folder.
    records::CECGContentsData record;
    record.SetPath(platform::JoinPath(scratch, "memo.ecg"));
    record.LoadBytes(std::span(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()));
    record.SetSituation(3);
    record.SetSituationText("階段を上った後");
    record.SetSymptoms(0x0005);
    record.SetSymptomText("胸が苦しい, short of breath");
    record.SetPosition(8);
    record.SetPosture(2);
    // Save's result is not checked. If the saved file cannot be read back, the file without its
    // memo is returned instead.
    record.Save();
    return platform::ReadWholeFile(record.GetPath(), records::kMaxRecordFileSize).value_or(file);
}

void RecordFiles(SeedWriter& out, const std::string& scratch) {
    out.Target("record_file");
    records::RecordFields fields;
    fields.recordNumber = 0x2A;
    fields.recordedTime = static_cast<std::uint32_t>(kNewest);
    fields.heartRate = 72;
    fields.flags = 0x0020;
    // Counts 1 and 13 pass false as the last argument and counts 2 and 24 pass true, so both
    // settings are seeded.
    for (const std::size_t n : {1u, 2u, 13u, 24u})
        out.Add(records::BuildRecordFile(fields, Ramp(n), n % 2 == 0));
    out.Add(WithMemo(records::BuildRecordFile(fields, Ramp(125), true), scratch));
    // The fields keep their earlier values; only these two change for the last built file.
    fields.kindByte = 0;
    fields.usableMarker = 0xFFFFFFFF;
    out.Add(records::BuildRecordFile(fields, Ramp(7), true));
    SimRecordingPlan plan;
    plan.sampleCount = 250;
    out.Add(CardRecordFile(plan));
}

void Frames(SeedWriter& out) {
    out.Target("frame_std");
    // Each of the three statuses gets an empty and a 16-byte payload, making six seeds.
    for (const std::uint8_t status : {std::uint8_t{0}, std::uint8_t{1}, kStatusNoRetry}) {
        out.Add(BuildStandardResponse(kCmdAccessStart, {}, status));
        out.Add(BuildStandardResponse(kCmdSingleAccess, Bytes(16, 0x5A), status));
    }
    // Uses a payload of kMaxStdData bytes, the largest size this builder is given here.
    out.Add(BuildStandardResponse(kCmdAccessEnd, Bytes(kMaxStdData, 0x11), 0));

    out.Target("frame_ext");
    const RecordBlock block = BuildRecordingBlock(SimRecordingPlan{});
    // Extended responses are seeded with a whole recording block, a short payload and an empty one
    // that uses a zero marker.
    out.Add(BuildExtendedResponse(kCmdLongRead, block, 0, kExtendedMarker));
    out.Add(BuildExtendedResponse(kCmdLongRead, Bytes(8, 0x3C), 0x05, kExtendedMarker));
    out.Add(BuildExtendedResponse(kCmdLongRead, {}, kStatusNoRetry, 0x00));
}

SimMemory SampleMemory(int recordings) {
    SimMemory memory;
    // The position is set before the recordings are stored, so StoreRecording starts from 98.
    memory.position = 98;
    for (const SimRecordingPlan& plan : VariedRecordings(recordings, kNewest, true, 1, 3))
        StoreRecording(memory, BuildRecordingBlock(plan));
    return memory;
}

void Simulator(SeedWriter& out) {
    out.Target("sim_state");
    // Seeds an empty state, then one with a recording, an unset clock and an offset of minus one
    // day (86400 seconds).
    out.Add(FormatSimState(SimMemory{}));
    SimMemory memory = SampleMemory(1);
    memory.clockSet = false;
    memory.clockOffset = -86400;
    out.Add(FormatSimState(memory));

    out.Target("sim_request");
    // Each block comes from its own fresh SampleMemory(2). The Prepare calls then change the
    // copies before they are sent as write payloads.
    std::array<std::uint8_t, kControlBlockSize> index = IndexBlockOf(SampleMemory(2));
    std::array<std::uint8_t, kControlBlockSize> status = StatusBlockOf(SampleMemory(2), kNewest);
    PrepareCountImage(index, 0);
    PrepareClockImage(status, kNewest);
    Bytes session;
    // Each request is serialized and appended, so the seed is one stream of frames in the order
    // sent below, from AccessStart to AccessEnd.
    const auto send = [&session](const Frame& request) {
        Bytes wire;
        request.Serialize(wire);
        session.insert(session.end(), wire.begin(), wire.end());
    };
    send(AccessStart());
    send(SingleAccessRead(kAddrRecordIndex, 16));
    send(SingleAccessRead(kAddrDeviceStatus, 16));
    send(SingleAccessLongRead(SlotAddress(97), kRecordBlockSize));
    send(SingleAccessWrite(kAddrRecordIndexImage, index));
    send(SingleAccessWrite(kAddrDeviceStatusImage, status));
    send(AccessEnd());
    out.Add(session);
}

void Blocks(SeedWriter& out) {
    out.Target("device_blocks");
    for (const bool clockSet : {true, false}) {
        SimMemory memory = SampleMemory(3);
        memory.clockSet = clockSet;
        Bytes input;
        // The status block comes first, then the index block, followed by one byte 0x06.
        for (const auto& block : {StatusBlockOf(memory, kNewest), IndexBlockOf(memory)})
            input.insert(input.end(), block.begin(), block.end());
        input.push_back(0x06);
        // Adds kNewest as eight bytes, lowest byte first: k = 0 shifts by 0 and k = 7 shifts by
        // 56.
        for (int k = 0; k < 8; ++k)
            input.push_back(
                static_cast<std::uint8_t>(static_cast<std::uint64_t>(kNewest) >> 8 * k));
        out.Add(input);
    }

    out.Target("record_block");
    // Sound blocks without their check, which the target adds.
    for (SimRecordingPlan plan : VariedRecordings(3, kNewest, true, 1, 5)) {
        plan.sampleCount = 375;
        const RecordBlock block = BuildRecordingBlock(plan);
        // The last two bytes are dropped. For any input shorter than a whole block, record_block
        // fills the gap and writes a matching check.
        out.Add(Bytes(block.begin(), block.end() - 2));
    }
    SimRecordingPlan damaged;
    damaged.damaged = true;
    damaged.dated = false;
    const RecordBlock block = BuildRecordingBlock(damaged);
    // The damaged block is written whole, so it keeps its own check.
    out.Add(Bytes(block.begin(), block.end()));
}

void Card(SeedWriter& out) {
    out.Target("sd_card");
    fuzz::CardImage card;
    for (const SimRecordingPlan& plan : VariedRecordings(2, kNewest, true, 1, 9)) {
        char name[32];
        // %04X gives names such as ECG_0001.ecg for record number 1, the name the link below
        // points to.
        std::snprintf(name, sizeof name, "ECG_%04X.ecg", plan.recordNumber);
        card.entries.push_back({fuzz::EntryKind::File, name, CardRecordFile(plan)});
    }
    card.entries.push_back({fuzz::EntryKind::Link, "copy.ecg", "ECG_0001.ecg"});
    card.entries.push_back({fuzz::EntryKind::Folder, "old.ecg", ""});
    card.entries.push_back({fuzz::EntryKind::Pipe, "pipe.ecg", ""});
    card.entries.push_back({fuzz::EntryKind::File, "notes.txt", "not a record"});
    out.Add(fuzz::EncodeCard(card));
    // The second card sets dirSd and keeps only the first file entry.
    card.dirSd = "E:\\Vtq520\\data";
    card.entries.resize(1);
    out.Add(fuzz::EncodeCard(card));
}

// A settings file as the program writes it, from nothing or from a file
// that starts with a byte order mark.
std::string Settings(std::string start) {
    for (const auto& [section, key, value] :
         {std::tuple{"Settings", "DataFolder", "/home/ユーザー/ECGData"},
          {"Settings", "PaperSize", "0"},
          {"Option", "DirSD", "E:\\Vtq520\\data"}})
        start = platform::SetProfileValue(start, section, key, value).value_or(start);
    return start;
}

void Profiles(SeedWriter& out) {
    out.Target("profile");
    // The fields are separated by 0x1F in the order the profile target reads them: section, key,
    // value, other section, other key.
    const std::string names = "Settings\x1F"
                              "DataFolder\x1F"
                              "\"/data\"\x1F"
                              "Option\x1F"
                              "DirSD";
    // Starts from nothing, a UTF-8 byte order mark, and the two UTF-16 marks. A 00 byte separates
    // the names from the file.
    for (const std::string& start : {std::string(), std::string("\xEF\xBB\xBF"),
                                     std::string("\xFF\xFE"), std::string("\xFE\xFF")})
        out.Add(names + '\0' + Settings(start));
    // A line in CP932, as older tools wrote it, and CRLF line ends.
    const std::string cp932 = platform::EncodeFromUtf8("名前=心電図\r\n", 932).value_or("");
    out.Add(names + '\0' + "[Settings]\r\n" + cp932 + "PaperSize=1\r\n");
}

void Languages(SeedWriter& out) {
    out.Target("language_file");
    const std::string folder = platform::JoinPath(platform::ShareFolder(), "Language");
    for (const auto& [file, codePageIndex] :
         {std::pair{"RHYVENU.lng", '\1'}, {"RHYVJPN.lng", '\0'}}) {
        const std::optional<std::string> bytes =
            platform::ReadWholeFile(platform::JoinPath(folder, file), 1 << 20);
        if (!bytes) {
            std::fprintf(stderr, "fuzz_seeds: cannot read %s in %s\n", file, folder.c_str());
            std::exit(1);
        }
        out.Add(codePageIndex + *bytes);
        // The same texts without their byte order mark, in the language's
        // own code page, and a short piece that mutates quickly.
        const std::string text = bytes->substr(3);
        out.Add(codePageIndex +
                platform::EncodeFromUtf8(text, codePageIndex == '\0' ? 932 : 1252).value_or(text));
        out.Add(codePageIndex + text.substr(0, 2000));
    }
}

} // namespace

// Writes every target's seeds in turn. RecordFiles runs first because its memo seed needs the
// scratch folder made just before it.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds OUTPUT-FOLDER\n");
        return 2;
    }
    SeedWriter out(argv[1]);
    const std::string scratch = platform::JoinPath(argv[1], "scratch");
    platform::CreateFolderTree(scratch);
    RecordFiles(out, scratch);
    Frames(out);
    Simulator(out);
    Blocks(out);
    Card(out);
    Profiles(out);
    Languages(out);
    std::error_code ignored;
    // The scratch folder is removed, so only the target folders remain in the output.
    std::filesystem::remove_all(scratch, ignored);
    return 0;
}
