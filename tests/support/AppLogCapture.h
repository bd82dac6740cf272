// An application log of the test's own, installed for the test's scope, and
// what it got: the events a piece of code writes where it meets them.
#pragma once

#include "platform/AppLog.h"
#include "support/TempFolder.h"

#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

class AppLogCapture {
public:
    explicit AppLogCapture(const std::string& folder)
        : m_log(folder + "/state/rhythmora.log"), m_installed(m_log) {}

    // "kind<TAB>text" of each line, the time stamp left off.
    std::vector<std::string> Events() const {
        std::vector<std::string> events;
        for (const std::string& line : Lines(ReadFile(m_log.Path())))
            events.push_back(line.substr(line.find('\t') + 1));
        return events;
    }
    // The texts of the events of one kind ("import").
    std::vector<std::string> Texts(std::string_view kind) const {
        std::vector<std::string> texts;
        const std::string prefix = std::string(kind) + "\t";
        for (const std::string& event : Events())
            if (event.starts_with(prefix))
                texts.push_back(event.substr(prefix.size()));
        return texts;
    }

private:
    platform::CAppLog m_log;
    platform::CAppLogInstallation m_installed;
};

} // namespace testsupport
