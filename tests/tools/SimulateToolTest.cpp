/*
 * Drives rhythmora-tool end to end against its own simulator. A BackgroundTool runs `simulate`,
 * whose first output line names the pseudo-terminal port or card folder it offers. While it runs,
 * the tests call other commands through RunTool with the fixture's home environment. They check
 * exit codes, JSON and plain output, the files in the data folder and, through DeviceAccess, the
 * simulated device's record index. ImportToolTest adds a runtime folder made before each test and
 * a count of the .ecg files in the data folder.
 */
#include "RunTool.h"
#include "device/DeviceAccess.h"
#include "platform/SerialPort.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <optional>
#include <regex>

extern char** environ;

using testsupport::RunTool;
using testsupport::TempFolder;
using testsupport::ToolRun;

namespace {

// rhythmora-tool running in the background with its stdout on a pipe;
// killed when the test leaves it behind.
class BackgroundTool {
public:
    // stdin and stderr go to /dev/null and stdout to a pipe whose read end the object keeps. The
    // overrides are placed ahead of the inherited entries.
    BackgroundTool(std::vector<std::string> args, const std::vector<std::string>& env) {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0)
            return;
        m_out = out[0];
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        args.insert(args.begin(), RHYTHMORA_TOOL);
        // The overrides first: getenv takes the first entry of a name.
        std::vector<std::string> envp = env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            // The name keeps its '=', so an inherited "HOME=/root" is dropped because the override
            // "HOME=<temp>" starts with "HOME=", while an unrelated "HOMEDIR=..." is kept.
            const std::string name = entry.substr(0, entry.find('=') + 1);
            if (std::none_of(env.begin(), env.end(),
                             [&](const std::string& o) { return o.starts_with(name); }))
                envp.push_back(entry);
        }
        std::vector<char*> argv, envv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : envp)
            envv.push_back(e.data());
        envv.push_back(nullptr);
        if (posix_spawn(&m_pid, RHYTHMORA_TOOL, &actions, nullptr, argv.data(), envv.data()) != 0)
            m_pid = -1;
        // The parent's write end is closed just after, so FirstLine sees end of file once the
        // child's stdout closes.
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
    }
    // It kills and then reaps a tool still running, so no child outlives the test; after Terminate
    // m_pid is -1 and this is skipped.
    ~BackgroundTool() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_out >= 0)
            ::close(m_out);
    }

    // The first line the tool prints, waiting at most 20 seconds for it.
    std::optional<std::string> FirstLine() {
        // Reads in chunks until a newline arrives. Bytes past the first newline are dropped, so
        // only the first call sees the tool's opening output.
        std::string text;
        while (text.find('\n') == std::string::npos) {
            pollfd entry{m_out, POLLIN, 0};
            // The 20 s bound applies to each wait for more bytes, and a timeout or poll failure
            // gives nullopt.
            if (::poll(&entry, 1, 20000) <= 0)
                return std::nullopt;
            char buffer[256];
            const ssize_t got = ::read(m_out, buffer, sizeof buffer);
            // Zero means the tool closed its stdout, for example by exiting, before a whole line
            // came.
            if (got <= 0)
                return std::nullopt;
            text.append(buffer, static_cast<std::size_t>(got));
        }
        return text.substr(0, text.find('\n'));
    }

    // Asks it to end as an interrupt would; its exit status.
    int Terminate() {
        ::kill(m_pid, SIGTERM);
        // std::exchange marks the tool as gone, so the destructor does not signal it again.
        int status = 0;
        ::waitpid(std::exchange(m_pid, -1), &status, 0);
        // A tool killed by the signal instead of exiting gives -1, so the tests' expected 0 shows
        // it handled SIGTERM and exited normally.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_pid = -1;
    int m_out = -1;
};

// The record index as an import would read it.
std::array<std::uint8_t, 16> ReadIndex(const std::string& port, bool clear) {
    // Opens the port with a default link configuration, reads the 16-byte index and, when asked,
    // clears the count on a copy. It returns the index as read before the clearing. With three
    // recordings, [2] reads 3 before an import and 0 after one.
    device::CommLog log;
    device::DeviceAccess access(device::DeviceLinkConfig{}, log);
    access.Open(port);
    access.StartAccess();
    std::array<std::uint8_t, 16> index{};
    access.ReadRecordIndex(index);
    if (clear) {
        std::array<std::uint8_t, 16> image = index;
        access.ClearRecordCount(image, 0);
    }
    access.EndAccess();
    access.Close();
    return index;
}

// The fixture runs every command with an English locale inside a temporary home. DeviceFile is the
// file a simulator named "sim" keeps below the runtime folder while it runs.
class SimulateToolTest : public ::testing::Test {
protected:
    TempFolder home;
    std::vector<std::string> Env() const {
        return testsupport::HomeEnvironment(home.Path(), "en_US.UTF-8");
    }
    ToolRun Run(const std::vector<std::string>& args) const { return RunTool(args, Env()); }
    std::string DeviceFile() const { return home.File("run/rhythmora/devices/sim.dev"); }
};

TEST_F(SimulateToolTest, TheSimulatorIsFoundReadAndKeepsItsMemoryBetweenRuns) {
    // The runtime folder named by XDG_RUNTIME_DIR is made first, since the device file is written
    // below it.
    std::filesystem::create_directories(home.File("run"));
    const std::string state = home.File("sim.state");
    const std::vector<std::string> simulate = {"simulate", "--state",      state, "--name",
                                               "sim",      "--recordings", "3",   "--battery",
                                               "2",        "--filter",     "off"};
    std::string port;
    {
        BackgroundTool simulator(simulate, Env());
        const std::optional<std::string> line = simulator.FirstLine();
        ASSERT_TRUE(line.has_value());
        port = *line;
        ASSERT_TRUE(port.starts_with("/dev/pts/")) << port;
        EXPECT_TRUE(std::filesystem::exists(DeviceFile()));

        const ToolRun ports = Run({"ports", "--json"});
        ASSERT_EQ(ports.status, 0) << ports.err;
        EXPECT_NE(ports.out.find("\"" + port + "\""), std::string::npos) << ports.out;

        const ToolRun info = Run({"device-info", "--json"});
        ASSERT_EQ(info.status, 0) << info.err;
        // "battery": 2 and "filter": 0 mirror --battery 2 and --filter off; the plain output below
        // shows them as "half" and "off".
        for (const char* expected : {"\"battery\": 2", "\"filter\": 0", "\"clockNotSet\": false"})
            EXPECT_NE(info.out.find(expected), std::string::npos) << expected << '\n' << info.out;
        // In plain words: the clock in UTC+9, whatever TZ says.
        const ToolRun words = Run({"device-info"});
        ASSERT_EQ(words.status, 0) << words.err;
        EXPECT_TRUE(std::regex_match(
            words.out,
            std::regex("Device port: " + port +
                       "\nBattery: half\nFilter: off\nDevice clock: "
                       "20[0-9]{2}-[01][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9] "
                       "UTC\\+9\n")))
            << words.out;
        EXPECT_EQ(words.err, "");

        // An import takes the recordings and clears the count.
        EXPECT_EQ(ReadIndex(port, true)[2], 3);
        EXPECT_EQ(simulator.Terminate(), 0);
    }
    // Terminate ended the tool normally, and the tool removed its device file itself.
    EXPECT_FALSE(std::filesystem::exists(DeviceFile()));
    const ToolRun gone = Run({"device-info"});
    // Exit code 1 with a message, not a usage error, is what a missing device gives.
    EXPECT_EQ(gone.status, 1);
    EXPECT_NE(gone.err.find("No device is connected."), std::string::npos) << gone.err;

    // The same --state file is used again, so this run restores the saved memory: [0] keeps 3
    // while [2] shows the count cleared by the import above.
    BackgroundTool again(simulate, Env());
    const std::optional<std::string> line = again.FirstLine();
    ASSERT_TRUE(line.has_value());
    const std::array<std::uint8_t, 16> index = ReadIndex(*line, false);
    EXPECT_EQ(index[0], 3);
    EXPECT_EQ(index[2], 0);
    EXPECT_EQ(again.Terminate(), 0);
}

TEST_F(SimulateToolTest, DeviceErrorsAndBadOptionsAreReported) {
    // A pseudo-terminal number that does not exist; the failure carries the code OP001.
    const ToolRun unplugged = Run({"device-info", "--port", "/dev/pts/999999"});
    EXPECT_EQ(unplugged.status, 1);
    EXPECT_NE(unplugged.err.find("OP001"), std::string::npos) << unplugged.err;

    // A folder given as the port is reported as a card folder, not as a failed open.
    const ToolRun card = Run({"device-info", "--port", home.Path()});
    EXPECT_EQ(card.status, 1);
    EXPECT_NE(card.err.find("card folder"), std::string::npos) << card.err;

    // Each case is a bad option value, so the tool exits with 2, the usage error code. Each vector
    // has three words, so bad[2] exists.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"simulate", "--recordings", "101"},
          {"simulate", "--faults", "loud@2"},
          {"simulate", "--clock", "maybe"},
          {"simulate", "--name", "../x"}}) {
        EXPECT_EQ(Run(bad).status, 2) << bad[1] << ' ' << bad[2];
    }

    // A file that is not a simulator state is refused with 1 and left byte for byte as it was.
    const std::string notState = home.Write("not.state", "hello\n");
    const ToolRun refused = Run({"simulate", "--state", notState});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(testsupport::ReadFile(notState), "hello\n"); // left as it was
}

TEST_F(SimulateToolTest, ACardFolderIsListedAsItsMountPoint) {
    std::filesystem::create_directories(home.File("run"));
    const std::string folder = home.File("card");
    // With --card the simulator offers a folder instead of a port and prints that folder as its
    // first line; damaged@2 spoils the second recording.
    BackgroundTool card({"simulate", "--card", folder, "--name", "sim", "--recordings", "2",
                         "--faults", "damaged@2"},
                        Env());
    const std::optional<std::string> line = card.FirstLine();
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(*line, folder);
    const ToolRun ports = Run({"ports", "--json"});
    EXPECT_NE(ports.out.find("\"" + folder + "\""), std::string::npos) << ports.out;
    // The two recordings sit under Vtq520/data; the first reads as valid and the second as not.
    const ToolRun info = Run({"info", "--json", home.File("card/Vtq520/data/ECG_0001.ecg"),
                              home.File("card/Vtq520/data/ECG_0002.ecg")});
    EXPECT_NE(info.out.find("\"valid\": true"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("\"valid\": false"), std::string::npos) << info.out;
    EXPECT_EQ(card.Terminate(), 0);
    EXPECT_FALSE(std::filesystem::exists(DeviceFile()));
}

class ImportToolTest : public SimulateToolTest {
protected:
    // The runtime folder must exist before any simulator starts, as in the tests above.
    void SetUp() override { std::filesystem::create_directories(home.File("run")); }
    std::string DataFolder() const { return home.File("Documents/Torvane/Rhythmora/ECGData"); }
    // Counts only regular .ecg names directly in the data folder. directory_iterator throws if the
    // folder does not exist, so a test calls this only after an import or after making the folder.
    std::size_t RecordCount() const {
        std::size_t n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(DataFolder()))
            n += entry.path().extension() == ".ecg";
        return n;
    }
};

TEST_F(ImportToolTest, ImportSetsTheClockTakesTheRecordingsAndWritesSettings) {
    // --clock unset starts the device without a set clock, which import must deal with before
    // taking anything.
    BackgroundTool simulator({"simulate", "--state", home.File("sim.state"), "--name", "sim",
                              "--recordings", "4", "--clock", "unset"},
                             Env());
    ASSERT_TRUE(simulator.FirstLine().has_value());

    ToolRun run = Run({"device-info"});
    EXPECT_NE(run.out.find("\nBattery: full\nFilter: on\nDevice clock: not set\n"),
              std::string::npos)
        << run.out;
    // Declining to set the clock cancels the import with 1. With --json the result goes to stdout;
    // without it stdout stays empty and the message ends stderr.
    run = Run({"import", "--set-clock", "no", "--json"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("\"result\": \"cancelled\""), std::string::npos) << run.out;
    run = Run({"import", "--set-clock", "no"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.ends_with("Cancelled: nothing was taken from the device.\n")) << run.err;

    // Accepting sets the clock, takes all 4 recordings and exits 0.
    run = Run({"import", "--set-clock", "yes", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\"result\": \"ok\""), std::string::npos) << run.out;
    EXPECT_EQ(RecordCount(), 4u);
    run = Run({"device-info", "--json"});
    EXPECT_NE(run.out.find("\"clockNotSet\": false"), std::string::npos) << run.out;

    // The device forgot what it handed over.
    run = Run({"import", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\"added\": []"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"message\": \"Nothing new on the device.\""), std::string::npos)
        << run.out;
    run = Run({"import"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The plain form prints the same message alone on stdout and still exits 0.
    EXPECT_EQ(run.out, "Nothing new on the device.\n");
    EXPECT_EQ(RecordCount(), 4u);

    // device-write changes the device's filter, which device-info then reads back as 0.
    run = Run({"device-write", "--filter", "off"});
    ASSERT_EQ(run.status, 0) << run.err;
    run = Run({"device-info", "--json"});
    EXPECT_NE(run.out.find("\"filter\": 0"), std::string::npos) << run.out;
    EXPECT_EQ(simulator.Terminate(), 0);
}

TEST_F(ImportToolTest, ACardIsCopiedByRecordingTime) {
    // A card copy needs no clock or count write; the recordings are copied straight from the
    // folder.
    BackgroundTool card(
        {"simulate", "--card", home.File("card"), "--name", "sim", "--recordings", "3"}, Env());
    ASSERT_TRUE(card.FirstLine().has_value());
    ToolRun run = Run({"import", "--json"});
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    EXPECT_EQ(RecordCount(), 3u);
    EXPECT_NE(run.out.find("\"message\": \"3 recordings were copied from the SD card.\""),
              std::string::npos)
        << run.out;
    // Every copy's name has its first underscore at index 4, while the card's own names such as
    // ECG_0001.ecg have it at 3, so every file got a new name.
    for (const auto& entry : std::filesystem::directory_iterator(DataFolder()))
        EXPECT_EQ(entry.path().filename().string().find('_'), 4u) << entry.path();

    // Copies already in the data folder are skipped, and the result says so.
    run = Run({"import", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\"added\": []"), std::string::npos) << run.out;
    run = Run({"import"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The plain form says "SD card" here, where a device import says "device".
    EXPECT_EQ(run.out, "Nothing new on the SD card.\n");
    EXPECT_EQ(card.Terminate(), 0);
}

TEST_F(ImportToolTest, APortThatCannotBeOpenedIsAFailureWithItsReason) {
    // The failure is still a JSON result on stdout, holding the advice and the code OP001.
    ToolRun run = Run({"import", "--json", "--port", "/dev/pts/999999", "--folder", home.Path()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("\"result\": \"failed\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Unplug the device"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("OP001"), std::string::npos) << run.out;

    BackgroundTool simulator({"simulate", "--name", "sim", "--recordings", "1"}, Env());
    const std::optional<std::string> port = simulator.FirstLine();
    ASSERT_TRUE(port.has_value());
    // Holding the simulated port open makes the tool's own open fail; it is closed before
    // Terminate so the simulator can end.
    platform::CSerialPort holder;
    ASSERT_TRUE(holder.Open(*port, 1500000, 100, 100));
    run = Run({"import", "--json", "--port", *port});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("\"result\": \"failed\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("in use by another program"), std::string::npos) << run.out;
    holder.Close();
    EXPECT_EQ(simulator.Terminate(), 0);
}

TEST_F(ImportToolTest, ALostAnswerToTheCountWriteKeepsTheRecordingsAndSaysSo) {
    // The status read takes exchanges 1-3, the import's start and index 4
    // and 5, the two recordings 6 and 7; every answer to the count write is
    // spoilt after the device applied it.
    BackgroundTool simulator(
        {"simulate", "--name", "sim", "--recordings", "2", "--faults", "bcc@8,bcc@9,bcc@10"},
        Env());
    const std::optional<std::string> port = simulator.FirstLine();
    ASSERT_TRUE(port.has_value());
    ToolRun run = Run({"import", "--json"});
    // The import fails with 1 and "did not confirm", yet both files stay in the data folder and
    // each path appears in the output.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("\"result\": \"failed\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("did not confirm"), std::string::npos) << run.out;
    EXPECT_EQ(RecordCount(), 2u);
    for (const auto& entry : std::filesystem::directory_iterator(DataFolder()))
        EXPECT_NE(run.out.find(entry.path().string()), std::string::npos) << run.out;
    // The index read afterwards shows the count already cleared on the device.
    EXPECT_EQ(ReadIndex(*port, false)[2], 0);
    EXPECT_EQ(simulator.Terminate(), 0);
}

TEST_F(ImportToolTest, ADamagedRecordingIsKeptAndListed) {
    BackgroundTool simulator(
        {"simulate", "--name", "sim", "--recordings", "3", "--faults", "damaged@2"}, Env());
    ASSERT_TRUE(simulator.FirstLine().has_value());
    ToolRun run = Run({"import", "--json"});
    // A damaged recording does not fail the import: the result is "ok" with status 0 and all 3
    // files kept.
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    EXPECT_NE(run.out.find("\"result\": \"ok\""), std::string::npos) << run.out;
    EXPECT_EQ(RecordCount(), 3u);
    const std::size_t damaged = run.out.find("\"damaged\": [");
    ASSERT_NE(damaged, std::string::npos) << run.out;
    // The search covers only the text from "damaged": [ to the next ']', so the data folder must
    // appear inside that list, not elsewhere in the output.
    const std::string list = run.out.substr(damaged, run.out.find(']', damaged) - damaged);
    EXPECT_NE(list.find(DataFolder()), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("1 recording arrived damaged"), std::string::npos) << run.out;
    EXPECT_EQ(simulator.Terminate(), 0);
}

TEST_F(ImportToolTest, TwoImportsIntoOneFolderAtOnceKeepEveryRecording) {
    // Two simulators with different names, serials and seeds, each on its own port.
    BackgroundTool first(
        {"simulate", "--name", "one", "--serial", "SIM0001", "--recordings", "6", "--seed", "1"},
        Env());
    BackgroundTool second(
        {"simulate", "--name", "two", "--serial", "SIM0002", "--recordings", "6", "--seed", "2"},
        Env());
    const std::optional<std::string> portOne = first.FirstLine();
    const std::optional<std::string> portTwo = second.FirstLine();
    ASSERT_TRUE(portOne && portTwo);
    // The shared folder is made up front so both imports start with it present.
    std::filesystem::create_directories(DataFolder());
    auto import = [&](const std::string& port) {
        return Run({"import", "--json", "--port", port, "--folder", DataFolder()});
    };
    // std::launch::async puts each import on its own thread, so the two tool processes run at the
    // same time into the one folder.
    std::future<ToolRun> one = std::async(std::launch::async, import, *portOne);
    std::future<ToolRun> two = std::async(std::launch::async, import, *portTwo);
    const ToolRun a = one.get();
    const ToolRun b = two.get();
    ASSERT_EQ(a.status, 0) << a.err << a.out;
    ASSERT_EQ(b.status, 0) << b.err << b.out;
    // Both devices number their recordings alike; none replaced another.
    EXPECT_EQ(RecordCount(), 12u);
    EXPECT_EQ(first.Terminate(), 0);
    EXPECT_EQ(second.Terminate(), 0);
}

TEST_F(ImportToolTest, ACardWithTwoRecordingsOfOneTimeAndClassGivesTwoFiles) {
    const std::string card = home.File("card");
    BackgroundTool simulator({"simulate", "--card", card, "--name", "sim", "--recordings", "1"},
                             Env());
    ASSERT_TRUE(simulator.FirstLine().has_value());
    // A second recording of the same time and class: another heart rate.
    std::string twin = testsupport::ReadFile(card + "/Vtq520/data/ECG_0001.ecg");
    // The twin differs from the original in this one byte only; its time and class stay the same.
    twin[52] = static_cast<char>(twin[52] + 1);
    testsupport::WriteFile(card + "/Vtq520/data/ECG_0002.ecg", twin);

    ToolRun run = Run({"import", "--json"});
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    EXPECT_EQ(RecordCount(), 2u);
    // Importing again adds nothing, so each of the two files is known as already taken, not just
    // one of them.
    run = Run({"import", "--json"});
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    EXPECT_NE(run.out.find("\"added\": []"), std::string::npos) << run.out;
    EXPECT_EQ(RecordCount(), 2u);
    EXPECT_EQ(simulator.Terminate(), 0);
}

TEST_F(ImportToolTest, RefusalsAreExplained) {
    // Nothing is connected and no port is given, which is a refusal with 1 and an explanation.
    ToolRun run = Run({"import"});
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(run.err.empty());
    // The port cannot be opened and the --folder path does not exist; this also gives 1 with an
    // explanation.
    run = Run({"import", "--port", "/dev/pts/999999", "--folder", home.File("nowhere")});
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(run.err.empty());
    // Option values outside their allowed words are usage errors with 2, unlike the refusals
    // above.
    run = Run({"import", "--set-clock", "maybe"});
    EXPECT_EQ(run.status, 2);
    run = Run({"device-write", "--filter", "half"});
    EXPECT_EQ(run.status, 2);
}

} // namespace
