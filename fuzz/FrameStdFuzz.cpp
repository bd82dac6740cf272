// Bytes received as a standard response: the receiver stores and classifies
// any of them, and what it calls OK is a frame as the protocol draws it
// (length byte, command with the response bit, check byte cancelling every
// byte before it), whose payload is exactly the bytes between.
#include "PayloadCheck.h"

using namespace device;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bytes = fuzz::Bytes(data, size);
    FrameReceiveStd receiver;
    receiver.Receive(bytes);
    FUZZ_CHECK(receiver.Status() == (size >= kStdFrameOverhead ? data[size - 2] : 0));

    // The request the response claims to answer, and one it does not.
    const auto claimed = static_cast<std::uint8_t>(size > 1 ? data[1] - kResponseBit : 0);
    for (const std::uint8_t command : {claimed, static_cast<std::uint8_t>(claimed ^ 0x01)}) {
        const ResponseResult result = receiver.Classify(command);
        FUZZ_CHECK(result != ResponseResult::EXCEPTION);
        if (result != ResponseResult::OK)
            continue;
        std::uint8_t sum = 0;
        for (const std::uint8_t b : bytes)
            sum ^= b;
        FUZZ_CHECK(sum == 0);
        FUZZ_CHECK(size >= kStdFrameOverhead && data[0] == size);
        FUZZ_CHECK(data[1] == static_cast<std::uint8_t>(command + kResponseBit));
        FUZZ_CHECK(data[size - 2] == 0);

        fuzz::CheckPayloadCopy(receiver, bytes.subspan(6, size - kStdFrameOverhead));
    }
    return 0;
}
