// `simulate`: the device simulator on a pseudo-terminal, announced as a
// virtual device until it is interrupted or unplugs itself.
#include "device/VirtualDevices.h"
#include "device/sim/SimCard.h"
#include "device/sim/SimIdentity.h"
#include "device/sim/SimServer.h"
#include "device/sim/SimState.h"
#include "platform/Files.h"
#include "platform/ResourceText.h"
#include "platform/TextFormat.h"
#include "tools/Arguments.h"
#include "tools/Commands.h"
#include "tools/TerminalText.h"
#include "tools/ToolContext.h"
#include "tools/ToolTexts.h"

#include <signal.h>

#include <ctime>
#include <filesystem>
#include <iostream>

namespace tool {

namespace {

using device::sim::Fault;
using device::sim::FaultKind;
using device::sim::SimMemory;

// A text of the language module with its arguments.
std::string Worded(unsigned id, std::initializer_list<platform::FormatArg> args) {
    return platform::FormatText(platform::LoadText(id), args);
}

// A line for the person watching the simulator.
void Say(const std::string& text) {
    std::cerr << TerminalMessage(text) << '\n';
}

// Defaults: five recordings, battery 3, filter on, clock set, no faults, no state file, no card,
// seed 1.
struct SimulateOptions {
    int recordings = 5;
    int battery = 3;
    bool filterOn = true;
    bool clockSet = true;
    std::vector<Fault> faults;
    // Empty means the simulated memory is not kept between runs.
    std::string statePath;
    // Non-empty selects card mode instead of the pseudo-terminal server.
    std::string cardFolder;
    std::string name = "simulator";
    std::string serial = "SIM0001";
    unsigned seed = 1;
};

// Maps the yes word to true and the no word to false, and returns fallback when the option is
// absent. Any other text is left to ParseChoice.
bool OnOff(const Arguments& arguments, const std::string& option, const char* yes, const char* no,
           bool fallback) {
    const std::optional<std::string> value = arguments.Value(option);
    return value ? ParseChoice(option, *value, {yes, no}) == 0 : fallback;
}

SimulateOptions ParseOptions(std::span<const std::string> args) {
    const Arguments arguments(args, {},
                              {"--recordings", "--battery", "--filter", "--clock", "--faults",
                               "--state", "--card", "--name", "--serial", "--seed"});
    if (!arguments.Positionals().empty())
        throw Usage(kTextNoFiles, {"simulate"});
    SimulateOptions options;
    if (const auto value = arguments.Value("--recordings"))
        options.recordings = ParseIntOption("--recordings", *value, 0, device::kSlotCount);
    if (const auto value = arguments.Value("--battery"))
        options.battery = ParseIntOption("--battery", *value, 1, 3);
    if (const auto value = arguments.Value("--seed"))
        options.seed = static_cast<unsigned>(ParseIntOption("--seed", *value, 0, 1 << 30));
    options.filterOn = OnOff(arguments, "--filter", "on", "off", true);
    options.clockSet = OnOff(arguments, "--clock", "set", "unset", true);
    if (const auto value = arguments.Value("--faults")) {
        // ParseFaultList yields no value for a malformed list, which becomes a usage error.
        const auto faults = device::sim::ParseFaultList(*value);
        if (!faults)
            throw UsageError("--faults takes a list like bcc@3,silence@5,unplug@8");
        options.faults = *faults;
    }
    options.statePath = arguments.Value("--state").value_or("");
    if (const auto card = arguments.Value("--card")) {
        // Discovery checks the folder from wherever it runs.
        std::error_code ignored;
        options.cardFolder = std::filesystem::absolute(*card, ignored).lexically_normal();
        // If absolute fails, the ignored error code leaves an empty path, and that is rejected
        // here.
        if (options.cardFolder.empty())
            throw UsageError("--card takes a folder");
        // A card holds files, not a memory to keep, and has no line to fail.
        if (!options.statePath.empty())
            throw Usage(kTextTogether, {"--card", "--state"});
        for (const Fault& fault : options.faults)
            if (fault.kind != FaultKind::Damaged)
                throw UsageError("a card takes only damaged@N faults");
    }
    options.name = arguments.Value("--name").value_or(options.name);
    // Rejects an empty name, a name containing '/', and a name starting with '.', such as "..".
    if (options.name.empty() || options.name.find('/') != std::string::npos ||
        options.name.front() == '.')
        throw UsageError("--name takes a plain file name");
    options.serial = arguments.Value("--serial").value_or(options.serial);
    return options;
}

// The recordings a fresh device or card starts with, oldest first.
std::vector<device::sim::SimRecordingPlan> FreshRecordings(const SimulateOptions& options) {
    const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
    // Plans are built from the current time less 600 seconds.
    auto plans = device::sim::VariedRecordings(options.recordings, now - 600, options.filterOn, 1,
                                               options.seed);
    // N in damaged@N counts from 1, so damaged@3 marks plans[2]. An N above the number of
    // recordings is skipped.
    for (const Fault& fault : options.faults)
        if (fault.kind == FaultKind::Damaged && fault.at <= plans.size())
            plans[fault.at - 1].damaged = true;
    return plans;
}

// The battery cast to uint8_t is exact, since parsing limits it to 1 to 3.
SimMemory FreshMemory(const SimulateOptions& options) {
    return device::sim::DeviceWithRecordings(FreshRecordings(options),
                                             static_cast<std::uint8_t>(options.battery),
                                             options.filterOn, options.clockSet);
}

// SIGINT, SIGTERM and SIGHUP are blocked rather than handled. The returned set is what WaitForEnd
// collects them with.
sigset_t BlockEndSignals() {
    sigset_t endSignals;
    sigemptyset(&endSignals);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&endSignals, signal);
    // Before any thread starts, so every thread inherits the mask.
    pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);
    return endSignals;
}

std::string InstanceIdOf(const SimulateOptions& options) {
    return device::sim::InstanceIdOf(options.serial);
}

// Waits for an end signal, or for the device to unplug itself. The signals
// are blocked in every thread, so they arrive here and nowhere else.
void WaitForEnd(const sigset_t& endSignals, const device::sim::CSimServer* server) {
    // sigtimedwait returns the signal number when one of the set is pending and -1 on timeout. So
    // every 200 ms the loop re-checks whether the server has unplugged. With no server, as in card
    // mode, only a signal ends the wait.
    const timespec tick{0, 200'000'000};
    while (server == nullptr || !server->IsUnplugged()) {
        if (::sigtimedwait(&endSignals, nullptr, &tick) > 0)
            return;
    }
    // The singular or plural text is chosen by the number of exchanges served before the unplug.
    const auto exchanges = static_cast<std::int64_t>(server->Exchanges());
    Say(platform::FormatText(
        platform::LoadCountText(exchanges, kTextSimUnpluggedOne, kTextSimUnplugged), {exchanges}));
}

int SimulateCard(const SimulateOptions& options) {
    // The card's files are written before the signals are blocked and the card is announced, so a
    // write failure exits with nothing announced.
    if (!device::sim::WriteCardFolder(options.cardFolder, FreshRecordings(options)))
        return Fail(Worded(kTextSimCardNotWritten, {options.cardFolder}));
    const sigset_t endSignals = BlockEndSignals();
    device::CVirtualDeviceFile announcement;
    if (!announcement.Announce(device::VirtualDevicesFolder(), options.name, InstanceIdOf(options),
                               options.cardFolder))
        return Fail(platform::LoadText(kTextSimNotAnnounced));
    // The folder goes to standard output, flushed by endl, while Say writes the human-readable
    // line to standard error.
    std::cout << options.cardFolder << std::endl;
    Say(Worded(kTextSimCard, {InstanceIdOf(options), options.cardFolder}));
    WaitForEnd(endSignals, nullptr);
    return kExitOk;
}

} // namespace

int RunSimulate(std::span<const std::string> args) {
    const SimulateOptions options = ParseOptions(args);
    if (!options.cardFolder.empty())
        return SimulateCard(options);

    SimMemory memory;
    // An existing state file is loaded, and an unreadable one fails rather than being replaced.
    // Otherwise fresh memory is built and saved at once, so the file exists from the start.
    if (!options.statePath.empty() && platform::FileExists(options.statePath)) {
        const std::optional<SimMemory> stored = device::sim::LoadSimState(options.statePath);
        if (!stored)
            return Fail(Worded(kTextSimNoState, {options.statePath}));
        memory = *stored;
    } else {
        memory = FreshMemory(options);
        if (!options.statePath.empty() && !device::sim::SaveSimState(options.statePath, memory))
            return Fail(Worded(kTextSimStateNotWritten, {options.statePath}));
    }

    // Blocked before the server is created and started, so its threads inherit the mask.
    const sigset_t endSignals = BlockEndSignals();

    device::sim::CSimServer server(device::sim::CSimDevice(std::move(memory), options.faults));
    const std::string statePath = options.statePath;
    // The handler captures its own copy of the path and saves after each change. A failed save
    // here is only reported, and the simulator keeps running.
    server.SetChangeHandler([statePath](const SimMemory& changed) {
        if (!statePath.empty() && !device::sim::SaveSimState(statePath, changed))
            Say(Worded(kTextSimStateNotWritten, {statePath}));
    });
    if (!server.Start())
        return Fail(platform::LoadText(kTextSimNoTerminal));

    const std::string instanceId = InstanceIdOf(options);
    device::CVirtualDeviceFile announcement;
    if (!announcement.Announce(device::VirtualDevicesFolder(), options.name, instanceId,
                               server.PortName()))
        return Fail(platform::LoadText(kTextSimNotAnnounced));
    // The port name is the one line on standard output, flushed at once so a reading process gets
    // it immediately.
    std::cout << server.PortName() << std::endl;
    Say(Worded(kTextSimPort, {instanceId, server.PortName()}));

    if (!options.faults.empty()) {
        std::cerr << TerminalMessage(platform::LoadText(kTextSimFaults));
        for (const Fault& fault : options.faults)
            std::cerr << ' ' << device::sim::FormatFault(fault);
        std::cerr << '\n';
    }
    // Once the wait ends, the server is stopped and the announcement withdrawn. The final save
    // uses a snapshot taken after Stop.
    WaitForEnd(endSignals, &server);
    server.Stop();
    announcement.Withdraw();
    if (!statePath.empty() && !device::sim::SaveSimState(statePath, server.MemorySnapshot()))
        return Fail(Worded(kTextSimStateNotWritten, {statePath}));
    return kExitOk;
}

} // namespace tool
