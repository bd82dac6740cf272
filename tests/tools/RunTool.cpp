/*
 * Starts a program with posix_spawn, its environment being the test's own merged with override
 * entries, its standard input on /dev/null and its standard output and error captured, then waits
 * for its exit code. RunProgram and RunToolOnTerminal differ only in the read and write ends they
 * hand Spawn for standard output: a pipe, or a pseudo-terminal's master and slave. HomeEnvironment
 * builds the override entries that give a run a home folder of its own.
 */
#include "RunTool.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <map>

extern char** environ;

namespace testsupport {

namespace {

// Entries are keyed by the text before the first '=', so a later entry of a name replaces an
// earlier one and the result comes out sorted by name. An override without '=' deletes its name;
// for example "LANG" drops an inherited LANG=C.UTF-8.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& overrides) {
    std::map<std::string, std::string> vars;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        vars[entry.substr(0, entry.find('='))] = entry;
    }
    for (const std::string& entry : overrides) {
        if (entry.find('=') == std::string::npos)
            vars.erase(entry);
        else
            vars[entry.substr(0, entry.find('='))] = entry;
    }
    std::vector<std::string> merged;
    for (auto& [name, entry] : vars)
        merged.push_back(entry);
    return merged;
}

} // namespace

std::vector<std::string> HomeEnvironment(const std::string& home, const std::string& locale) {
    return {"HOME=" + home,
            "XDG_DOCUMENTS_DIR=" + home + "/Documents",
            "XDG_CONFIG_HOME=" + home + "/.config",
            "XDG_RUNTIME_DIR=" + home + "/run",
            "TZ=UTC",
            "LANG",
            "LC_ALL=" + locale};
}

namespace {

// The pointers lead into the strings of `words`, so `words` must stay alive and unresized until
// posix_spawn has used them. The trailing null ends the list, as argv and envp require.
std::vector<char*> Pointers(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (std::string& word : words)
        pointers.push_back(word.data());
    pointers.push_back(nullptr);
    return pointers;
}

// The program with its standard output on `outWrite`, read back from
// `outRead`; both are closed here.
ToolRun Spawn(const std::string& program, const std::vector<std::string>& args,
              const std::vector<std::string>& env, int outRead, int outWrite) {
    int outPipe[2] = {outRead, outWrite}, errPipe[2];
    if (pipe2(errPipe, O_CLOEXEC) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 clears close-on-exec only on the copy, so the child keeps descriptors 1 and 2 while the
    // O_CLOEXEC originals vanish at exec.
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    // A tool that reads its input sees end of file at once instead of waiting.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);

    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> envp = MergedEnvironment(env);
    auto argvPointers = Pointers(argv);
    auto envPointers = Pointers(envp);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argvPointers.data(),
                                    envPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its write ends because a read reports end of file only once no process
    // holds one; otherwise the loop below would never finish.
    close(outPipe[1]);
    close(errPipe[1]);

    ToolRun run;
    // Both streams are polled together, so a child that fills one pipe cannot stall while the
    // other is being read. A stream ends on end of file or on a read error, which is what a
    // pseudo-terminal master gives once the child side is gone. Its fd then becomes -1, which poll
    // skips.
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&run.out, &run.err};
    int open = 2;
    while (spawned == 0 && open > 0) {
        if (poll(fds, 2, -1) < 0)
            break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP)))
                continue;
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else {
                fds[i].fd = -1;
                --open;
            }
        }
    }
    close(outPipe[0]);
    close(errPipe[0]);
    int status = 0;
    // status stays -1 when the spawn failed or the child ended by a signal.
    if (spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    return run;
}

} // namespace

ToolRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::vector<std::string>& env) {
    int outPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0)
        return {};
    return Spawn(program, args, env, outPipe[0], outPipe[1]);
}

ToolRun RunToolOnTerminal(const std::vector<std::string>& args,
                          const std::vector<std::string>& env) {
    // The test reads the master end, and the slave becomes the child's standard output, so the
    // tool sees a terminal on stdout while its standard error is still a pipe.
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        return {};
    const int slave = open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0)
        return {};
    return Spawn(RHYTHMORA_TOOL, args, env, master, slave);
}

ToolRun RunTool(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    return RunProgram(RHYTHMORA_TOOL, args, env);
}

} // namespace testsupport
