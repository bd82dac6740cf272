/*
 * Writes the filter setting to the device, and the clock as well when the device reports it unset,
 * as a worker of the transfer dialog. Run hides the buttons and calls Write for the device
 * exchange. A DeviceError becomes a message that names the port, and success shows the completion
 * text with an OK button. The shared DeviceState records the clock only after the device has taken
 * it.
 */
#include "device/workflow/WriteWorker.h"

#include "device/DeviceAccess.h"
#include "device/DeviceError.h"
#include "device/DeviceErrorText.h"
#include "platform/ResourceText.h"
#include "platform/TextFormat.h"

#include <array>

namespace device {

namespace {

constexpr unsigned kTextComErrorHeading = 52026;
constexpr unsigned kTextWriteComplete = 62404;
constexpr unsigned kTextSettingsWritten = 62405;
// Bit 2 of the settings byte belongs to the device and goes back as read.
constexpr std::uint8_t kKeptSettingsBit = 0x04;

} // namespace

CWriteWorker::CWriteWorker(IWorkerHost& host, const DeviceLink& link, std::string progressFormat,
                           DeviceState& state, std::string port, Clock now)
    : CTransferWorker(host, std::move(progressFormat)), m_link(link), m_state(state),
      m_strPort(std::move(port)),
      m_now(now ? std::move(now) : Clock([] { return std::time(nullptr); })) {}

void CWriteWorker::Run() {
    // A cancel before the start closes the dialog without touching the device.
    if (m_bCancel != kRunning) {
        m_bCancel = kCancelled;
        m_host.RequestClose();
        return;
    }
    m_host.ShowOkButton(false);
    m_host.ShowCancelButton(false);
    try {
        Write();
    } catch (const DeviceError& error) {
        m_host.Ask(platform::LoadText(kTextComErrorHeading), DeviceErrorText(error, m_strPort),
                   platform::PromptForm::OneOk);
        m_bCancel = kCancelled;
        m_host.RequestClose();
        return;
    }
    // Write skips the exchange when cancelled after reading the status, so this closes the dialog
    // instead of reporting success.
    if (m_bCancel != kRunning) {
        m_bCancel = kCancelled;
        m_host.RequestClose();
        return;
    }
    m_host.SetLine(DialogLine::Progress, platform::LoadText(kTextWriteComplete));
    m_host.SetLine(DialogLine::Message1, platform::LoadText(kTextSettingsWritten));
    m_host.SetLine(DialogLine::Message2, "　");
    m_host.ShowCancelButton(false);
    m_host.ShowOkButton(true);
    // The dialog stays open here until the user presses OK.
    m_bCancel = kCancelled;
}

void CWriteWorker::Write() {
    DeviceAccess access(m_link);
    access.Open(m_strPort);
    access.StartAccess();
    m_host.SetProgressRange(1);
    m_host.SetProgressPosition(0);
    m_host.SetLine(DialogLine::Progress, platform::FormatText(m_strProgressFmt, {0, 1}));

    std::array<std::uint8_t, kControlBlockSize> status{};
    access.ReadDeviceStatus(status);
    // Only the low two bits of the stored filter are sent: a stored 7 goes out as 3, joined with
    // the device's own bit 2.
    const std::uint8_t keep = status[kStaFilter] & kKeptSettingsBit;
    if (m_bCancel == kRunning) {
        // A filter never read is written as "on", as the settings dialog shows it.
        const int filter = m_state.m_filter < 0 ? 2 : m_state.m_filter & 3;
        const auto settings = static_cast<std::uint8_t>(filter | keep);
        // An unset clock is written in one block together with the settings; otherwise only the
        // settings are sent.
        if (m_state.m_clockNotSet) {
            status[kStaFilter] = settings;
            const std::time_t now = m_now();
            access.WriteDeviceClock(status, now);
            m_state.m_clockNotSet = false;
            m_state.m_deviceClock = now;
        } else {
            access.WriteDeviceSettings(status, settings);
        }
        m_host.SetProgressPosition(1);
        m_host.SetLine(DialogLine::Progress, platform::FormatText(m_strProgressFmt, {2, 1}));
    }
    access.EndAccess();
    access.Close();
}

} // namespace device
