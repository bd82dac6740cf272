// Bytes received as an extended response: the receiver stores and
// classifies any of them, and what it calls OK is a frame as the protocol
// draws it (length field, command, check bytes that cancel the even and the
// odd offsets, trailer repeating the first two bytes), whose payload is
// exactly the bytes between header and status.
#include "PayloadCheck.h"

using namespace device;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bytes = fuzz::Bytes(data, size);
    FrameReceiveExt receiver;
    receiver.Receive(bytes);
    FUZZ_CHECK(receiver.Payload().size() <= size);

    const auto claimed = static_cast<std::uint8_t>(size > 4 ? data[4] - kResponseBit : 0);
    for (const std::uint8_t command : {claimed, static_cast<std::uint8_t>(claimed ^ 0x01)}) {
        const ResponseResult result = receiver.Classify(command);
        FUZZ_CHECK(result != ResponseResult::EXCEPTION);
        if (result != ResponseResult::OK)
            continue;
        FUZZ_CHECK(size >= kExtMinLength && size % 2 == 0);
        FUZZ_CHECK(data[2] * 256u + data[3] == size - 4);
        FUZZ_CHECK(data[4] == static_cast<std::uint8_t>(command + kResponseBit));
        FUZZ_CHECK(data[size - 5] == 0 && receiver.Status() == 0);
        FUZZ_CHECK(data[size - 2] == data[0] && data[size - 1] == data[1]);
        std::uint8_t even = 0;
        std::uint8_t odd = 0;
        for (std::size_t i = 2; i < size - 2; ++i)
            (i % 2 == 0 ? even : odd) ^= data[i];
        FUZZ_CHECK(even == 0 && odd == 0);

        fuzz::CheckPayloadCopy(receiver, bytes.subspan(kExtPayloadOffset, size - kExtOverhead));
    }
    return 0;
}
