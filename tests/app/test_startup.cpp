/*
 * Tests start-up helpers: detecting a sibling program by its process name, finding the
 * executable's folder, the single-instance lock, the start log line, and forcing the local time
 * zone. Each test sets only the environment it depends on through ScopedEnv.
 */
#include "app/Language.h"
#include "app/StartUp.h"
#include "platform/Files.h"
#include "support/AppLogCapture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <ctime>

using testsupport::ScopedEnv;
using testsupport::TempFolder;

namespace {

// Matching is exact and case-sensitive: a different case, a missing letter or a trailing space all
// count as not running, and an empty list means nothing is running.
TEST(SiblingCheck, MatchesTheExactNameOnly) {
    const struct {
        std::vector<std::string> names;
        bool running;
    } cases[] = {
        {{"bash", "Vitalnote.exe"}, true},
        {{"vitalnote.exe", "VITALNOTE.EXE", "Vitalnote.ex", "Vitalnote.exe "}, false},
        {{}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::IsSiblingRunning(c.names), c.running);
}

// Everything before the last '/' is kept; a path directly under the root gives "/", and a bare
// name gives ".".
TEST(ExecutableFolder, CutsAtTheLastSeparator) {
    EXPECT_EQ(app::ExecutableFolder("/opt/rhythmora/bin/rhythmora"), "/opt/rhythmora/bin");
    EXPECT_EQ(app::ExecutableFolder("/rhythmora"), "/");
    EXPECT_EQ(app::ExecutableFolder("rhythmora"), ".");
}

// The returned handle holds the lock for as long as it lives: a second request gets null until the
// first handle is reset.
TEST(SingleInstance, SecondCopyIsRefusedUntilTheFirstEnds) {
    TempFolder runtime;
    ScopedEnv env("XDG_RUNTIME_DIR", runtime.Path());
    auto first = app::AcquireSingleInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(app::AcquireSingleInstance(), nullptr);
    first.reset();
    EXPECT_NE(app::AcquireSingleInstance(), nullptr);
}

// A support person reads first what ran: the version, the language (and
// whose file gave it) and the folders.
TEST(ProgramStart, IsLoggedWithVersionLanguageAndFolders) {
    TempFolder home;
    const ScopedEnv config("XDG_CONFIG_HOME", home.File("config"));
    const ScopedEnv lang("LANG", "en_US.UTF-8");
    // LC_ALL is unset so that LANG alone decides which language file is chosen.
    const ScopedEnv all("LC_ALL", std::nullopt);
    // The language file starts with a UTF-8 byte order mark, and its LanguageID $0409 appears in
    // the log as the decimal 1033, next to the path that Write returned.
    const std::string file = home.Write("share/Language/RHYVENU.lng",
                                        "\xEF\xBB\xBF[Info]\nLanguage=English\nLanguageID=$0409\n");
    app::StartLanguages(home.File("share"));
    app::CECGOptions options;
    options.dirHdd = "/data/ecg/";
    options.iniPath = "/home/u/Documents/TorvaneRhythmora.ini";
    const testsupport::AppLogCapture log(home.File("log"));

    app::LogProgramStart(options, "9.8.7");
    EXPECT_EQ(log.Texts("start"),
              std::vector<std::string>{"Rhythmora 9.8.7; language English (1033, " + file +
                                       "); data folder /data/ecg/; settings "
                                       "/home/u/Documents/TorvaneRhythmora.ini"});
    // Pairs with StartLanguages above.
    app::ReleaseLanguages();
}

// The machine zone is set to New York and FixLocaleAndTimeZone must replace it: 12:00 UTC becomes
// 21:00 local, with an offset of 9 × 3600 seconds and no daylight saving, even in July.
TEST(TimeZone, LocalTimeIsJapanWhateverTheMachineSays) {
    ScopedEnv tz("TZ", "America/New_York");
    // tzset makes the New York zone take effect first, so the expectations can only pass if the
    // fix overrides it.
    tzset();
    app::FixLocaleAndTimeZone();
    const std::time_t summer = 1719835200; // 2024-07-01 12:00:00 UTC
    std::tm local{};
    ASSERT_NE(localtime_r(&summer, &local), nullptr);
    EXPECT_EQ(local.tm_hour, 21);
    EXPECT_EQ(local.tm_isdst, 0);
    EXPECT_EQ(local.tm_gmtoff, 9 * 3600);
}

} // namespace
