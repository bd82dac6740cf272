// What both frame targets ask of a response classified OK: its payload
// comes out whole into a buffer of its size, and a larger buffer is
// refused.
#pragma once

#include "FuzzSupport.h"

#include "device/DeviceError.h"
#include "device/Frame.h"

#include <algorithm>
#include <vector>

namespace fuzz {

inline void CheckPayloadCopy(const device::IReceivable& receiver,
                             std::span<const std::uint8_t> expected) {
    std::vector<std::uint8_t> payload(expected.size());
    receiver.CopyPayload(payload);
    FUZZ_CHECK(std::equal(payload.begin(), payload.end(), expected.begin(), expected.end()));
    std::vector<std::uint8_t> longer(expected.size() + 1);
    try {
        receiver.CopyPayload(longer);
        FUZZ_CHECK(false);
    } catch (const device::DeviceError&) {
    }
}

} // namespace fuzz
