/*
 * Checks the request frames and the two response receivers. A request serializes as a length byte
 * counting the whole frame, then the command, address, size and any data, closed by a check byte
 * that XORs every earlier byte. A response is handed whole to FrameReceiveStd, or to
 * FrameReceiveExt when it starts with kExtendedMark. Classify then checks the size, the check
 * bytes, that the command echoes the request's plus kResponseBit, and the status byte, while
 * Status and CopyPayload give the status and an exact-size copy of the payload.
 * BuildStandardResponse and BuildExtendedResponse make valid responses that the tests alter one
 * byte at a time.
 */
#include "device/Frame.h"

#include "device/DeviceError.h"

#include <gtest/gtest.h>

#include <vector>

namespace device {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies the first n bytes; n must not exceed the size.
Bytes Prefix(const Bytes& bytes, std::size_t n) {
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
}

Bytes Wire(const Frame& frame) {
    Bytes out{0xAA}; // Serialize must replace, not append
    frame.Serialize(out);
    return out;
}

// Each check byte is the XOR of the bytes before it: AccessStart gives 0x08 ^ 0x10 = 0x18, and
// AccessEnd gives 0x08 ^ 0x0F = 0x07.
TEST(Frame, RequestsSerializeToTheirWireBytes) {
    EXPECT_EQ(Wire(AccessStart()), (Bytes{0x08, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x18}));
    EXPECT_EQ(Wire(AccessEnd()), (Bytes{0x08, 0x0F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x07}));
    EXPECT_EQ(Wire(SingleAccessRead(0xB0, 16)),
              (Bytes{0x08, 0x01, 0x00, 0x00, 0xB0, 0x10, 0x00, 0xA9}));
    // The long read puts a four-byte address in bytes 2 to 5 and the size in bytes 6 and 7, where
    // 5676 is 0x162C. Check: 0x0A ^ 0x02 ^ 0x10 ^ 0x16 ^ 0x2C = 0x22.
    EXPECT_EQ(Wire(SingleAccessLongRead(0x1000, 5676)),
              (Bytes{0x0A, 0x02, 0x00, 0x00, 0x10, 0x00, 0x16, 0x2C, 0x00, 0x22}));

    // A 16-byte write is 6 header bytes, the data, one zero byte and the check byte, 24 (0x18) in
    // all. The two 0x01 bytes cancel, leaving 0x18 ^ 0xC0 ^ 0x50 ^ 0x10 = 0x98.
    Bytes write{0x18, 0x01, 0xC0, 0x01, 0x50, 0x10};
    write.resize(6 + 16 + 1, 0x00);
    write.push_back(0x98);
    EXPECT_EQ(Wire(SingleAccessWrite(0x150, Bytes(16, 0))), write);
}

TEST(Frame, AddressesAreCutToTheirFieldWidths) {
    // A single access carries 20 address bits; the long read all 32.
    EXPECT_EQ(
        Wire(SingleAccessRead(0x7ABCDE, 1)),
        (Bytes{0x08, 0x01, 0x0A, 0xBC, 0xDE, 0x01, 0x00, 0x08 ^ 0x01 ^ 0x0A ^ 0xBC ^ 0xDE ^ 0x01}));
    // Where a single read drops the 7 of 0x7ABCDE, the long read keeps all four address bytes and
    // a full 16-bit size.
    const Bytes longRead = Wire(SingleAccessLongRead(0x12345678, 0xFFFF));
    EXPECT_EQ(Bytes(longRead.begin() + 2, longRead.begin() + 8),
              (Bytes{0x12, 0x34, 0x56, 0x78, 0xFF, 0xFF}));
    // 0x1000 + 99 * 0x4000 is 0x18D000, past the 20-bit reach of a single access, so only the long
    // read can address it. Target reports that range, and is empty for a frame that addresses no
    // memory.
    const SingleAccessLongRead slot99(0x1000 + 99 * 0x4000, 5676);
    ASSERT_TRUE(slot99.Target());
    EXPECT_EQ(slot99.Target()->address, 0x1000 + 99 * 0x4000);
    EXPECT_EQ(slot99.Target()->size, 5676u);
    EXPECT_FALSE(AccessStart().Target());
}

// The one-byte length counts the whole frame, so kMaxStdData is the largest write it can still
// describe; one byte more throws.
TEST(Frame, WriteLongerThanALengthByteCanDescribeIsRefused) {
    EXPECT_NO_THROW(SingleAccessWrite(0x140, Bytes(kMaxStdData, 0)));
    EXPECT_THROW(SingleAccessWrite(0x140, Bytes(kMaxStdData + 1, 0)), std::invalid_argument);
}

// A valid standard response to a 16-byte read, then single changes to it.
Bytes StdResponse(std::uint8_t status = 0, Bytes payload = Bytes(16, 0x5A)) {
    return BuildStandardResponse(kCmdSingleAccess, payload, status);
}

TEST(FrameReceiveStd, ClassifiesResponses) {
    // A one-bit error in the check byte must win over the refusal status, while Status still
    // reports the 0xE6 that arrived.
    Bytes badBcc = StdResponse(kStatusNoRetry);
    badBcc.back() ^= 0x01;
    Bytes wrongCommand = StdResponse();
    // Puts the request's command there without the response bit and adjusts the check byte by the
    // same XOR, so that only the command is wrong.
    wrongCommand[1] = kCmdSingleAccess;
    wrongCommand.back() ^= kCmdSingleAccess ^ (kCmdSingleAccess + kResponseBit);
    struct Case {
        const char* name;
        Bytes bytes;
        ResponseResult expected;
        std::uint8_t status;
    };
    // Of the statuses tried, 0xE6 is final, while 0x01 and 0xE5 ask for a retry.
    const Case cases[] = {
        {"ok", StdResponse(), ResponseResult::OK, 0},
        {"seven bytes", Prefix(StdResponse(), 7), ResponseResult::SIZE_ILLEGAL, 0},
        {"empty", Bytes{}, ResponseResult::SIZE_ILLEGAL, 0},
        {"check byte one bit off, even with 0xE6", badBcc, ResponseResult::BCC_MISMATCH, 0xE6},
        {"request command echoed", wrongCommand, ResponseResult::CMD_MISMATCH, 0},
        {"refusal", StdResponse(0xE6), ResponseResult::ERR_RESPONSE_NORETRY, 0xE6},
        {"status 01", StdResponse(0x01), ResponseResult::ERR_RESPONSE_RETRIABLE, 0x01},
        {"status E5", StdResponse(0xE5), ResponseResult::ERR_RESPONSE_RETRIABLE, 0xE5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh receiver per case keeps one case's bytes from reaching the next.
        FrameReceiveStd receiver;
        receiver.Receive(c.bytes);
        EXPECT_EQ(receiver.Classify(kCmdSingleAccess), c.expected);
        EXPECT_EQ(receiver.Status(), c.status);
    }
}

// Responses written out byte by byte, not built by the code under test, so
// that a check byte computed without the status byte (or a length field
// never compared) cannot agree with itself.
TEST(FrameReceive, ClassifiesHandWrittenWireBytes) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::uint8_t request;
        ResponseResult expected;
        std::uint8_t status;
    };
    // Worked checks: 0x0A ^ 0x81 ^ 0x12 ^ 0x34 ^ 0x01 = 0xAC, and leaving out the status 0x01
    // gives the wrong 0xAD. In the extended frames the even offsets 2 to 10 XOR to 0x82, and the
    // odd ones, length 0x0C and status 0x05, XOR to 0x09; 0x0C is the value that omits the status.
    // The length fields 9 and 13 come with valid check bytes, so only the size comparison can
    // reject them.
    const Case cases[] = {
        {"std: AccessEnd refused",
         {0x08, 0x8F, 0x00, 0x00, 0x00, 0x00, 0xE6, 0x61},
         kCmdAccessEnd,
         ResponseResult::ERR_RESPONSE_NORETRY,
         0xE6},
        {"std: two bytes read, status 01",
         {0x0A, 0x81, 0x00, 0x00, 0x00, 0x00, 0x12, 0x34, 0x01, 0xAC},
         kCmdSingleAccess,
         ResponseResult::ERR_RESPONSE_RETRIABLE,
         0x01},
        {"std: check byte without the status",
         {0x0A, 0x81, 0x00, 0x00, 0x00, 0x00, 0x12, 0x34, 0x01, 0xAD},
         kCmdSingleAccess,
         ResponseResult::BCC_MISMATCH,
         0x01},
        {"std: length byte says 9 of 8",
         {0x09, 0x8F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x86},
         kCmdAccessEnd,
         ResponseResult::SIZE_ILLEGAL,
         0x00},
        {"ext: empty payload, status 05",
         {0xFE, 0xA5, 0x00, 0x0C, 0x82, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x82, 0x09, 0xFE,
          0xA5},
         kCmdLongRead,
         ResponseResult::ERR_RESPONSE_RETRIABLE,
         0x05},
        {"ext: odd check byte without the status",
         {0xFE, 0xA5, 0x00, 0x0C, 0x82, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x82, 0x0C, 0xFE,
          0xA5},
         kCmdLongRead,
         ResponseResult::BCC_MISMATCH,
         0x05},
        {"ext: two bytes refused",
         {0xFE, 0xA5, 0x00, 0x0E, 0x82, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x11, 0x22, 0xE6, 0xA0,
          0xF9, 0xFE, 0xA5},
         kCmdLongRead,
         ResponseResult::ERR_RESPONSE_NORETRY,
         0xE6},
        {"ext: length field says 13 of 12",
         {0xFE, 0xA5, 0x00, 0x0D, 0x82, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x82, 0x0D, 0xFE,
          0xA5},
         kCmdLongRead,
         ResponseResult::SIZE_ILLEGAL,
         0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameReceiveStd standard;
        FrameReceiveExt extended;
        IReceivable& receiver =
            c.bytes.front() == kExtendedMark ? static_cast<IReceivable&>(extended) : standard;
        receiver.Receive(c.bytes);
        EXPECT_EQ(receiver.Classify(c.request), c.expected);
        EXPECT_EQ(receiver.Status(), c.status);
    }
}

// Classify compares against the request command it is given, so one received frame is OK for one
// command and a mismatch for another.
TEST(FrameReceiveStd, ClassifiesAgainstTheRequestsCommand) {
    FrameReceiveStd receiver;
    receiver.Receive(BuildStandardResponse(kCmdAccessEnd, {}, 0));
    EXPECT_EQ(receiver.Classify(kCmdAccessEnd), ResponseResult::OK);
    EXPECT_EQ(receiver.Classify(kCmdAccessStart), ResponseResult::CMD_MISMATCH);
}

// CopyPayload accepts only a buffer of the payload's exact size: an empty payload fits an empty
// buffer, and a 16-byte buffer throws.
TEST(FrameReceiveStd, CopyPayloadNeedsTheExactSize) {
    FrameReceiveStd empty;
    empty.Receive(BuildStandardResponse(kCmdAccessStart, {}, 0));
    ASSERT_EQ(empty.Classify(kCmdAccessStart), ResponseResult::OK);
    EXPECT_NO_THROW(empty.CopyPayload({}));
    Bytes sixteen(16);
    try {
        empty.CopyPayload(sixteen);
        FAIL() << "no error";
    } catch (const DeviceError& e) {
        EXPECT_EQ(e.Code(), "GD001");
    }

    // Distinct byte values (0, 7, 14, ...) so that a copy taken from the wrong offset would not
    // match.
    Bytes payload(16);
    for (std::size_t i = 0; i < payload.size(); ++i) {
        payload[i] = static_cast<std::uint8_t>(i * 7);
    }
    FrameReceiveStd full;
    full.Receive(StdResponse(0, payload));
    full.CopyPayload(sixteen);
    EXPECT_EQ(sixteen, payload);
}

// Payload byte i is i * 31 + 3 cut to a byte, so the first is 3, which pins where the payload
// starts.
Bytes ExtResponse(std::size_t payloadSize, std::uint8_t status = 0) {
    Bytes payload(payloadSize);
    for (std::size_t i = 0; i < payloadSize; ++i) {
        payload[i] = static_cast<std::uint8_t>(i * 31 + 3);
    }
    return BuildExtendedResponse(kCmdLongRead, payload, status, 0x3C);
}

// 5676 payload bytes plus 16 of framing make 5692: 11 header bytes, the status, two check bytes
// and a two-byte trailer repeating bytes 0 and 1. The length field at offsets 2 and 3 holds the
// total minus four, and byte 1 is the last argument to BuildExtendedResponse.
TEST(FrameReceiveExt, BuiltResponseHasTheWireLayout) {
    const Bytes r = ExtResponse(5676);
    ASSERT_EQ(r.size(), 5692u);
    EXPECT_EQ(r[0], 0xFE);
    EXPECT_EQ(r[1], 0x3C);
    EXPECT_EQ(r[2] * 256 + r[3], 5688);
    EXPECT_EQ(r[4], kCmdLongRead + kResponseBit);
    EXPECT_EQ(r[11], 3);
    EXPECT_EQ(r[5690], 0xFE);
    EXPECT_EQ(r[5691], 0x3C);
    // Each check byte cancels its half of offsets 2 to N-5.
    std::uint8_t even = 0;
    std::uint8_t odd = 0;
    // The loop runs up to offset size - 3, so both check bytes are included and each parity must
    // come to zero.
    for (std::size_t i = 2; i <= r.size() - 3; ++i) {
        (i % 2 == 0 ? even : odd) ^= r[i];
    }
    EXPECT_EQ(even, 0);
    EXPECT_EQ(odd, 0);
}

TEST(FrameReceiveExt, ClassifiesResponses) {
    // fromEnd counts back from the end. With an 8-byte payload (24 bytes in all), 4 and 3 hit the
    // two check bytes, 8 a payload byte, 2 the trailer mark and 1 the repeated byte 1.
    auto changed = [](Bytes bytes, std::size_t fromEnd, std::uint8_t mask) {
        bytes[bytes.size() - fromEnd] ^= mask;
        return bytes;
    };
    struct Case {
        const char* name;
        Bytes bytes;
        ResponseResult expected;
    };
    // Cutting the empty-payload frame to 15 or 14 bytes leaves it shorter than its length field
    // claims.
    const Case cases[] = {
        {"ok", ExtResponse(5676), ResponseResult::OK},
        {"ok, empty payload", ExtResponse(0), ResponseResult::OK},
        {"odd length", Prefix(ExtResponse(0), 15), ResponseResult::SIZE_ILLEGAL},
        {"fourteen bytes", Prefix(ExtResponse(0), 14), ResponseResult::SIZE_ILLEGAL},
        {"even check byte", changed(ExtResponse(8), 4, 0x10), ResponseResult::BCC_MISMATCH},
        {"odd check byte", changed(ExtResponse(8), 3, 0x10), ResponseResult::BCC_MISMATCH},
        {"payload byte", changed(ExtResponse(8), 8, 0x80), ResponseResult::BCC_MISMATCH},
        {"trailer mark", changed(ExtResponse(8), 2, 0x01), ResponseResult::BCC_MISMATCH},
        // M lies outside the XOR range: only the trailer comparison sees it.
        {"trailer M", changed(ExtResponse(8), 1, 0xFF), ResponseResult::BCC_MISMATCH},
        {"refusal", ExtResponse(8, 0xE6), ResponseResult::ERR_RESPONSE_NORETRY},
        {"status 05", ExtResponse(8, 0x05), ResponseResult::ERR_RESPONSE_RETRIABLE},
        {"answer to a single read", BuildExtendedResponse(kCmdSingleAccess, Bytes(8), 0, 1),
         ResponseResult::CMD_MISMATCH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameReceiveExt receiver;
        receiver.Receive(c.bytes);
        EXPECT_EQ(receiver.Classify(kCmdLongRead), c.expected);
    }
}

TEST(FrameReceiveExt, CopyPayloadNeedsTheExactSize) {
    const Bytes r = ExtResponse(5676);
    FrameReceiveExt receiver;
    receiver.Receive(r);
    ASSERT_EQ(receiver.Classify(kCmdLongRead), ResponseResult::OK);
    Bytes block(5676);
    receiver.CopyPayload(block);
    // The payload lies between the 11-byte header and the five closing bytes: the status, two
    // check bytes and the trailer.
    EXPECT_EQ(block, Bytes(r.begin() + 11, r.end() - 5));
    Bytes shorter(5675);
    try {
        receiver.CopyPayload(shorter);
        FAIL() << "no error";
    } catch (const DeviceError& e) {
        EXPECT_EQ(e.Code(), "GD002");
    }

    // Fifteen zero bytes are no frame: Status gives 0, and CopyPayload throws instead of copying.
    FrameReceiveExt nothing;
    nothing.Receive(Bytes(15, 0));
    EXPECT_EQ(nothing.Status(), 0);
    EXPECT_THROW(nothing.CopyPayload({}), DeviceError);
}

TEST(FrameReceiveExt, TooLongAPayloadIsRefused) {
    // With kMaxExtPayload bytes the total is 0xFFFF + 4, so the length field (the total minus
    // four) is at its 16-bit maximum; one byte more cannot be described and throws.
    EXPECT_EQ(BuildExtendedResponse(kCmdLongRead, Bytes(kMaxExtPayload), 0, 0).size(), 0xFFFFu + 4);
    EXPECT_THROW(BuildExtendedResponse(kCmdLongRead, Bytes(kMaxExtPayload + 1), 0, 0),
                 std::invalid_argument);
}

} // namespace
} // namespace device
