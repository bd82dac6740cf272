/*
 * Reads the device status block in one open, access, read and close sequence, then copies filter,
 * battery and clock into the program's device state. Failures go to an optional reporter.
 */
#include "device/DeviceInfo.h"

#include "device/DeviceClock.h"
#include "device/DeviceError.h"
#include "device/DeviceErrorText.h"

#include <array>

namespace device {

bool ReadDeviceInfo(const DeviceLink& link, const std::string& portName, DeviceState& state,
                    IDeviceErrorReporter* reporter) {
    // The local access also closes its port in its destructor, so the port is released however the
    // read ends.
    DeviceAccess access(link);
    return ReadDeviceInfo(access, portName, state, reporter);
}

bool ReadDeviceInfo(DeviceAccess& access, const std::string& portName, DeviceState& state,
                    IDeviceErrorReporter* reporter) {
    std::array<std::uint8_t, kControlBlockSize> status{};
    try {
        access.Open(portName);
        access.StartAccess();
        access.ReadDeviceStatus(status);
        access.EndAccess();
        access.Close();
    } catch (const DeviceError& error) {
        // With no reporter the failure is only seen in the false result.
        if (reporter != nullptr) {
            reporter->ReportDeviceError(error.Code(), DeviceErrorText(error, portName));
        }
        access.Close();
        return false;
    }
    // Reached only after the whole sequence succeeded, so a failed read leaves the state
    // untouched.
    TakeStatusBlock(status, state);
    return true;
}

void TakeStatusBlock(ConstControlBlock status, DeviceState& state) {
    state.m_filter = status[kStaFilter] & 0x03;
    state.m_battery = status[kStaBattery] & 0x0F;
    state.m_clockNotSet = (status[kStaBattery] & kClockNotSetBit) != 0;
    if (!state.m_clockNotSet) {
        state.m_deviceClock = DeviceClockToTime(status.subspan<kStaClock, 6>()).value_or(0);
    }
}

} // namespace device
