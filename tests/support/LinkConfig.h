// Device-link settings for tests: a short time-out keeps the cases with a
// silent or unplugged device quick.
#pragma once

#include "device/DeviceLink.h"

#include <cstdint>

namespace testsupport {

inline device::DeviceLinkConfig QuickLinkConfig(std::uint32_t timeoutMs = 300) {
    device::DeviceLinkConfig config;
    config.idPatterns = {"VID_1A3C&PID_0B71"};
    config.receiveTimeoutMs = timeoutMs;
    config.writeTimeoutMs = timeoutMs;
    return config;
}

} // namespace testsupport
