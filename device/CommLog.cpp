/*
 * Writes a text log of the device link for each port. OpenLog renames the port's older files up
 * through numbered generations and starts a fresh _00 file. WriteLine and the Log methods format
 * time-stamped lines tagged by kind, and the two dump methods follow a header line with a hex
 * dump. The public methods take m_mutex and call the Locked helpers, which assume the mutex is
 * held. Append writes straight to the descriptor, and while no file is open every writer returns
 * without output.
 */
#include "device/CommLog.h"

#include "platform/AppLog.h"
#include "platform/Files.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

namespace device {
namespace {

// Generations kept per port: _00 (newest) to _10.
constexpr int kLastGeneration = 10;
// Each dump line shows 16 bytes, with an extra gap after the eighth.
constexpr std::size_t kDumpBytesPerLine = 16;

// Every listed kind maps to its marker between tabs; a value outside the enum gets the fallback
// marker.
std::string_view Marker(LogKind kind) {
    switch (kind) {
    case LogKind::Info:
        return "\tInfo\t";
    case LogKind::Request:
        return "\tRequest\t";
    case LogKind::Response:
        return "\tResponse\t";
    case LogKind::Rx:
        return "\tRx\t";
    case LogKind::Tx:
        return "\tTx\t";
    case LogKind::Exception:
        return "\tException\t";
    }
    return "\tUnknow\t";
}

// For example, base "/logs/pts-3" and generation 4 give "/logs/pts-3_04.txt".
std::string GenerationPath(const std::string& base, int generation) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "_%02d.txt", generation);
    return base + suffix;
}

} // namespace

CommLog::CommLog(Clock clock) : m_clock(std::move(clock)) {}

std::string CommLog::PortFileStem(std::string_view portName) {
    constexpr std::string_view kDevPrefix = "/dev/";
    // "/dev/ttyUSB0" gives "ttyUSB0". A path outside /dev keeps its leading slash, which then
    // becomes '-': "/tmp/x" gives "-tmp-x".
    if (portName.starts_with(kDevPrefix)) {
        portName.remove_prefix(kDevPrefix.size());
    }
    std::string stem(portName);
    for (char& c : stem) {
        if (c == '/') {
            c = '-';
        }
    }
    return stem;
}

void CommLog::OpenLog(std::string_view portName, const std::string& folder) {
    const std::lock_guard lock(m_mutex);
    // Closing first writes the CLOSE line into the old file, before its generation is shifted
    // away.
    CloseLocked();
    if (folder.empty()) {
        return;
    }
    // Returning here leaves the log closed, because CloseLocked has already run.
    if (!platform::CreateOneFolder(folder)) {
        return;
    }
    const std::string base = platform::JoinPath(folder, PortFileStem(portName));
    // Renaming shifts each generation up as a copy would, and the oldest
    // one falls off as its successor replaces it.
    platform::ShiftGenerations([&base](int k) { return GenerationPath(base, k); }, kLastGeneration);
    // O_TRUNC makes generation 0 start empty, even if a file is still left at that name.
    m_file = platform::CUniqueFd(
        ::open(GenerationPath(base, 0).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    WriteLineLocked("--- OPEN ---", LogKind::Info);
}

void CommLog::CloseLog() {
    const std::lock_guard lock(m_mutex);
    CloseLocked();
}

bool CommLog::IsOpen() const {
    const std::lock_guard lock(m_mutex);
    return m_file.IsValid();
}

void CommLog::CloseLocked() {
    if (!m_file.IsValid()) {
        return;
    }
    // The CLOSE line must be written before Reset, while the descriptor is still valid.
    WriteLineLocked("--- CLOSE ---", LogKind::Info);
    m_file.Reset();
}

void CommLog::Append(std::string_view text) {
    // Each piece goes to the file before the call returns, so the log is
    // complete up to the moment the next byte goes to the device.
    platform::WriteAllToFd(m_file.Get(), text);
}

void CommLog::WriteLine(std::string_view text, LogKind kind) {
    const std::lock_guard lock(m_mutex);
    WriteLineLocked(text, kind);
}

void CommLog::WriteLineLocked(std::string_view text, LogKind kind) {
    if (!m_file.IsValid()) {
        return;
    }
    // Line layout: time stamp, tab, kind, tab, text, newline.
    std::string line = platform::LogTimeStamp(m_clock());
    line += Marker(kind);
    line += text;
    line += '\n';
    Append(line);
}

void CommLog::LogRequest(const Frame& request) {
    std::string text(request.ClassName());
    // Only requests with a target get the address, printed as six hex digits (for example
    // 0x001A2B), and the size.
    if (const auto target = request.Target()) {
        char suffix[48];
        std::snprintf(suffix, sizeof suffix, "\taddress(0x%06X) size(%u)",
                      static_cast<unsigned>(target->address), target->size);
        text += suffix;
    }
    WriteLine(text, LogKind::Request);
}

void CommLog::LogResponse(const IReceivable& receiver, ResponseResult result, std::uint8_t status) {
    char suffix[48];
    // `%.*s` because the result name is a string_view with no terminating null.
    std::snprintf(suffix, sizeof suffix, "\t%.*s(%02X)",
                  static_cast<int>(ResponseResultName(result).size()),
                  ResponseResultName(result).data(), status);
    WriteLine(std::string(receiver.ClassName()) + suffix, LogKind::Response);
}

void CommLog::LogTx(std::span<const std::uint8_t> bytes) {
    LogDump(bytes, LogKind::Tx);
}

void CommLog::LogRx(std::span<const std::uint8_t> bytes) {
    LogDump(bytes, LogKind::Rx);
}

void CommLog::LogDump(std::span<const std::uint8_t> bytes, LogKind kind) {
    const std::lock_guard lock(m_mutex);
    // The header line is written even for an empty span; only the dump is skipped.
    WriteLineLocked("HexData\tcontinued below", kind);
    if (!m_file.IsValid() || bytes.empty()) {
        return;
    }
    std::string dump;
    // Each dump line is at most 58 characters, so 64 per line is enough. For example, 40 bytes
    // give 3 lines and reserve 192.
    dump.reserve((bytes.size() / kDumpBytesPerLine + 1) * 64);
    char piece[32];
    for (std::size_t offset = 0; offset < bytes.size(); offset += kDumpBytesPerLine) {
        // The offset is four hex digits: 0000, then 0010, 0020 and so on.
        std::snprintf(piece, sizeof piece, "\t\t\t%04zX:", offset);
        dump += piece;
        const std::size_t end = std::min(bytes.size(), offset + kDumpBytesPerLine);
        for (std::size_t i = offset; i < end; ++i) {
            if (i - offset == 8) {
                dump += ' ';
            }
            std::snprintf(piece, sizeof piece, " %02X", bytes[i]);
            dump += piece;
        }
        dump += '\n';
    }
    // The whole dump goes out in one append, after its header line.
    Append(dump);
}

void CommLog::LogException(std::string_view error) {
    WriteLine(error, LogKind::Exception);
}

} // namespace device
