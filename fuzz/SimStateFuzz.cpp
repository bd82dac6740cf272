// The simulator's state file, of any text: what parses writes back as the
// same state, and a device started from it answers a whole import (index,
// status, every recording the index offers) with frames the program takes.
#include "FuzzSupport.h"

#include "device/Frame.h"
#include "device/sim/SimDevice.h"
#include "device/sim/SimState.h"

using namespace device;
using namespace device::sim;

namespace {

constexpr std::int64_t kNow = 1796740507;

void CheckSame(const SimMemory& a, const SimMemory& b) {
    FUZZ_CHECK(a.position == b.position && a.count == b.count && a.battery == b.battery);
    FUZZ_CHECK(a.filter == b.filter && a.deviceFlag == b.deviceFlag);
    FUZZ_CHECK(a.clockSet == b.clockSet && a.clockOffset == b.clockOffset);
    FUZZ_CHECK(a.slots == b.slots);
}

// Sends the request and checks that the answer is a frame of its kind the
// program classifies OK; gives the payload.
std::vector<std::uint8_t> Ask(CSimDevice& device, const Frame& request) {
    std::vector<std::uint8_t> wire;
    request.Serialize(wire);
    const SimReply reply = device.Handle(wire);
    FUZZ_CHECK(!reply.unplug && !reply.bytes.empty());
    if (reply.bytes.front() == kExtendedMark) {
        FrameReceiveExt receiver;
        receiver.Receive(reply.bytes);
        FUZZ_CHECK(receiver.Classify(request.Command()) == ResponseResult::OK);
        const auto payload = receiver.Payload();
        return {payload.begin(), payload.end()};
    }
    FrameReceiveStd receiver;
    receiver.Receive(reply.bytes);
    FUZZ_CHECK(receiver.Classify(request.Command()) == ResponseResult::OK);
    return {receiver.Data().begin(), receiver.Data().end()};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::UseProgramTimeZone();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<SimMemory> memory = ParseSimState(fuzz::Text(data, size));
    if (!memory)
        return 0;
    const std::string text = FormatSimState(*memory);
    const std::optional<SimMemory> again = ParseSimState(text);
    FUZZ_CHECK(again.has_value());
    CheckSame(*memory, *again);
    FUZZ_CHECK(FormatSimState(*again) == text);

    CSimDevice device(*memory, {}, [] { return kNow; });
    Ask(device, AccessStart());
    const std::vector<std::uint8_t> index = Ask(device, SingleAccessRead(kAddrRecordIndex, 16));
    FUZZ_CHECK(index.size() == kControlBlockSize);
    Ask(device, SingleAccessRead(kAddrDeviceStatus, 16));
    const ConstControlBlock block(index.data(), kControlBlockSize);
    FUZZ_CHECK(BlockChecksum(block) == block[kBlockChecksum]);
    for (int i = 0; i < OfferedRecordings(block); ++i) {
        const int slot = SlotOfRecording(block[kIdxPosition], i);
        const auto bytes = Ask(device, SingleAccessLongRead(SlotAddress(slot), kBlockSize));
        FUZZ_CHECK(bytes.size() == kBlockSize);
        if (memory->slots[static_cast<std::size_t>(slot)])
            FUZZ_CHECK(std::equal(bytes.begin(), bytes.end(), memory->slots[slot]->begin()));
    }
    Ask(device, AccessEnd());
    return 0;
}
