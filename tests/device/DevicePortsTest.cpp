/*
 * Checks FindDevicePorts, which asks each enumerator for its (instance id, port) entries, keeps
 * the ports whose id contains a non-empty pattern in the same letter case, and returns them sorted
 * byte by byte, replacing whatever the output vector held. A failing enumerator makes the result
 * false without dropping what it or the other sources reported. FakeEnumerator supplies fixed
 * entries. CVirtualDeviceEnumerator reads announcement files from a folder and drops those whose
 * process has ended or whose port path is gone. CVirtualDeviceFile writes such a file and removes
 * it when it goes out of scope.
 */
#include "device/DevicePorts.h"
#include "device/DeviceLink.h"
#include "device/VirtualDevices.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

using device::DeviceEntry;
using device::FindDevicePorts;
using testsupport::TempFolder;

namespace {

// The empty first pattern must be skipped rather than matching every id; the other two are
// substrings of the ids used below.
const std::vector<std::string> kPatterns = {"", "VID_1A3C&PID_0B71", "PID_0C00"};

// Copies its fixed entries into the output even when it reports failure, so a test can see whether
// a failed source's entries are still used.
class FakeEnumerator : public device::IDeviceEnumerator {
public:
    explicit FakeEnumerator(std::vector<DeviceEntry> devices, bool ok = true)
        : m_devices(std::move(devices)), m_bOk(ok) {}
    bool Enumerate(std::vector<DeviceEntry>& devices) const override {
        devices.insert(devices.end(), m_devices.begin(), m_devices.end());
        return m_bOk;
    }

private:
    std::vector<DeviceEntry> m_devices;
    bool m_bOk;
};

TEST(DevicePortsTest, MatchesPatternsCaseSensitivelyAndSortsByteWise) {
    const FakeEnumerator usb({
        {"USB\\VID_1A3C&PID_0B71\\A001", "COM9"},
        {"USB\\VID_1A3C&PID_0B71\\A002", "COM10"},
        {"USB\\vid_1a3c&pid_0b71\\A003", "COM4"},             // pattern only in another case
        {"USB\\VID_0403&PID_6001\\FT01", "/dev/ttyUSB0"},     // someone else's serial adapter
        {"USB\\VID_1A3C&PID_0C00\\B001", "/dev/ttyACM1"},     // the second pattern
        {"USB\\VID_1A3C&PID_0B71\\A004", "/media/user/CARD"}, // its storage, mounted
        {"", "/dev/ttyS0"},
    });
    // The stale entry must be gone afterwards: the output is replaced, not appended to.
    std::vector<std::string> ports = {"left over"};
    EXPECT_TRUE(FindDevicePorts({&usb}, kPatterns, ports));
    // Byte order puts '/' (0x2F) before 'C' (0x43), and "COM10" before "COM9" since '1' sorts
    // before '9'. The lowercase id, the id holding neither pattern and the empty id are dropped.
    EXPECT_EQ(ports,
              (std::vector<std::string>{"/dev/ttyACM1", "/media/user/CARD", "COM10", "COM9"}));
}

TEST(DevicePortsTest, NothingMatchesWithoutPatternsOrDevices) {
    const FakeEnumerator usb(
        std::vector<DeviceEntry>{{"USB\\VID_1A3C&PID_0B71\\A001", "/dev/ttyACM0"}});
    const FakeEnumerator none({});
    std::vector<std::string> ports;
    // Two empty patterns select nothing, though an empty string occurs in every id.
    EXPECT_TRUE(FindDevicePorts({&usb}, {"", ""}, ports));
    EXPECT_TRUE(ports.empty());
    EXPECT_TRUE(FindDevicePorts({&none}, kPatterns, ports));
    EXPECT_TRUE(ports.empty());
}

TEST(DevicePortsTest, AFailedSourceIsReportedAndTheOthersStillListed) {
    const FakeEnumerator broken({{"USB\\VID_1A3C&PID_0B71\\A001", "/dev/ttyACM0"}}, false);
    const FakeEnumerator simulators(
        std::vector<DeviceEntry>{{"USB\\VID_1A3C&PID_0B71\\SIM", "/dev/pts/4"}});
    std::vector<std::string> ports;
    // The broken source makes the call return false, yet its port is still listed and sorted with
    // the other source's: "/dev/pts/4" comes before "/dev/ttyACM0" since 'p' < 't'.
    EXPECT_FALSE(FindDevicePorts({&broken, &simulators}, kPatterns, ports));
    EXPECT_EQ(ports, (std::vector<std::string>{"/dev/pts/4", "/dev/ttyACM0"}));
}

// Forks a child that exits at once and reaps it, so the returned id belongs to no running process
// for as long as the system leaves it unassigned.
pid_t DeadProcessId() {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// Of the announcement files only two qualify, each with this test's own live pid and an existing
// port. A file that ends without a newline or uses CRLF line ends must still parse, and the port
// may be a directory, as the card folder is.
TEST(DevicePortsTest, VirtualDevicesCountOnlyWhileTheirProcessAndPortExist) {
    TempFolder run;
    const std::string card = run.File("card");
    std::filesystem::create_directory(card);
    const std::string live = std::to_string(::getpid());
    const std::string id = "USB\\VID_1A3C&PID_0B71\\SIM";
    run.Write("devices/serial.dev", "InstanceId=" + id + "1\nPortName=/dev/null\nPid=" + live);
    run.Write("devices/card.dev",
              "InstanceId=" + id + "2\r\nPortName=" + card + "\r\nPid=" + live + "\r\n");
    // Dropped: its process has ended.
    run.Write("devices/dead.dev", "InstanceId=" + id + "3\nPortName=/dev/zero\nPid=" +
                                      std::to_string(DeadProcessId()) + "\n");
    // Dropped: the port path does not exist.
    run.Write("devices/unplugged.dev",
              "InstanceId=" + id + "4\nPortName=/dev/pts/999999\nPid=" + live + "\n");
    run.Write("devices/no-card.dev",
              "InstanceId=" + id + "5\nPortName=" + run.File("gone") + "\nPid=" + live + "\n");
    // Dropped: the id holds neither pattern.
    run.Write("devices/other.dev", "InstanceId=USB\\VID_0403&PID_6001\\X\nPortName=/dev/full\n"
                                   "Pid=" +
                                       live + "\n");
    // "12x" is not a whole number, so the file is dropped though /dev/random exists.
    run.Write("devices/no-pid.dev", "InstanceId=" + id + "6\nPortName=/dev/random\nPid=12x\n");
    // Dropped for its extension, though its contents would qualify.
    run.Write("devices/notes.txt", "InstanceId=" + id + "7\nPortName=/dev/urandom\nPid=" + live);
    // A folder named like an announcement must not be read as one.
    std::filesystem::create_directory(run.File("devices/folder.dev"));

    const device::CVirtualDeviceEnumerator simulators(run.File("devices"));
    std::vector<std::string> ports;
    EXPECT_TRUE(FindDevicePorts({&simulators}, kPatterns, ports));
    EXPECT_EQ(ports, (std::vector<std::string>{"/dev/null", card}));

    const device::CVirtualDeviceEnumerator missing(run.File("no-such-folder"));
    // A folder that does not exist is no error: the call succeeds and clears the earlier result.
    EXPECT_TRUE(FindDevicePorts({&missing}, kPatterns, ports));
    EXPECT_TRUE(ports.empty());
}

// VirtualDevicesFolder is derived from XDG_RUNTIME_DIR, and the pattern-only FindDevicePorts
// searches that folder, since the announced port shows up through it. Its return value is not
// checked here; only the presence of /dev/null is.
TEST(DevicePortsTest, AnAnnouncementLastsAsLongAsItsOwner) {
    TempFolder run;
    const testsupport::ScopedEnv runtime("XDG_RUNTIME_DIR", run.Path());
    const std::string folder = device::VirtualDevicesFolder();
    ASSERT_EQ(folder, run.File("rhythmora/devices"));
    std::vector<std::string> ports;
    {
        device::CVirtualDeviceFile announcement;
        // A name that would climb out of the folder is refused.
        EXPECT_FALSE(
            announcement.Announce(folder, "../escape", "USB\\VID_1A3C&PID_0B71\\S", "/dev/null"));
        ASSERT_TRUE(announcement.Announce(folder, "sim", "USB\\VID_1A3C&PID_0B71\\S", "/dev/null"));
        EXPECT_EQ(announcement.Path(), folder + "/sim.dev");
        FindDevicePorts({"PID_0B71"}, ports);
        EXPECT_NE(std::find(ports.begin(), ports.end(), "/dev/null"), ports.end());
    }
    // Leaving the block destroyed the announcement, which deleted its file, so the port drops out
    // of the next listing.
    EXPECT_FALSE(std::filesystem::exists(folder + "/sim.dev"));
    FindDevicePorts({"PID_0B71"}, ports);
    EXPECT_EQ(std::find(ports.begin(), ports.end(), "/dev/null"), ports.end());
}

} // namespace
