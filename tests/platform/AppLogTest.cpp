/*
 * Tests CAppLog, which writes one tab-separated line per event: a local timestamp, the event kind
 * and the text. The fixture sets TZ to UTC+9 and gives each log a clock that returns a fixed
 * instant, so every line's time is known in advance. The tests cover line formatting and file
 * permissions, rotation under a size bound, and LogAppEvent's routing through nested installations
 * from several threads. The last test checks where AppLogPath puts the file.
 */
#include "platform/AppLog.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <time.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace platform {
namespace {

using testsupport::Lines;
using testsupport::ReadFile;
using testsupport::ScopedEnv;
using testsupport::TempFolder;

// A log whose clock reads a fixed moment, in a fixed time zone.
class AppLogTest : public testing::Test {
protected:
    // tzset makes the C library re-read TZ, which m_tz has just changed.
    AppLogTest() : m_tz("TZ", "JST-9") { ::tzset(); }
    ~AppLogTest() override { ::tzset(); }

    CAppLog MakeLog(AppLogBounds bounds = {}) {
        return CAppLog(m_path, bounds, [] {
            // 2026-12-10 03:04:05.067 UTC, 12:04:05.067 in UTC+9.
            return std::chrono::system_clock::time_point(
                std::chrono::milliseconds(1796871845067LL));
        });
    }

    ScopedEnv m_tz;
    TempFolder m_folder;
    // The log sits two folders deep under the temp folder, and none of those folders exist until
    // the first write creates them.
    std::string m_path = m_folder.File("state/rhythmora/rhythmora.log");
};

TEST_F(AppLogTest, OneLinePerEventWithTimeAndKind) {
    CAppLog log = MakeLog();
    // No file exists before the first Write.
    EXPECT_FALSE(std::filesystem::exists(m_path));
    log.Write(AppEvent::Start, "version 1.0.1, language English (1033), data folder /d/");
    // Line feeds and tabs in the text become spaces, which keeps one event per line and three
    // fields per line.
    log.Write(AppEvent::Import, "finished:\nline two\twith a tab");
    // 5000 bytes followed by non-ASCII text are cut to the first 4096 bytes, so the trailing
    // characters never reach the file.
    log.Write(AppEvent::Export, std::string(5000, 'x') + "日本");

    const auto lines = Lines(ReadFile(m_path));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "2026-12-10 12:04:05.067\tstart\tversion 1.0.1, language English (1033), "
                        "data folder /d/");
    EXPECT_EQ(lines[1], "2026-12-10 12:04:05.067\timport\tfinished: line two with a tab");
    EXPECT_EQ(lines[2], "2026-12-10 12:04:05.067\texport\t" + std::string(4096, 'x'));

    // The log may hold paths and names: it is the user's alone.
    struct stat st {};
    ASSERT_EQ(::stat(m_path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(m_folder.File("state/rhythmora").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(AppLogTest, StaysBelowItsBoundAndKeepsTheNewestFiles) {
    // Each line is 24 + 7 + 6 = 37 bytes with its line feed: three fit in 120.
    CAppLog log = MakeLog({120, 2});
    for (int i = 0; i < 20; ++i)
        log.Write(AppEvent::Record, "n " + std::to_string(100 + i));

    std::vector<std::string> kept;
    // The files are read oldest first: .2, then .1, then the current file.
    for (const std::string& path : {m_path + ".2", m_path + ".1", m_path}) {
        const std::string text = ReadFile(path);
        EXPECT_LE(text.size(), 120u) << path;
        for (const std::string& line : Lines(text))
            kept.push_back(line.substr(line.rfind(' ') + 1));
    }
    EXPECT_FALSE(std::filesystem::exists(m_path + ".3"));
    // The last files hold the last lines in order, none lost between them.
    EXPECT_EQ(kept,
              (std::vector<std::string>{"112", "113", "114", "115", "116", "117", "118", "119"}));
}

TEST_F(AppLogTest, EventsGoToTheInstalledLogFromAnyThread) {
    // With no log installed, the event goes nowhere and the call still returns normally.
    LogAppEvent(AppEvent::Settings, "nobody listens");
    CAppLog log = MakeLog();
    {
        // Installations are scoped. The nested one takes over while it is alive, and the outer one
        // receives events again once it ends.
        const CAppLogInstallation installed(log);
        {
            CAppLog inner(m_folder.File("inner.log"));
            const CAppLogInstallation nested(inner);
            LogAppEvent(AppEvent::Language, "to the inner log");
        }
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([t] {
                for (int i = 0; i < 50; ++i)
                    LogAppEvent(AppEvent::Record, "thread " + std::to_string(t) + " line " +
                                                      std::to_string(i) + " of a record event");
            });
        for (std::thread& thread : threads)
            thread.join();
    }
    LogAppEvent(AppEvent::Settings, "after the scope");

    EXPECT_EQ(Lines(ReadFile(m_folder.File("inner.log"))).size(), 1u);
    const auto lines = Lines(ReadFile(m_path));
    // 200 is 4 threads times 50 lines. The inner log's line and both events outside any
    // installation are absent, and every line must end whole, with no interleaving between
    // threads.
    ASSERT_EQ(lines.size(), 200u);
    for (const std::string& line : lines)
        EXPECT_TRUE(line.ends_with(" of a record event")) << line;
}

TEST(AppLogPath, LiesInTheStateFolder) {
    // XDG_STATE_HOME decides the base folder, and the log is rhythmora/rhythmora.log inside it.
    const ScopedEnv state("XDG_STATE_HOME", "/srv/state");
    EXPECT_EQ(AppLogPath(), "/srv/state/rhythmora/rhythmora.log");
}

} // namespace
} // namespace platform
