// Request bytes of any kind sent to the simulated device, frame after frame
// as its server cuts them by their length bytes: every answer is a frame the
// program's receivers take, and the memory stays one the state file can
// hold.
#include "FuzzSupport.h"

#include "device/Frame.h"
#include "device/sim/SimDevice.h"
#include "device/sim/SimState.h"

using namespace device;
using namespace device::sim;

namespace {

constexpr std::int64_t kNow = 1796740507;
// A long read answers up to 64 KiB; a few of them make a session, and more
// would only slow the search down.
constexpr int kMostRequests = 16;

SimMemory StartingMemory() {
    SimMemory memory;
    memory.position = 97;
    for (const SimRecordingPlan& plan : VariedRecordings(4, kNow - 3600, true, 1, 7))
        StoreRecording(memory, BuildRecordingBlock(plan));
    memory.clockSet = false;
    return memory;
}

void CheckReply(const SimReply& reply, std::span<const std::uint8_t> request) {
    if (reply.bytes.empty())
        return;
    const std::uint8_t command = request.size() > 1 ? request[1] : 0;
    if (reply.bytes.front() == kExtendedMark) {
        FrameReceiveExt receiver;
        receiver.Receive(reply.bytes);
        const ResponseResult result = receiver.Classify(command);
        FUZZ_CHECK(result == ResponseResult::OK || result == ResponseResult::ERR_RESPONSE_NORETRY);
        return;
    }
    FrameReceiveStd receiver;
    receiver.Receive(reply.bytes);
    const ResponseResult result = receiver.Classify(command);
    FUZZ_CHECK(result == ResponseResult::OK || result == ResponseResult::ERR_RESPONSE_RETRIABLE ||
               result == ResponseResult::ERR_RESPONSE_NORETRY);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::UseProgramTimeZone();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const SimMemory kStart = StartingMemory();
    CSimDevice device(kStart, {}, [] { return kNow; });
    auto rest = fuzz::Bytes(data, size);
    for (int k = 0; k < kMostRequests && !rest.empty(); ++k) {
        const std::size_t length = std::clamp<std::size_t>(rest.front(), 1, rest.size());
        const auto request = rest.first(length);
        rest = rest.subspan(length);
        CheckReply(device.Handle(request), request);
    }
    // Requests never change the recordings; what they change must go into
    // the state file and come back.
    SimMemory memory = device.Memory();
    FUZZ_CHECK(memory.slots == kStart.slots);
    memory.slots.assign(memory.slots.size(), std::nullopt);
    const std::optional<SimMemory> saved = ParseSimState(FormatSimState(memory));
    FUZZ_CHECK(saved.has_value());
    FUZZ_CHECK(saved->count == memory.count && saved->filter == memory.filter);
    FUZZ_CHECK(saved->deviceFlag == memory.deviceFlag && saved->clockSet == memory.clockSet);
    FUZZ_CHECK(saved->clockOffset == memory.clockOffset);
    return 0;
}
