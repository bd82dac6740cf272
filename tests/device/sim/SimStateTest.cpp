/*
 * Checks that the simulator's memory survives its text state file. SaveSimState and LoadSimState
 * round-trip a sample memory through a temporary folder, and ParseSimState reads a file written by
 * hand with keys in any order. FormatSimState must keep a clock offset too large for 32 bits, and
 * every malformed or inconsistent text must be refused. SampleMemory builds the shared fixture and
 * ExpectSame compares each stored field, so both need a new line whenever SimMemory gains a field.
 */
#include "device/sim/SimState.h"
#include "device/DeviceClock.h"
#include "device/Frame.h"
#include "device/sim/SimDevice.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>

using namespace device::sim;

namespace {

// Stores four 200-sample recordings, numbered 1 to 4 with number 2 damaged, then overwrites the
// other fields with values no fresh device holds, so a loader that fills in defaults would show.
SimMemory SampleMemory() {
    SimMemory memory;
    // Starting two slots before the end makes the stores wrap around. Records go to slots 98, 99,
    // 0 and 1 and the position ends at 2, which is why the damaged record 2 is read from slot 99
    // and the refusal cases edit "Position=2".
    memory.position = 98;
    for (std::uint16_t n = 1; n <= 4; ++n) {
        SimRecordingPlan plan;
        plan.recordNumber = n;
        plan.sampleCount = 200;
        plan.damaged = n == 2;
        StoreRecording(memory, BuildRecordingBlock(plan));
    }
    // Set after storing, so the count (3) differs from the four blocks present and the round trip
    // must return this value rather than one recounted from the slots.
    memory.count = 3;
    memory.battery = 1;
    memory.filter = 0;
    memory.deviceFlag = true;
    memory.clockSet = false;
    memory.clockOffset = -86400;
    return memory;
}

// Uses EXPECT rather than ASSERT so one run reports every mismatching field; the slots compare as
// a whole, empty entries included.
void ExpectSame(const SimMemory& a, const SimMemory& b) {
    EXPECT_EQ(a.position, b.position);
    EXPECT_EQ(a.count, b.count);
    EXPECT_EQ(a.battery, b.battery);
    EXPECT_EQ(a.filter, b.filter);
    EXPECT_EQ(a.deviceFlag, b.deviceFlag);
    EXPECT_EQ(a.clockSet, b.clockSet);
    EXPECT_EQ(a.clockOffset, b.clockOffset);
    EXPECT_EQ(a.slots, b.slots);
}

TEST(SimStateTest, TheFileKeepsEverythingTheDeviceRemembers) {
    testsupport::TempFolder folder;
    const SimMemory memory = SampleMemory();
    const std::string path = folder.File("sim.state");
    ASSERT_TRUE(SaveSimState(path, memory));
    const std::optional<SimMemory> loaded = LoadSimState(path);
    ASSERT_TRUE(loaded.has_value());
    ExpectSame(*loaded, memory);
    // Blocks come back byte for byte, a damaged check included.
    EXPECT_FALSE(BlockCheckMatches(*loaded->slots[99]));

    // A path that does not exist yields no value, not a default memory.
    EXPECT_FALSE(LoadSimState(folder.File("missing")).has_value());
}

// A state file as a person or an older simulator wrote it, not made by the
// writer under test: keys in any order, an empty line, a slot in lower-case
// hex.
TEST(SimStateTest, AHandWrittenFileReads) {
    // Two hex characters per byte for a whole block: four bytes given explicitly, the rest 'f', so
    // byte 3 reads 0x0A and the last byte 0xFF.
    const std::string slot = "4543470a" + std::string(2 * kBlockSize - 8, 'f');
    const std::optional<SimMemory> memory = ParseSimState("ClockOffset=-4\n"
                                                          "RhythmoraSimulatorState=1\n"
                                                          "Position=5\n"
                                                          "Count=3\n"
                                                          "\n"
                                                          "Battery=2\n"
                                                          "Filter=0\n"
                                                          "DeviceFlag=1\n"
                                                          "ClockSet=0\n"
                                                          "Slot3=" +
                                                          slot + "\n");
    ASSERT_TRUE(memory.has_value());
    EXPECT_EQ(memory->position, 5);
    EXPECT_EQ(memory->count, 3);
    EXPECT_EQ(memory->battery, 2);
    EXPECT_EQ(memory->filter, 0);
    EXPECT_TRUE(memory->deviceFlag);
    EXPECT_FALSE(memory->clockSet);
    EXPECT_EQ(memory->clockOffset, -4);
    ASSERT_TRUE(memory->slots[3].has_value());
    EXPECT_EQ((*memory->slots[3])[3], 0x0A);
    EXPECT_EQ((*memory->slots[3])[kBlockSize - 1], 0xFF);
    // Only the slot named in the file is filled; every other slot stays empty, and a failure
    // prints the slot index.
    for (std::size_t k = 0; k < memory->slots.size(); ++k)
        EXPECT_EQ(memory->slots[k].has_value(), k == 3) << k;
}

// A computer may set any clock the device holds, whatever its own time: the
// state file keeps the offset that gives (the last second of 2255 seen from
// 1970 is some 286 years away).
TEST(SimStateTest, EveryClockTheDeviceTakesIsKept) {
    ::setenv("TZ", "JST-9", 1);
    ::tzset();
    // The largest year byte with December 31 23:59:59 is the latest time the device clock encodes,
    // converted in the fixed UTC+9 zone.
    const std::optional<std::int64_t> last =
        device::DeviceClockToTime(std::array<std::uint8_t, 6>{255, 12, 31, 23, 59, 59});
    ASSERT_TRUE(last.has_value());
    // Serializes the request, hands it to the simulated device and returns byte 6 of the reply,
    // which is compared with kStatusOk; at() throws if the reply is shorter.
    const auto send = [](CSimDevice& simulated, const device::Frame& request) {
        std::vector<std::uint8_t> wire;
        request.Serialize(wire);
        return simulated.Handle(wire).bytes.at(6);
    };
    // At now = 0 the offset *last - now is the full span to the last clock second, which does not
    // fit in 32 bits; the second time checks a smaller offset.
    for (const std::int64_t now : {std::int64_t{0}, std::int64_t{1796740507}}) {
        CSimDevice simulated(SimMemory{}, {}, [now] { return now; });
        send(simulated, device::AccessStart());
        // Takes the device's status image at now and rewrites its clock bytes to last; the write
        // below is the only way the device learns the new clock.
        ControlBytes status = StatusBlockOf(simulated.Memory(), now);
        ASSERT_TRUE(device::PrepareClockImage(status, *last));
        ASSERT_EQ(
            send(simulated, device::SingleAccessWrite(device::kAddrDeviceStatusImage, status)),
            kStatusOk);
        // Formats and reparses the memory, so the offset must survive the file text, not just the
        // in-memory field.
        const std::optional<SimMemory> saved = ParseSimState(FormatSimState(simulated.Memory()));
        ASSERT_TRUE(saved.has_value()) << now;
        EXPECT_EQ(saved->clockOffset, *last - now);
    }
}

TEST(SimStateTest, DamagedOrInconsistentFilesAreRefused) {
    const std::string good = FormatSimState(SampleMemory());
    // Replaces the first match only; a pattern missing from the text would make find return npos
    // and replace throw, so each pattern must occur in the formatted file.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // Everything from the first slot line to the end, so appending it repeats every stored slot.
    const std::string slotLine = good.substr(good.find("Slot"));
    // Count=101, Position=100 and Slot100 lie just past the last slot index 99, while Slot98 and
    // Position=2 match what SampleMemory's wrapped stores leave.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"truncated", good.substr(0, good.size() - 100)},
        {"other version", replaced("RhythmoraSimulatorState=1", "RhythmoraSimulatorState=2")},
        {"count above the slots", replaced("Count=3", "Count=101")},
        {"position outside", replaced("Position=2", "Position=100")},
        {"missing key", replaced("Battery=1\n", "")},
        {"duplicate key", good + "Filter=2\n"},
        {"slot outside", replaced("Slot98=", "Slot100=")},
        {"slot twice", good + slotLine},
        {"not hex", replaced("Slot98=45", "Slot98=G5")},
        {"no equals sign", good + "garbage\n"},
        {"number with junk", replaced("ClockOffset=-86400", "ClockOffset=-86400s")},
        {"empty", ""},
    };
    for (const auto& [what, text] : cases)
        EXPECT_FALSE(ParseSimState(text).has_value()) << what;
    // The unedited text must still parse, so each refusal above comes from its edit alone.
    ASSERT_TRUE(ParseSimState(good).has_value());
}

} // namespace
