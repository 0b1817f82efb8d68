#include "platform/command_runner.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

extern char** environ;

namespace bw::platform {
namespace {

// While the child runs, Ctrl-C and Ctrl-\ belong to it alone, as with
// system(); the child itself gets the dispositions the program started with.
class InterruptShield {
public:
    InterruptShield() {
        struct sigaction ignore{};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGINT, &ignore, &oldInt_);
        sigaction(SIGQUIT, &ignore, &oldQuit_);
        sigset_t block;
        sigemptyset(&block);
        sigaddset(&block, SIGCHLD);
        sigprocmask(SIG_BLOCK, &block, &oldMask_);
    }
    ~InterruptShield() {
        sigaction(SIGINT, &oldInt_, nullptr);
        sigaction(SIGQUIT, &oldQuit_, nullptr);
        sigprocmask(SIG_SETMASK, &oldMask_, nullptr);
    }
    InterruptShield(const InterruptShield&) = delete;
    InterruptShield& operator=(const InterruptShield&) = delete;

    bool intWasIgnored() const { return oldInt_.sa_handler == SIG_IGN; }
    bool quitWasIgnored() const { return oldQuit_.sa_handler == SIG_IGN; }
    const sigset_t& originalMask() const { return oldMask_; }

private:
    struct sigaction oldInt_{};
    struct sigaction oldQuit_{};
    sigset_t oldMask_{};
};

int spawnAndWait(const std::string& commandLine) {
    // Lines the program has printed so far must come before the child's.
    std::fflush(stdout);
    InterruptShield shield;

    posix_spawnattr_t attr;
    if (posix_spawnattr_init(&attr) != 0) return -1;
    sigset_t defaults;
    sigemptyset(&defaults);
    if (!shield.intWasIgnored()) sigaddset(&defaults, SIGINT);
    if (!shield.quitWasIgnored()) sigaddset(&defaults, SIGQUIT);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &shield.originalMask());
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    char shell[] = "/bin/sh";
    char dashC[] = "-c";
    char* argv[] = {shell + 5, dashC, const_cast<char*>(commandLine.c_str()), nullptr};
    pid_t pid = -1;
    int spawnError = posix_spawn(&pid, shell, nullptr, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    if (spawnError != 0) return -1;

    int status = 0;
    for (;;) {
        pid_t done = ::waitpid(pid, &status, 0);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) return -1;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

int ShellCommandRunner::run(const std::string& commandLine) {
    if (before) before();
    // The shell would see only the part before a NUL byte, a different command.
    int result = commandLine.find('\0') == std::string::npos ? spawnAndWait(commandLine) : -1;
    if (after) after();
    return result;
}

std::string shellQuote(std::string_view word) {
    std::string out;
    out.reserve(word.size() + 2);
    out.push_back('\'');
    for (char c : word) {
        if (c == '\'') {
            out += "'\\''";
        } else if (c != '\0') {  // an argument cannot hold NUL; dropping it keeps the quoting whole
            out.push_back(c);
        }
    }
    out.push_back('\'');
    return out;
}

const char* nullDevice() { return "/dev/null"; }

}  // namespace bw::platform
