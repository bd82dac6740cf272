// `ports`: the device ports discovery finds, as the connection watcher sees them.
#include "device/DevicePorts.h"
#include "platform/ResourceText.h"
#include "tools/Arguments.h"
#include "tools/Commands.h"
#include "tools/DeviceToolSetup.h"
#include "tools/Json.h"
#include "tools/TerminalText.h"
#include "tools/ToolContext.h"
#include "tools/ToolTexts.h"

#include <iostream>
#include <vector>

namespace tool {

int RunPorts(std::span<const std::string> args) {
    const Arguments arguments(args, {"--json"}, {});
    if (!arguments.Positionals().empty())
        throw Usage(kTextNoFiles, {"ports"});
    // The link serves here only for its ID patterns, which select the ports discovery reports.
    const CToolDeviceLink link;
    std::vector<std::string> ports;
    // An incomplete search still yields the ports found. The list is printed anyway, with a
    // warning on standard error, and in JSON with "complete": false.
    const bool complete = device::FindDevicePorts(link.IdPatterns(), ports);
    if (!complete)
        std::cerr << TerminalMessage(platform::LoadText(kTextListIncomplete)) << '\n';
    if (arguments.Has("--json")) {
        JsonWriter json(std::cout);
        json.BeginObject();
        json.Field("complete", complete);
        json.PathArrayField("ports", ports);
        json.EndObject();
    } else {
        // Plain output is one port per line with no header, so it can be read line by line.
        for (const std::string& port : ports)
            std::cout << TerminalField(port) << '\n';
    }
    return kExitOk;
}

} // namespace tool
