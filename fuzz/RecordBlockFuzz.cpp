// A recording block as the device sends it, of any bytes: the file made of
// it has the record format's size and a record file name, a damaged block
// never gives a file that loads, and a sound one loads with its samples and
// with the device's recording time or, without one, the time of saving.
//
// Input: the block. A whole block (5676 bytes) keeps its own block check;
// a shorter input is completed with FF, as erased memory, and given a block
// check that matches, so that mutations reach what follows the check.
#include "FuzzSupport.h"

#include "device/DeviceClock.h"
#include "device/workflow/RecordFileWriter.h"
#include "records/ECGContentsData.h"
#include "records/RecordFormat.h"

#include <array>
#include <regex>

using namespace device;

namespace {

// 2026-12-08 23:35:07 in UTC+9.
constexpr std::time_t kSaved = 1796740507;
// The samples the block's area holds: from offset 48 to the block check at
// 5674, three bytes for two samples.
constexpr std::size_t kCheckOffset = 5674;
constexpr std::uint32_t kMostInBlock = (kCheckOffset - 48) * 2 / 3;

bool IsRecordFileName(const std::string& name) {
    static const std::regex pattern("[dp][0-9]{12}_[0-9a-f]{4}\\.ecg");
    return std::regex_match(name, pattern);
}

// The device clock of the block (offset 8, six bytes) as the local time
// the record must carry; none when a byte is unset, no such time exists or
// the record's 32-bit seconds cannot hold it.
std::optional<std::int64_t> ClockOf(RecordBlock block) {
    const auto clock = block.subspan<8, 6>();
    if (std::find(clock.begin(), clock.end(), 0xFF) != clock.end())
        return std::nullopt;
    const std::optional<std::int64_t> time = DeviceClockToTime(clock);
    return time && *time >= 0 && *time <= 0xFFFFFFFFLL ? time : std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::UseProgramTimeZone();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::array<std::uint8_t, kRecordBlockSize> bytes;
    bytes.fill(0xFF);
    std::copy_n(data, std::min(size, bytes.size()), bytes.begin());
    if (size < kRecordBlockSize) {
        const std::uint16_t check = records::Crc16Xmodem(std::span(bytes).first(kCheckOffset));
        bytes[kCheckOffset] = static_cast<std::uint8_t>(check);
        bytes[kCheckOffset + 1] = static_cast<std::uint8_t>(check >> 8);
    }
    const RecordBlock block(bytes);
    const std::array<std::uint8_t, 20> extra{};

    FUZZ_CHECK(IsRecordFileName(MakeRecordFileName(block, kSaved)));
    const std::string file = BuildDownloadedFile(block, extra, kSaved);
    FUZZ_CHECK(file.size() >= records::kHeaderSize);
    const std::uint32_t n = records::ReadLe32(fuzz::Bytes(file), records::kOffSampleCount);
    FUZZ_CHECK(file.size() == records::MemoBlockOffset(std::min(n, kMostInBlock)));

    records::CECGContentsData record;
    record.SetPath("/nowhere/" + MakeRecordFileName(block, kSaved));
    record.LoadBytes(fuzz::Bytes(file));
    if (IsDamagedBlock(block)) {
        FUZZ_CHECK(record.GetLoadFailures() == 1);
        return 0;
    }
    const bool marked =
        records::ReadLe32(fuzz::Bytes(file), records::kOffUsableMarker) == records::kUnusableMarker;
    if (records::ReadLe32(fuzz::Bytes(file), records::kOffMagic) != records::kMagic || marked)
        return 0;
    FUZZ_CHECK(record.IsLoaded() && record.GetLoadFailures() == 0);
    FUZZ_CHECK(record.GetSampleCount() == static_cast<int>(n));
    const std::optional<std::int64_t> clock = ClockOf(block);
    FUZZ_CHECK(record.GetRecordTime() == clock.value_or(kSaved));
    return 0;
}
