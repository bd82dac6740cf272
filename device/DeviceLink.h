// What every device operation is handed: the settings of the link, taken
// from the settings file once by the program's start-up, and the
// communication log its exchanges go to.
#pragma once

#include "device/CommLog.h"

#include <cstdint>
#include <string>
#include <vector>

namespace device {

struct DeviceLinkConfig {
    // Substrings that identify the device in a device instance id; none
    // recognises no device.
    std::vector<std::string> idPatterns;
    // Bounds each read call; writes use the same value unless changed.
    std::uint32_t receiveTimeoutMs = 2000;
    std::uint32_t writeTimeoutMs = 2000;
    std::uint32_t baudRate = 1500000;
    // Folder of the communication log; empty turns the log off.
    std::string logFolder;
};

// A link's settings and the log it writes to, which must outlive every
// operation given it. A copy shares the log.
struct DeviceLink {
    DeviceLinkConfig config;
    CommLog& log;
};

} // namespace device
