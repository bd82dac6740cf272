/*
 * Tests how DocumentsFolder, ConfigFolder, StateFolder and RuntimeFolder choose paths from
 * environment variables, the user-dirs.dirs file and fallbacks under HOME. The fixture's ScopedEnv
 * members point HOME and XDG_CONFIG_HOME at temporary folders and clear XDG_DOCUMENTS_DIR. Tests
 * then stack further ScopedEnv locals whose overrides last until the end of the test. The runtime
 * tests check that the folder is created private and that it is made private again after its mode
 * widens. They also check that a per-user folder in /tmp is used instead when the folder is a
 * link, is owned by another user, or its parent is missing.
 */
#include "platform/KnownFolders.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace platform {
namespace {

using testsupport::ScopedEnv;
using testsupport::TempFolder;
using testsupport::WriteFile;

// A home and a config folder of the test's own, with no documents
// variable: each test then adds the one source it checks.
class KnownFolders : public testing::Test {
protected:
    // The config folder must exist before user-dirs.dirs can be written into it. The home folder
    // is never created, because only its path is compared.
    void SetUp() override { ASSERT_EQ(::mkdir(m_strConfig.c_str(), 0700), 0); }

    TempFolder m_folder;
    std::string m_strHome = m_folder.File("home");
    std::string m_strConfig = m_folder.File("config");
    ScopedEnv m_home{"HOME", m_strHome};
    ScopedEnv m_config{"XDG_CONFIG_HOME", m_strConfig};
    ScopedEnv m_documents{"XDG_DOCUMENTS_DIR", std::nullopt};
};

TEST_F(KnownFolders, DocumentsComeFromEachSourceInTurn) {
    // With nothing set, the fallback is Documents under HOME.
    EXPECT_EQ(DocumentsFolder(), m_strHome + "/Documents");

    WriteFile(m_strConfig + "/user-dirs.dirs", "# written by xdg-user-dirs-update\n"
                                               "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                               "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    // $HOME inside the file expands to the HOME variable.
    EXPECT_EQ(DocumentsFolder(), m_strHome + "/Dokumente");
    EXPECT_EQ(CommonDocumentsFolder(), DocumentsFolder());

    WriteFile(m_strConfig + "/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/first\"\n"
                                               "XDG_DOCUMENTS_DIR=\"/srv/my \\\"docs\\\"/\"\n");
    EXPECT_EQ(DocumentsFolder(), "/srv/my \"docs\"");

    ScopedEnv documents("XDG_DOCUMENTS_DIR", "/data/docs/");
    // The environment variable takes precedence over the file, and its trailing slash is trimmed
    // as well.
    EXPECT_EQ(DocumentsFolder(), "/data/docs");
}

TEST_F(KnownFolders, IgnoresUnusableUserDirsEntries) {
    // Every line here is rejected: one without quotes, one with a relative path, one where
    // $HOMEWORK is not $HOME followed by a slash, and one with a missing closing quote.
    WriteFile(m_strConfig + "/user-dirs.dirs", "XDG_DOCUMENTS_DIR=relative/path\n"
                                               "XDG_DOCUMENTS_DIR=\"relative\"\n"
                                               "XDG_DOCUMENTS_DIR=\"$HOMEWORK/x\"\n"
                                               "XDG_DOCUMENTS_DIR=\"/unterminated\n");
    EXPECT_EQ(DocumentsFolder(), m_strHome + "/Documents");
}

TEST_F(KnownFolders, ConfigAndStateFoldersFallBackToTheHome) {
    EXPECT_EQ(ConfigFolder(), m_strConfig);
    ScopedEnv relative("XDG_CONFIG_HOME", "relative");
    // A relative XDG_CONFIG_HOME falls back to HOME/.config, and a trailing slash on HOME is not
    // doubled in the result.
    EXPECT_EQ(ConfigFolder(), m_strHome + "/.config");
    ScopedEnv home("HOME", m_strHome + "/");
    EXPECT_EQ(ConfigFolder(), m_strHome + "/.config");

    ScopedEnv state("XDG_STATE_HOME", "/var/state/");
    EXPECT_EQ(StateFolder(), "/var/state");
    ScopedEnv relativeState("XDG_STATE_HOME", "state");
    EXPECT_EQ(StateFolder(), m_strHome + "/.local/state");
}

TEST_F(KnownFolders, RuntimeFolderIsPrivate) {
    const std::string runtime = m_folder.File("run");
    ASSERT_EQ(::mkdir(runtime.c_str(), 0700), 0);
    ScopedEnv env("XDG_RUNTIME_DIR", runtime);

    EXPECT_EQ(RuntimeFolder(), runtime + "/rhythmora");
    struct stat st {};
    ASSERT_EQ(::stat((runtime + "/rhythmora").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // The mode is widened to 0777, and the next call sets 0700 again.
    ASSERT_EQ(::chmod((runtime + "/rhythmora").c_str(), 0777), 0);
    EXPECT_EQ(RuntimeFolder(), runtime + "/rhythmora");
    ASSERT_EQ(::stat((runtime + "/rhythmora").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(KnownFolders, RuntimeFolderOfSomeoneElseIsRefused) {
    const std::string fallback = "/tmp/rhythmora-" + std::to_string(::getuid());
    const std::string runtime = m_folder.File("run");
    ASSERT_EQ(::mkdir(runtime.c_str(), 0700), 0);
    ScopedEnv env("XDG_RUNTIME_DIR", runtime);

    ASSERT_EQ(::mkdir(m_folder.File("elsewhere").c_str(), 0700), 0);
    // A symlink in place of the folder is refused, even though it points to a folder of the same
    // user.
    ASSERT_EQ(::symlink(m_folder.File("elsewhere").c_str(), (runtime + "/rhythmora").c_str()), 0);
    EXPECT_EQ(RuntimeFolder(), fallback);

    ASSERT_EQ(::unlink((runtime + "/rhythmora").c_str()), 0);
    ASSERT_EQ(::mkdir((runtime + "/rhythmora").c_str(), 0700), 0);
    // chown to another user only succeeds as root, so without root the rest of the test is
    // skipped.
    if (::chown((runtime + "/rhythmora").c_str(), ::geteuid() + 1, ::getegid()) != 0) {
        GTEST_SKIP() << "changing the owner needs root";
    }
    EXPECT_EQ(RuntimeFolder(), fallback);
}

TEST_F(KnownFolders, RuntimeFolderWithoutUsableXdgIsPerUserInTmp) {
    // A runtime path that does not exist counts as unusable.
    ScopedEnv missing("XDG_RUNTIME_DIR", m_folder.File("not-mounted"));
    EXPECT_EQ(RuntimeFolder(), "/tmp/rhythmora-" + std::to_string(::getuid()));

    ScopedEnv env("XDG_RUNTIME_DIR", std::nullopt);
    const std::string expected = "/tmp/rhythmora-" + std::to_string(::getuid());
    EXPECT_EQ(RuntimeFolder(), expected);
    struct stat st {};
    ASSERT_EQ(::lstat(expected.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // lstat does not follow links, so this shows that the /tmp fallback is a real directory. It
    // must have no group or other permission bits.
    EXPECT_EQ(st.st_mode & 077, 0u);
}

} // namespace
} // namespace platform
