// The two control blocks as the device sends them, of any bytes: the state
// taken from the status block is in range and its clock the one the bytes
// name; every image made from a block changes only its own bytes and
// carries a checksum and parity the device accepts; the index never names
// a slot outside the device or one slot twice.
//
// Input: status block (16), index block (16), settings byte, time (8, LE);
// missing bytes read as 0.
#include "FuzzSupport.h"

#include "device/DeviceBlocks.h"
#include "device/DeviceClock.h"
#include "device/DeviceInfo.h"

#include <array>
#include <bit>
#include <bitset>

using namespace device;

namespace {

using Block = std::array<std::uint8_t, kControlBlockSize>;

// The sum the device checks, written out here rather than taken from the
// code under test.
std::uint8_t SumOfFirst14(const Block& block) {
    unsigned sum = 0;
    for (std::size_t i = 0; i < 14; ++i)
        sum += block[i];
    return static_cast<std::uint8_t>(sum);
}

void CheckStatus(const Block& status) {
    DeviceState state;
    TakeStatusBlock(status, state);
    FUZZ_CHECK(state.m_battery >= 0 && state.m_battery <= 15);
    FUZZ_CHECK(state.m_filter >= 0 && state.m_filter <= 3);
    FUZZ_CHECK(state.m_clockNotSet == ((status[0] & 0x40) != 0));
    if (state.m_clockNotSet || state.m_deviceClock == 0)
        return;
    const auto bytes = TimeToDeviceClock(state.m_deviceClock);
    FUZZ_CHECK(bytes.has_value());
    FUZZ_CHECK(std::equal(bytes->begin(), bytes->end(), status.begin() + kStaClock));
}

void CheckSettingsImage(Block status, std::uint8_t settings) {
    const Block read = status;
    PrepareSettingsImage(status, settings);
    for (std::size_t i : {0, 4, 5, 8, 9, 10, 11, 12, 13})
        FUZZ_CHECK(status[i] == read[i]);
    FUZZ_CHECK(status[1] == settings);
    for (std::size_t i : {2, 3, 6, 7, 15})
        FUZZ_CHECK(status[i] == 0);
    FUZZ_CHECK(status[14] == SumOfFirst14(status));
}

void CheckClockImage(Block status, std::int64_t time) {
    const Block read = status;
    if (!PrepareClockImage(status, time)) {
        FUZZ_CHECK(status == read);
        return;
    }
    FUZZ_CHECK(DeviceClockToTime(std::span<const std::uint8_t, 6>(status.data() + 8, 6)) == time);
    FUZZ_CHECK(status[0] == (read[0] & ~0x40));
    FUZZ_CHECK(status[1] == read[1] && status[4] == read[4] && status[5] == read[5]);
    FUZZ_CHECK(status[14] == SumOfFirst14(status));
}

void CheckIndex(Block index) {
    const int offered = OfferedRecordings(index);
    FUZZ_CHECK(offered >= 0 && offered <= kSlotCount);
    std::bitset<kSlotCount> named;
    for (int i = 0; i < offered; ++i) {
        const int slot = SlotOfRecording(index[0], i);
        FUZZ_CHECK(slot >= 0 && slot < kSlotCount);
        FUZZ_CHECK(!named[static_cast<std::size_t>(slot)]);
        named.set(static_cast<std::size_t>(slot));
    }
    const Block read = index;
    const auto count = static_cast<std::uint8_t>(index[1] ^ index[5]);
    PrepareCountImage(index, count);
    FUZZ_CHECK(index[2] == count);
    // Odd parity over the count and bit 7 of the byte after it.
    FUZZ_CHECK((std::popcount(count) + (index[3] >> 7)) % 2 == 1);
    FUZZ_CHECK(index[14] == SumOfFirst14(index));
    for (std::size_t i : {0, 1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15})
        FUZZ_CHECK(index[i] == read[i]);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::UseProgramTimeZone();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::array<std::uint8_t, 2 * kControlBlockSize + 9> input{};
    std::copy_n(data, std::min(size, input.size()), input.begin());
    Block status;
    Block index;
    std::copy_n(input.begin(), kControlBlockSize, status.begin());
    std::copy_n(input.begin() + kControlBlockSize, kControlBlockSize, index.begin());
    const std::uint8_t settings = input[2 * kControlBlockSize];
    std::uint64_t time = 0;
    for (int k = 7; k >= 0; --k)
        time = time << 8 | input[2 * kControlBlockSize + 1 + static_cast<std::size_t>(k)];

    CheckStatus(status);
    CheckSettingsImage(status, settings);
    CheckClockImage(status, static_cast<std::int64_t>(time));
    CheckIndex(index);
    return 0;
}
