/*
 * Gives the device commands their common setup. CToolDeviceLink loads the settings when it is
 * built. ChooseSerialPort takes the port given on the command line, or else the only device port
 * it finds. ReadConnectedDevice chooses that port and then reads the device status. Device error
 * codes are turned into a sentence that holds the original message, the code and what that code
 * means.
 */
#include "tools/DeviceToolSetup.h"

#include "device/DeviceError.h"
#include "device/DevicePorts.h"
#include "platform/ResourceText.h"
#include "platform/TextFormat.h"
#include "tools/TerminalText.h"
#include "tools/ToolContext.h"
#include "tools/ToolTexts.h"

#include <iostream>
#include <vector>

namespace tool {

namespace {

// Known codes get their own sentence, and both payload codes share the wrong-size one. Any other
// code falls back to the general link-failure text.
unsigned SentenceOf(std::string_view code) {
    if (code == device::kErrOpen)
        return kTextPortNotOpened;
    if (code == device::kErrTransmit)
        return kTextNotSent;
    if (code == device::kErrReceive)
        return kTextNoAnswer;
    if (code == device::kErrResponse)
        return kTextErrorAnswer;
    if (code == device::kErrPayloadStd || code == device::kErrPayloadExt)
        return kTextWrongSize;
    return kTextLinkFailed;
}

// The failure text takes the window's message, the raw code and the sentence, in that order.
std::string DeviceErrorMessage(std::string_view code, const std::string& message) {
    return platform::FormatText(platform::LoadText(kTextDeviceFailure),
                                {message, code, platform::LoadText(SentenceOf(code))});
}

} // namespace

void CConsoleDeviceErrorReporter::ReportDeviceError(std::string_view code,
                                                    const std::string& message) {
    const std::string text = DeviceErrorMessage(code, message);
    // With a host, the failure is recorded there so the import's result carries it; without one it
    // goes straight to stderr.
    if (m_pHost != nullptr)
        m_pHost->ReportFailure(text);
    else
        std::cerr << TerminalMessage(text) << '\n';
}

CToolDeviceLink::CToolDeviceLink() {
    LoadToolSettings(m_options);
}

std::optional<std::string> ChooseSerialPort(const std::vector<std::string>& idPatterns,
                                            const std::optional<std::string>& given,
                                            std::string& problem) {
    std::string port;
    // A port given on the command line skips discovery, but it must still pass the /dev/ check
    // below.
    if (given) {
        port = *given;
    } else {
        std::vector<std::string> ports;
        device::FindDevicePorts(idPatterns, ports);
        if (ports.empty()) {
            problem = platform::LoadText(kTextNoDevice);
            return std::nullopt;
        }
        // Two or more matching ports are refused rather than guessed between.
        if (ports.size() > 1) {
            problem = platform::LoadText(kTextSeveralDevices);
            return std::nullopt;
        }
        port = ports.front();
    }
    // A path such as "/dev/ttyUSB0" passes; any path outside /dev/, such as a mounted card folder,
    // is rejected with its own text.
    if (!port.starts_with("/dev/")) {
        problem = platform::FormatText(platform::LoadText(kTextCardNotPort), {port});
        return std::nullopt;
    }
    return port;
}

std::optional<std::string> ReadConnectedDevice(CToolDeviceLink& link,
                                               const std::optional<std::string>& givenPort,
                                               device::DeviceState& state) {
    std::string problem;
    const std::optional<std::string> port = ChooseSerialPort(link.IdPatterns(), givenPort, problem);
    if (!port) {
        Fail(problem);
        return std::nullopt;
    }
    // Built without a host, so any read error is printed directly to stderr.
    CConsoleDeviceErrorReporter reporter;
    if (!device::ReadDeviceInfo(link.Link(), *port, state, &reporter))
        return std::nullopt;
    return port;
}

} // namespace tool
