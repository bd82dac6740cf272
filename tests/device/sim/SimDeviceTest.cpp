/*
 * Checks CSimDevice, a simulated device that takes one request frame per Handle call, counts it as
 * an exchange and returns a SimReply holding the reply bytes and an unplug flag. Its state is a
 * SimMemory: recording slots that StoreRecording fills as a ring of 100, with position naming the
 * next slot and count capped at 100, plus battery, filter and clock. The index and status blocks
 * are read with 16-byte single reads and changed by writing a prepared image to a separate image
 * address. A fault list ties each fault to an exchange number, with 0 meaning every exchange. TZ
 * is set to UTC+9 because the device clock is kept in local time.
 */
#include "device/sim/SimDevice.h"
#include "device/DeviceBlocks.h"
#include "device/DeviceClock.h"
#include "device/Frame.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

using namespace device;
using namespace device::sim;

namespace {

// 2026-03-04 05:06:07 in the device's local time (UTC+9).
constexpr std::int64_t kNow = 1772568367;

// Serializes a request into a fresh vector, giving the bytes Handle takes.
std::vector<std::uint8_t> Bytes(const Frame& frame) {
    std::vector<std::uint8_t> out;
    frame.Serialize(out);
    return out;
}

// A valid recording block carrying the number given, so tests can tell which slot a block came
// from.
RecordBlock NumberedBlock(std::uint16_t number) {
    SimRecordingPlan plan;
    plan.recordNumber = number;
    plan.sampleCount = 250;
    plan.recorded = kNow;
    return BuildRecordingBlock(plan);
}

class SimDeviceTest : public ::testing::Test {
protected:
    // TZ is set before any clock conversion, so kNow maps to the same device clock fields on every
    // machine.
    void SetUp() override {
        ::setenv("TZ", "JST-9", 1);
        ::tzset();
    }

    // The device's clock function always returns kNow, so status reads are repeatable.
    CSimDevice Make(SimMemory memory, std::vector<Fault> faults = {}) {
        return CSimDevice(std::move(memory), std::move(faults), [] { return kNow; });
    }
    // Starts an access sequence, so later requests are taken.
    static void Begin(CSimDevice& device) {
        ASSERT_EQ(device.Handle(Bytes(AccessStart())).bytes,
                  (std::vector<std::uint8_t>{0x08, 0x80, 0, 0, 0, 0, 0, 0x88}));
    }
    // A 16-byte single read that must be answered OK; its payload is copied into a ControlBytes
    // block.
    static ControlBytes ReadBlock(CSimDevice& device, std::int32_t address) {
        FrameReceiveStd response;
        response.Receive(device.Handle(Bytes(SingleAccessRead(address, 16))).bytes);
        EXPECT_EQ(response.Classify(kCmdSingleAccess), ResponseResult::OK);
        ControlBytes block{};
        response.CopyPayload(block);
        return block;
    }
    // Sends an image as a 16-byte single write and returns how the reply classifies, leaving the
    // verdict to the caller.
    static ResponseResult Write(CSimDevice& device, std::int32_t address, ControlBytes image) {
        FrameReceiveStd response;
        response.Receive(device.Handle(Bytes(SingleAccessWrite(address, image))).bytes);
        return response.Classify(kCmdSingleAccess);
    }
};

TEST_F(SimDeviceTest, AnswersTheRequestsOfAnImportByteForByte) {
    SimMemory memory;
    memory.battery = 2;
    memory.filter = 2;
    StoreRecording(memory, NumberedBlock(0x2A));
    CSimDevice device = Make(memory);

    // The requests as they travel on the line.
    EXPECT_EQ(device.Handle({{0x08, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x18}}).bytes,
              (std::vector<std::uint8_t>{0x08, 0x80, 0, 0, 0, 0, 0, 0x88}));

    // These requests are the same bytes that AccessStart and SingleAccessRead serialize to in the
    // frame tests, written out so the device is tested against the wire form.
    FrameReceiveStd statusReply;
    statusReply.Receive(device.Handle({{0x08, 0x01, 0x00, 0x00, 0xB0, 0x10, 0x00, 0xA9}}).bytes);
    ASSERT_EQ(statusReply.Classify(kCmdSingleAccess), ResponseResult::OK);
    ControlBytes status{};
    statusReply.CopyPayload(status);
    EXPECT_EQ(status[0], 0x02); // battery 2, clock set
    EXPECT_EQ(status[1], 0x02);
    // The clock occupies status bytes 8 to 13 and reads back as kNow, the value the device's clock
    // function returns.
    EXPECT_EQ(DeviceClockToTime(std::span<const std::uint8_t, 6>(status.data() + 8, 6)), kNow);
    // Byte 14 is the low byte of the sum of bytes 0 to 13.
    EXPECT_EQ(status[14],
              static_cast<std::uint8_t>(std::accumulate(status.begin(), status.begin() + 14, 0u)));

    // After one StoreRecording, index bytes 0 and 2 both read 1.
    const ControlBytes index = ReadBlock(device, kAddrRecordIndex);
    EXPECT_EQ(index[0], 1);
    EXPECT_EQ(index[2], 1);

    const std::vector<std::uint8_t> reply =
        device.Handle({{0x0A, 0x02, 0x00, 0x00, 0x10, 0x00, 0x16, 0x2C, 0x00, 0x22}}).bytes;
    // A 5676-byte payload plus 16 framing bytes gives 5692, and the length field holds 5692 - 4 =
    // 5688.
    ASSERT_EQ(reply.size(), 5692u);
    EXPECT_EQ(reply[2] << 8 | reply[3], 5688);
    FrameReceiveExt extended;
    extended.Receive(reply);
    EXPECT_EQ(extended.Classify(kCmdLongRead), ResponseResult::OK);
    RecordBlock block{};
    extended.CopyPayload(block);
    EXPECT_EQ(block, NumberedBlock(0x2A));

    // Sixteen zero bytes at the status image name no clock the device can
    // hold (month 0) with the clock marked set: refused, nothing changes.
    std::vector<std::uint8_t> zeroImage = {0x18, 0x01, 0xC0, 0x01, 0x50, 0x10};
    // Six header bytes plus sixteen zero data bytes make 22, followed by a zero byte and the check
    // byte. 0x98 is the XOR of the header alone, since every other byte is zero. The zero checksum
    // byte matches the zero sum, so the refusal comes from the clock, not the checksum.
    zeroImage.resize(22, 0x00);
    zeroImage.push_back(0x00);
    zeroImage.push_back(0x98);
    FrameReceiveStd writeReply;
    writeReply.Receive(device.Handle(zeroImage).bytes);
    EXPECT_EQ(writeReply.Classify(kCmdSingleAccess), ResponseResult::ERR_RESPONSE_NORETRY);
    EXPECT_EQ(device.Memory().filter, 2);

    EXPECT_EQ(device.Handle({{0x08, 0x0F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x07}}).bytes,
              (std::vector<std::uint8_t>{0x08, 0x8F, 0, 0, 0, 0, 0, 0x87}));
    // Six exchanges: access start, status read, index read, long read, the refused write and
    // access end; a refused request still counts.
    EXPECT_EQ(device.Exchanges(), 6u);
}

TEST_F(SimDeviceTest, RefusesWhatTheDeviceCannotDo) {
    CSimDevice device = Make({});
    // Outside an access sequence.
    FrameReceiveStd early;
    // A read before any access start is refused with a final status.
    early.Receive(device.Handle(Bytes(SingleAccessRead(kAddrDeviceStatus, 16))).bytes);
    EXPECT_EQ(early.Classify(kCmdSingleAccess), ResponseResult::ERR_RESPONSE_NORETRY);
    Begin(device);

    // Each reply below is classified against the request's own command byte.
    const std::vector<std::vector<std::uint8_t>> refused = {
        Bytes(SingleAccessRead(0x0200, 16)),               // no such register
        Bytes(SingleAccessRead(kAddrDeviceStatus, 17)),    // past the status block
        Bytes(Frame(0x07, {0, 0, 0, 0})),                  // unknown command
        Bytes(SingleAccessLongRead(SlotAddress(0), 5675)), // odd: no extended form fits
        Bytes(SingleAccessLongRead(0x0100, 16)),           // below the slots
    };
    for (const auto& request : refused) {
        const std::vector<std::uint8_t> reply = device.Handle(request).bytes;
        std::unique_ptr<IReceivable> receiver;
        // The reply's first byte decides which receiver reads it, so neither form of a refusal is
        // assumed.
        if (reply.front() == kExtendedMark)
            receiver = std::make_unique<FrameReceiveExt>();
        else
            receiver = std::make_unique<FrameReceiveStd>();
        receiver->Receive(reply);
        EXPECT_EQ(receiver->Classify(request[1]), ResponseResult::ERR_RESPONSE_NORETRY)
            << "command " << int(request[1]);
    }

    // A garbled request is answered with a status that asks for it again.
    std::vector<std::uint8_t> garbled = Bytes(SingleAccessRead(kAddrDeviceStatus, 16));
    // Flipping a bit in the check byte garbles the request; the device asks for it again rather
    // than refusing for good.
    garbled.back() ^= 0x40;
    FrameReceiveStd response;
    response.Receive(device.Handle(garbled).bytes);
    EXPECT_EQ(response.Classify(kCmdSingleAccess), ResponseResult::ERR_RESPONSE_RETRIABLE);
}

TEST_F(SimDeviceTest, SlotsWrapAroundAndTheCountStopsAtAHundred) {
    SimMemory memory;
    memory.position = 97;
    for (std::uint16_t n = 1; n <= 5; ++n)
        StoreRecording(memory, NumberedBlock(n));
    // Starting at 97, the five recordings fill slots 97, 98, 99, 0 and 1, leaving position at 2
    // and count at 5.
    EXPECT_EQ(memory.position, 2);
    EXPECT_EQ(memory.count, 5);
    CSimDevice device = Make(memory);
    Begin(device);
    const ControlBytes index = ReadBlock(device, kAddrRecordIndex);
    // Newest first, as the import counts them: 5 in slot 1 ... 1 in slot 97.
    for (int i = 0; i < 5; ++i) {
        // SlotOfRecording maps i, counted from the newest, to a slot using index byte 0: here i =
        // 0 gives slot 1 and i = 4 gives slot 97.
        const int slot = SlotOfRecording(index[0], i);
        FrameReceiveExt extended;
        extended.Receive(
            device.Handle(Bytes(SingleAccessLongRead(SlotAddress(slot), kRecordBlockSize))).bytes);
        RecordBlock block{};
        extended.CopyPayload(block);
        // Block byte 6 holds the number given to NumberedBlock, so the i-th newest must be
        // recording 5 - i.
        EXPECT_EQ(block[6], 5 - i) << "recording " << i << " in slot " << slot;
    }

    SimMemory full;
    for (int n = 0; n < 103; ++n)
        StoreRecording(full, NumberedBlock(static_cast<std::uint16_t>(n)));
    EXPECT_EQ(full.count, 100);
    // 103 stores from position 0 leave position at 103 % 100 = 3 and count capped at 100. Slot 2
    // holds recording 102, the last one written.
    EXPECT_EQ(full.position, 3);
    EXPECT_EQ((*full.slots[2])[6], 102); // the oldest ones were overwritten
}

TEST_F(SimDeviceTest, WriteImagesChangeCountFilterAndClock) {
    SimMemory memory;
    memory.clockSet = false;
    memory.filter = 2;
    for (std::uint16_t n = 1; n <= 3; ++n)
        StoreRecording(memory, NumberedBlock(n));
    CSimDevice device = Make(memory);
    Begin(device);

    ControlBytes index = ReadBlock(device, kAddrRecordIndex);
    // The count is written as an image to kAddrRecordIndexImage; position stays at 3, so no slot
    // moves.
    PrepareCountImage(index, 0);
    EXPECT_EQ(Write(device, kAddrRecordIndexImage, index), ResponseResult::OK);
    EXPECT_EQ(device.Memory().count, 0);
    EXPECT_EQ(device.Memory().position, 3);
    // TakeChanged reports a change once and then resets.
    EXPECT_TRUE(device.TakeChanged());
    EXPECT_FALSE(device.TakeChanged());

    ControlBytes status = ReadBlock(device, kAddrDeviceStatus);
    EXPECT_EQ(status[0] & kClockNotSetBit, kClockNotSetBit);
    PrepareSettingsImage(status, 0);
    EXPECT_EQ(Write(device, kAddrDeviceStatusImage, status), ResponseResult::OK);
    EXPECT_EQ(device.Memory().filter, 0);
    EXPECT_FALSE(device.Memory().clockSet); // a settings write leaves an unset clock unset

    // PrepareClockImage must succeed here, and the write clears the not-set bit in status byte 0.
    ASSERT_TRUE(PrepareClockImage(status, kNow - 3600));
    EXPECT_EQ(Write(device, kAddrDeviceStatusImage, status), ResponseResult::OK);
    status = ReadBlock(device, kAddrDeviceStatus);
    EXPECT_EQ(status[0] & kClockNotSetBit, 0);
    EXPECT_EQ(DeviceClockToTime(std::span<const std::uint8_t, 6>(status.data() + 8, 6)),
              kNow - 3600);
}

TEST_F(SimDeviceTest, BrokenImagesAreRefusedAndChangeNothing) {
    SimMemory memory;
    StoreRecording(memory, NumberedBlock(1));
    CSimDevice device = Make(memory);
    Begin(device);
    const ControlBytes index = ReadBlock(device, kAddrRecordIndex);
    const ControlBytes status = ReadBlock(device, kAddrDeviceStatus);

    struct Case {
        const char* what;
        std::int32_t address;
        ControlBytes image;
    };
    std::vector<Case> cases;
    ControlBytes image = index;
    PrepareCountImage(image, 0);
    // Each case starts from a valid image and breaks one thing, here the checksum byte.
    image[14] ^= 1;
    cases.push_back({"index checksum", kAddrRecordIndexImage, image});
    image = index;
    PrepareCountImage(image, 0);
    // Byte 3 is cleared and the checksum recomputed, so only the check on the count's parity can
    // catch it.
    image[3] = 0;
    image[14] = BlockChecksum(image);
    cases.push_back({"parity of the count", kAddrRecordIndexImage, image});
    image = index;
    // 101 exceeds the 100 slots.
    PrepareCountImage(image, 101);
    cases.push_back({"count above the slots", kAddrRecordIndexImage, image});
    image = status;
    PrepareSettingsImage(image, 0);
    image[14] ^= 0x80;
    cases.push_back({"status checksum", kAddrDeviceStatusImage, image});
    image = status;
    image[9] = 13; // month 13, clock marked set
    PrepareSettingsImage(image, 0);
    cases.push_back({"impossible clock", kAddrDeviceStatusImage, image});
    image = index;
    PrepareCountImage(image, 0);
    // A valid image sent to the block's own address instead of its image address.
    cases.push_back({"image at a block instead of its image", kAddrRecordIndex, image});

    for (const Case& c : cases) {
        EXPECT_EQ(Write(device, c.address, c.image), ResponseResult::ERR_RESPONSE_NORETRY)
            << c.what;
    }
    // None of the refused writes changed memory or set the changed flag.
    EXPECT_EQ(device.Memory().count, 1);
    EXPECT_EQ(device.Memory().filter, 2);
    EXPECT_FALSE(device.TakeChanged());
}

TEST_F(SimDeviceTest, InjectsFaultsAtTheirExchange) {
    SimMemory memory;
    StoreRecording(memory, NumberedBlock(1));
    const std::vector<std::uint8_t> statusRead = Bytes(SingleAccessRead(kAddrDeviceStatus, 16));
    const std::vector<std::uint8_t> longRead =
        Bytes(SingleAccessLongRead(SlotAddress(0), kRecordBlockSize));

    struct Case {
        Fault fault;
        std::vector<std::uint8_t> request;
        ResponseResult expected;
    };
    const std::vector<Case> cases = {
        {{FaultKind::BadCheck, 2}, statusRead, ResponseResult::BCC_MISMATCH},
        {{FaultKind::BadCheck, 2}, longRead, ResponseResult::BCC_MISMATCH},
        {{FaultKind::Refuse, 2}, statusRead, ResponseResult::ERR_RESPONSE_NORETRY},
        {{FaultKind::Refuse, 2}, longRead, ResponseResult::ERR_RESPONSE_NORETRY},
        // Half a frame is not as long as its length field says.
        {{FaultKind::Short, 2}, longRead, ResponseResult::SIZE_ILLEGAL},
        {{FaultKind::Short, 2}, statusRead, ResponseResult::SIZE_ILLEGAL},
    };
    for (const Case& c : cases) {
        // A new device per case: Begin is exchange 1, so the fault at 2 hits the request, and its
        // repeat, exchange 3, must be sound.
        CSimDevice device = Make(memory, {c.fault});
        Begin(device);
        const auto classify = [&](const std::vector<std::uint8_t>& reply) {
            std::unique_ptr<IReceivable> receiver;
            if (reply.front() == kExtendedMark)
                receiver = std::make_unique<FrameReceiveExt>();
            else
                receiver = std::make_unique<FrameReceiveStd>();
            receiver->Receive(reply);
            return receiver->Classify(c.request[1]);
        };
        const SimReply faulty = device.Handle(c.request);
        EXPECT_EQ(classify(faulty.bytes), c.expected) << FormatFault(c.fault);
        // The next exchange is sound again.
        EXPECT_EQ(classify(device.Handle(c.request).bytes), ResponseResult::OK)
            << FormatFault(c.fault);
    }

    // Silence at 0 leaves every reply empty, even the access start's.
    CSimDevice silent = Make(memory, {{FaultKind::Silence, 0}});
    EXPECT_TRUE(silent.Handle(Bytes(AccessStart())).bytes.empty());
    EXPECT_TRUE(silent.Handle(statusRead).bytes.empty());

    // Unplug at 2 lets two exchanges through and unplugs on the third, which also returns no
    // bytes.
    CSimDevice unplugged = Make(memory, {{FaultKind::Unplug, 2}});
    EXPECT_FALSE(unplugged.Handle(Bytes(AccessStart())).unplug);
    EXPECT_FALSE(unplugged.Handle(statusRead).unplug);
    const SimReply gone = unplugged.Handle(statusRead);
    EXPECT_TRUE(gone.unplug);
    EXPECT_TRUE(gone.bytes.empty());

    // A refused write is not carried out.
    CSimDevice refusing = Make(memory, {{FaultKind::Refuse, 3}});
    // Refuse at 3 falls on the write, after Begin and the index read, and the count stays 1.
    Begin(refusing);
    ControlBytes index = ReadBlock(refusing, kAddrRecordIndex);
    PrepareCountImage(index, 0);
    EXPECT_EQ(Write(refusing, kAddrRecordIndexImage, index), ResponseResult::ERR_RESPONSE_NORETRY);
    EXPECT_EQ(refusing.Memory().count, 1);
}

TEST(SimFaultsTest, ParsesTheFaultList) {
    // Each entry is a kind, optionally followed by @ and an exchange number; a bare kind such as
    // silence gets 0.
    const auto faults = ParseFaultList("bcc@3,silence,refuse@1,short@2,unplug@0,damaged@2");
    ASSERT_TRUE(faults.has_value());
    ASSERT_EQ(faults->size(), 6u);
    EXPECT_EQ((*faults)[0].kind, FaultKind::BadCheck);
    EXPECT_EQ((*faults)[0].at, 3u);
    EXPECT_EQ((*faults)[1].at, 0u);
    EXPECT_EQ((*faults)[4].kind, FaultKind::Unplug);
    EXPECT_EQ((*faults)[5].kind, FaultKind::Damaged);
    // Rejected: a missing, non-numeric or negative number, an unknown kind, unplug or damaged
    // without a number, damaged at 0, a trailing comma and a trailing space.
    for (const char* bad :
         {"bcc@", "bcc@x", "bcc@-1", "loud", "unplug", "damaged", "damaged@0", "bcc@3,", "bcc@3 "})
        EXPECT_FALSE(ParseFaultList(bad).has_value()) << bad;
    // An empty string parses to no faults, not to a failure.
    EXPECT_TRUE(ParseFaultList("")->empty());
}

} // namespace
