/*
 * Sends a command's output either to the standard output, named "-", or to a file path.
 * CheckOutput runs before any drawing and refuses, with a usage error, a non-text format bound for
 * a terminal. WriteOutput then writes the whole byte string, either straight to the descriptor or
 * atomically to the file. It turns the returned errno into a message through strerror and Fail.
 */
#include "tools/OutputTarget.h"

#include "platform/Files.h"
#include "platform/ResourceText.h"
#include "platform/TextFormat.h"
#include "tools/Arguments.h"
#include "tools/TerminalText.h"
#include "tools/ToolContext.h"
#include "tools/ToolTexts.h"

#include <unistd.h>

#include <cstring>
#include <iostream>

namespace tool {

namespace {

constexpr unsigned kTextNotWritten = 62759; // "%s could not be written: %s"

} // namespace

bool IsStandardOutput(std::string_view out) {
    return out == "-";
}

void CheckOutput(std::string_view out, std::string_view formatName, bool plainText) {
    if (IsStandardOutput(out) && !plainText && ::isatty(STDOUT_FILENO))
        throw Usage(kTextNotToTerminal, {formatName});
}

int WriteOutput(const std::string& out, std::string_view bytes) {
    if (IsStandardOutput(out)) {
        // Anything still buffered in std::cout must come out before bytes written directly to the
        // descriptor, or the two would interleave out of order.
        std::cout.flush();
        if (const int failure = platform::WriteAllToFd(STDOUT_FILENO, bytes))
            return Fail(platform::FormatText(platform::LoadText(kTextStdoutFailed),
                                             {std::string_view(std::strerror(failure))}));
        return kExitOk;
    }
    int failure = 0;
    // On failure WriteFileAtomic leaves the errno value in failure, which strerror turns into the
    // message's second field.
    if (!platform::WriteFileAtomic(out, bytes, &failure))
        return Fail(
            platform::FormatText(platform::LoadText(kTextNotWritten),
                                 {TerminalField(out), std::string_view(std::strerror(failure))}));
    return kExitOk;
}

} // namespace tool
