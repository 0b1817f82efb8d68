#include "platform/command_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/std_output.h"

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

// What the child gets besides the command line.
enum class Attachment { Terminal, None };

// Standard input, output and error on the null device.
class NullStreams {
public:
    NullStreams() {
        ready_ = posix_spawn_file_actions_init(&actions_) == 0;
        for (int fd = 0; ready_ && fd <= 2; ++fd) {
            ready_ = posix_spawn_file_actions_addopen(&actions_, fd, nullDevice(), fd == 0 ? O_RDONLY : O_WRONLY,
                                                      0) == 0;
        }
    }
    ~NullStreams() { posix_spawn_file_actions_destroy(&actions_); }
    NullStreams(const NullStreams&) = delete;
    NullStreams& operator=(const NullStreams&) = delete;

    bool ready() const { return ready_; }
    const posix_spawn_file_actions_t* actions() const { return &actions_; }

private:
    posix_spawn_file_actions_t actions_{};
    bool ready_ = false;
};

int spawnAndWait(const std::string& commandLine, Attachment attachment) {
    // Lines the program has printed so far must come before the child's.
    std::fflush(stdout);
    InterruptShield shield;

    posix_spawnattr_t attr;
    if (posix_spawnattr_init(&attr) != 0) return -1;
    sigset_t defaults;
    sigemptyset(&defaults);
    if (!shield.intWasIgnored()) sigaddset(&defaults, SIGINT);
    if (!shield.quitWasIgnored()) sigaddset(&defaults, SIGQUIT);
    if (outputClosingIsIgnored()) sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &shield.originalMask());
    short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
    // A session of its own has no controlling terminal: a program that
    // opens /dev/tty to ask for a password cannot reach the operator's screen.
    if (attachment == Attachment::None) flags |= POSIX_SPAWN_SETSID;
    posix_spawnattr_setflags(&attr, flags);
    NullStreams nullStreams;
    if (attachment == Attachment::None && !nullStreams.ready()) {
        posix_spawnattr_destroy(&attr);
        return -1;
    }

    char shell[] = "/bin/sh";
    char dashC[] = "-c";
    char* argv[] = {shell + 5, dashC, const_cast<char*>(commandLine.c_str()), nullptr};
    pid_t pid = -1;
    int spawnError = posix_spawn(&pid, shell, attachment == Attachment::None ? nullStreams.actions() : nullptr,
                                 &attr, argv, environ);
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

// The shell would see only the part before a NUL byte, a different command.
bool runnable(const std::string& commandLine) { return commandLine.find('\0') == std::string::npos; }

}  // namespace

int ShellCommandRunner::run(const std::string& commandLine) {
    if (before) before();
    int result = runnable(commandLine) ? spawnAndWait(commandLine, Attachment::Terminal) : -1;
    if (after) after();
    return result;
}

int ShellCommandRunner::runUnattended(const std::string& commandLine) {
    return runnable(commandLine) ? spawnAndWait(commandLine, Attachment::None) : -1;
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
