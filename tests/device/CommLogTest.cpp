/*
 * Tests CommLog, the per-port text log of device traffic. The fixture injects a clock that always
 * returns m_now and sets TZ to JST-9, so every line starts with the same local timestamp. Each
 * line is timestamp, kind and text separated by tabs; byte dumps follow a header line as rows of
 * 16 bytes. Other tests cover the numbered files kept per port, which folders can be used, and two
 * threads writing to one log.
 */
#include "device/CommLog.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <time.h>

#include <filesystem>
#include <thread>
#include <vector>

namespace device {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testsupport::Lines;
using testsupport::ReadFile;

// A log whose clock reads a fixed moment, in a fixed time zone.
class CommLogTest : public ::testing::Test {
protected:
    CommLogTest() : m_tz("TZ", "JST-9") { ::tzset(); }
    ~CommLogTest() override { ::tzset(); }

    testsupport::ScopedEnv m_tz;
    testsupport::TempFolder m_folder;
    // 2026-12-10 03:04:05.067 UTC, 12:04:05.067 in UTC+9.
    std::chrono::system_clock::time_point m_now =
        std::chrono::system_clock::time_point(std::chrono::milliseconds(1796871845067LL));
    // The clock lambda reads m_now only when called, so a test can move the time; m_now is
    // declared above m_log and is therefore ready first.
    CommLog m_log{[this] { return m_now; }};
};

// Opening and closing write Info marker lines. Addresses are printed as six hex digits: 0x1000 +
// 99 × 0x4000 gives 0x18D000. Result and kind values outside their enums print as "Unknow", and
// the code byte always appears as two hex digits.
TEST_F(CommLogTest, LinesCarryTimeKindAndText) {
    m_log.OpenLog("/dev/ttyACM0", m_folder.Path());
    ASSERT_TRUE(m_log.IsOpen());
    m_log.LogRequest(AccessStart());
    m_log.LogRequest(SingleAccessRead(0xB0, 16));
    m_log.LogRequest(SingleAccessLongRead(0x1000 + 99 * 0x4000, 5676));
    m_log.LogRequest(SingleAccessWrite(0x150, Bytes(16)));
    FrameReceiveStd standard;
    FrameReceiveExt extended;
    m_log.LogResponse(standard, ResponseResult::BCC_MISMATCH, 0x00);
    m_log.LogResponse(extended, ResponseResult::ERR_RESPONSE_NORETRY, 0xE6);
    m_log.LogResponse(standard, static_cast<ResponseResult>(9), 0x0A);
    m_log.LogException("RX001");
    m_log.WriteLine("odd", static_cast<LogKind>(7));
    m_log.CloseLog();
    EXPECT_FALSE(m_log.IsOpen());

    const std::string t = "2026-12-10 12:04:05.067";
    // The file is named after the port stem with the suffix _00.
    EXPECT_EQ(Lines(ReadFile(m_folder.File("ttyACM0_00.txt"))),
              (std::vector<std::string>{
                  t + "\tInfo\t--- OPEN ---",
                  t + "\tRequest\tAccessStart",
                  t + "\tRequest\tSingleAccessRead\taddress(0x0000B0) size(16)",
                  t + "\tRequest\tSingleAccessLongRead\taddress(0x18D000) size(5676)",
                  t + "\tRequest\tSingleAccessWrite\taddress(0x000150) size(16)",
                  t + "\tResponse\tFrameReceiveStd\tBCC_MISMATCH(00)",
                  t + "\tResponse\tFrameReceiveExt\tERR_RESPONSE_NORETRY(E6)",
                  t + "\tResponse\tFrameReceiveStd\tUnknow(0A)",
                  t + "\tException\tRX001",
                  t + "\tUnknow\todd",
                  t + "\tInfo\t--- CLOSE ---",
              }));
}

// The 24-byte write frame gives a header line, one row of 16 bytes with a double space after the
// eighth, and a row of the last 8. With the open and close lines and the empty Rx header, that
// makes 6 lines.
TEST_F(CommLogTest, DumpsSixteenBytesALineWithAGapAfterEight) {
    m_log.OpenLog("/dev/pts/3", m_folder.Path());
    std::vector<std::uint8_t> write;
    SingleAccessWrite(0x150, Bytes(16)).Serialize(write);
    m_log.LogTx(write);
    m_log.LogRx({});
    m_log.CloseLog();

    const auto lines = Lines(ReadFile(m_folder.File("pts-3_00.txt")));
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[1], "2026-12-10 12:04:05.067\tTx\tHexData\tcontinued below");
    EXPECT_EQ(lines[2], "\t\t\t0000: 18 01 C0 01 50 10 00 00  00 00 00 00 00 00 00 00");
    EXPECT_EQ(lines[3], "\t\t\t0010: 00 00 00 00 00 00 00 98");
    // Nothing received: the header alone.
    EXPECT_EQ(lines[4], "2026-12-10 12:04:05.067\tRx\tHexData\tcontinued below");
}

// 5692 bytes make 355 full rows and one row of 12. The last row starts at 355 × 16 = 5680 =
// 0x1630, and byte i holds i mod 256, so it begins at 5680 − 5632 = 48 = 0x30.
TEST_F(CommLogTest, LongResponseDumpEndsWithAShortLine) {
    m_log.OpenLog("/dev/ttyACM0", m_folder.Path());
    Bytes response(5692);
    for (std::size_t i = 0; i < response.size(); ++i) {
        response[i] = static_cast<std::uint8_t>(i);
    }
    m_log.LogRx(response);
    m_log.CloseLog();

    const auto lines = Lines(ReadFile(m_folder.File("ttyACM0_00.txt")));
    ASSERT_EQ(lines.size(), 1u + 1u + 356u + 1u);
    EXPECT_EQ(lines[2 + 355], "\t\t\t1630: 30 31 32 33 34 35 36 37  38 39 3A 3B");
}

// Each open shifts the older files up one number, so 12 runs leave _00 to _10, with run 0 dropped.
// Port ttyACM1 keeps its own count.
TEST_F(CommLogTest, KeepsElevenGenerationsPerPort) {
    for (int run = 0; run < 12; ++run) {
        m_log.OpenLog("/dev/ttyACM0", m_folder.Path());
        m_log.WriteLine("run " + std::to_string(run), LogKind::Info);
        m_log.CloseLog();
    }
    m_log.OpenLog("/dev/ttyACM1", m_folder.Path());
    m_log.CloseLog();

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path())) {
        names.push_back(entry.path().filename());
    }
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected;
    for (int k = 0; k <= 10; ++k) {
        // Numbers below 10 are padded to two digits.
        expected.push_back((k < 10 ? "ttyACM0_0" : "ttyACM0_") + std::to_string(k) + ".txt");
    }
    expected.push_back("ttyACM1_00.txt");
    EXPECT_EQ(names, expected);
    // _00 is the last run, _10 the eleventh from last; the first is gone.
    for (int k = 0; k <= 10; ++k) {
        const std::string name = expected[static_cast<std::size_t>(k)];
        EXPECT_NE(ReadFile(m_folder.File(name)).find("run " + std::to_string(11 - k) + "\n"),
                  std::string::npos)
            << name;
    }
}

// A second OpenLog first closes the current file, which then holds only its OPEN and CLOSE lines.
TEST_F(CommLogTest, OpeningAgainClosesThePreviousFile) {
    m_log.OpenLog("/dev/ttyACM0", m_folder.Path());
    m_log.OpenLog("/dev/ttyACM1", m_folder.Path());
    m_log.CloseLog();
    const auto lines = Lines(ReadFile(m_folder.File("ttyACM0_00.txt")));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("--- CLOSE ---"), std::string::npos);
}

// An empty folder, or one two levels below an existing folder, leaves the log closed; the logging
// calls that follow must create no files.
TEST_F(CommLogTest, NoUsableFolderMeansNoLog) {
    const std::string below = m_folder.File("missing/logs");
    for (const std::string& folder : {std::string(), below}) {
        m_log.OpenLog("/dev/ttyACM0", folder);
        EXPECT_FALSE(m_log.IsOpen());
        m_log.LogTx(Bytes{1, 2, 3});
        m_log.LogException("RX001");
        m_log.CloseLog();
    }
    EXPECT_TRUE(std::filesystem::is_empty(m_folder.Path()));

    // One missing level is made.
    m_log.OpenLog("/dev/ttyACM0", m_folder.File("logs"));
    EXPECT_TRUE(m_log.IsOpen());
    m_log.CloseLog();
    EXPECT_TRUE(std::filesystem::exists(m_folder.File("logs/ttyACM0_00.txt")));
}

// The connection watcher and a worker may write to one log at once: each
// dump stays under its own header, and no line is cut or lost.
TEST_F(CommLogTest, TwoThreadsKeepTheirDumpsWhole) {
    m_log.OpenLog("/dev/ttyACM0", m_folder.Path());
    constexpr int kDumps = 300;
    // Each 40-byte dump is a header plus rows of 16, 16 and 8 bytes, so it takes 4 lines. With the
    // open and close lines, that gives 2 + 2 × 300 × 4 lines in total.
    const auto writer = [this](std::uint8_t fill) {
        const Bytes bytes(40, fill);
        for (int i = 0; i < kDumps; ++i)
            m_log.LogTx(bytes);
    };
    std::thread first(writer, std::uint8_t{0x11});
    std::thread second(writer, std::uint8_t{0x22});
    first.join();
    second.join();
    m_log.CloseLog();

    const auto lines = Lines(ReadFile(m_folder.File("ttyACM0_00.txt")));
    ASSERT_EQ(lines.size(), 2u + 2u * kDumps * 4u);
    for (std::size_t at = 1; at + 1 < lines.size(); at += 4) {
        ASSERT_TRUE(lines[at].ends_with("\tTx\tHexData\tcontinued below")) << at;
        const std::string fill = lines[at + 1].substr(lines[at + 1].size() - 2);
        std::string row = "\t\t\t0000:";
        for (int k = 0; k < 16; ++k)
            row += (k == 8 ? "  " : " ") + fill;
        EXPECT_EQ(lines[at + 1], row) << at;
        EXPECT_TRUE(lines[at + 2].starts_with("\t\t\t0010: " + fill)) << at;
        EXPECT_TRUE(lines[at + 3].starts_with("\t\t\t0020: " + fill)) << at;
        EXPECT_TRUE(lines[at + 3].ends_with(fill)) << at;
    }
}

// A leading "/dev/" is dropped and every remaining '/' becomes '-'. Other paths keep their leading
// slash as '-' and keep "..", but with no '/' left the name cannot point outside the log folder.
TEST(CommLogStem, PortNamesBecomeSafeFileStems) {
    EXPECT_EQ(CommLog::PortFileStem("/dev/ttyACM0"), "ttyACM0");
    EXPECT_EQ(CommLog::PortFileStem("/dev/pts/3"), "pts-3");
    EXPECT_EQ(CommLog::PortFileStem("/dev/serial/by-id/usb-x"), "serial-by-id-usb-x");
    EXPECT_EQ(CommLog::PortFileStem("/tmp/../etc/x"), "-tmp-..-etc-x");
}

} // namespace
} // namespace device
