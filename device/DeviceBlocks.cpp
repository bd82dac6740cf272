/*
 * Turns the device's 16-byte control blocks into the images the computer writes back, and reads
 * the record index. Each image is edited in place, the reserved status bytes are zeroed, and the
 * checksum is recomputed last so that it covers every change.
 */
#include "device/DeviceBlocks.h"

#include "device/DeviceClock.h"

#include <algorithm>
#include <bit>

namespace device {
namespace {

// Status bytes the device wants zero in every image.
void ClearReservedStatusBytes(ControlBlock status) {
    for (std::size_t i : {2, 3, 6, 7, 15}) {
        status[i] = 0;
    }
}

} // namespace

// Bytes 0 to 13 are summed and kept modulo 256, so a sum of 300 gives 44.
std::uint8_t BlockChecksum(ConstControlBlock block) {
    unsigned sum = 0;
    for (std::size_t i = 0; i < kBlockChecksum; ++i) {
        sum += block[i];
    }
    return static_cast<std::uint8_t>(sum);
}

void PrepareSettingsImage(ControlBlock status, std::uint8_t settings) {
    status[kStaFilter] = settings;
    ClearReservedStatusBytes(status);
    status[kBlockChecksum] = BlockChecksum(status);
}

bool PrepareClockImage(ControlBlock status, std::int64_t time) {
    const auto clock = TimeToDeviceClock(time);
    if (!clock) {
        return false;
    }
    std::copy(clock->begin(), clock->end(), status.begin() + kStaClock);
    status[kStaBattery] &= static_cast<std::uint8_t>(~kClockNotSetBit);
    ClearReservedStatusBytes(status);
    status[kBlockChecksum] = BlockChecksum(status);
    return true;
}

void PrepareCountImage(ControlBlock index, std::uint8_t count) {
    index[kIdxCount] = count;
    // Bit 7 is set when the count has an even number of set bits, making the total odd: count 3
    // (two bits) gets 0x80, count 1 gets 0x00.
    index[kIdxParity] = std::popcount(count) % 2 == 0 ? 0x80 : 0x00;
    index[kBlockChecksum] = BlockChecksum(index);
}

int OfferedRecordings(ConstControlBlock index) {
    return std::min<int>(index[kIdxCount], kSlotCount);
}

int SlotOfRecording(std::uint8_t position, int i) {
    // The result of % takes the dividend's sign, so a negative slot is folded back: position 0
    // with i 0 gives -1, then 99; position 5 with i 0 gives 4.
    const int slot = (static_cast<int>(position) - i - 1) % kSlotCount;
    return slot < 0 ? slot + kSlotCount : slot;
}

} // namespace device
