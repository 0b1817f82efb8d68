#include "platform/command_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <vector>

#include "platform/interruption.h"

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

// What the child gets besides the command line: the terminal; nothing at
// all; or the program's output, without input. The last two run in a
// session of their own, which the program can end whole.
enum class Attachment { Terminal, None, Output };

// Standard input, and with `output` standard output and error too, on the null device.
class NullStreams {
public:
    explicit NullStreams(bool output = true) {
        ready_ = posix_spawn_file_actions_init(&actions_) == 0;
        for (int fd = 0; ready_ && fd <= (output ? 2 : 0); ++fd) {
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

// Waits for the child; with `answerSignals`, a signal noted meanwhile ends
// the child (its whole session) and the wait with that Interruption.
int waitFor(pid_t pid, bool answerSignals) {
    int status = 0;
    for (;;) {
        if (answerSignals) {
            // The notice (and a key typed, where Ctrl-C is a key) wakes the
            // wait; the tick catches a child that ended.
            struct pollfd ready[2] = {{noticeDescriptor(), POLLIN, 0}, {keyboardDescriptor(), POLLIN, 0}};
            if (ready[0].fd >= 0 || ready[1].fd >= 0) (void)::poll(ready, 2, 100);
            else ::usleep(100 * 1000);
            if (ready[1].fd >= 0 && ready[1].revents != 0) lookAtKeyboard();
            if (const int signal = notedSignal(); signal != 0) {
                ::kill(-pid, SIGKILL);
                ::kill(pid, SIGKILL);
                while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
                }
                throw Interruption::bySignal(takeNotedSignal());
            }
            const pid_t done = ::waitpid(pid, &status, WNOHANG);
            if (done == 0) continue;
            if (done == pid) break;
            if (errno == EINTR) continue;
            return -1;
        }
        pid_t done = ::waitpid(pid, &status, 0);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) return -1;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

int spawnAndWait(const std::string& commandLine, Attachment attachment,
                 const CommandRunner::Confinement* confinement = nullptr) {
    // Lines the program has printed so far must come before the child's.
    std::fflush(stdout);
    // A child of a session or process group of its own is not reached by
    // Ctrl-C at the terminal: the program answers the signals itself and
    // ends the child's group.
    const bool answerSignals = confinement != nullptr;
    std::optional<InterruptShield> shield;
    if (!answerSignals) shield.emplace();
    sigset_t originalMask;
    sigprocmask(SIG_SETMASK, nullptr, &originalMask);

    posix_spawnattr_t attr;
    if (posix_spawnattr_init(&attr) != 0) return -1;
    sigset_t defaults;
    sigemptyset(&defaults);
    if (!shield || !shield->intWasIgnored()) sigaddset(&defaults, SIGINT);
    if (!shield || !shield->quitWasIgnored()) sigaddset(&defaults, SIGQUIT);
    if (outputClosingIsIgnored()) sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, shield ? &shield->originalMask() : &originalMask);
    short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
    // A session of its own has no controlling terminal: a program that
    // opens /dev/tty to ask for a password cannot reach the operator's screen.
    // So has one that only writes where the program writes: it still writes
    // there, and cannot be stopped for reading or writing the terminal.
    if (attachment != Attachment::Terminal) flags |= POSIX_SPAWN_SETSID;
    posix_spawnattr_setflags(&attr, flags);
    NullStreams nullStreams(attachment == Attachment::None);
    if (attachment != Attachment::Terminal && !nullStreams.ready()) {
        posix_spawnattr_destroy(&attr);
        return -1;
    }

    char shell[] = "/bin/sh";
    std::vector<std::string> words = {"sh", "-c", commandLine};
    if (confinement != nullptr) {
        // The limit in the shell's blocks of 512 bytes, rounded up, and the
        // command in a shell of its own, as an unconfined run has it.
        const std::uint64_t blocks = (confinement->fileSizeLimit + 511) / 512;
        words = {"sh", "-c",
                 std::string(confinement->fileSizeLimit == 0 ? "" : "ulimit -f \"$1\" || exit 126; ") +
                     "cd -- \"$2\" || exit 126; exec /bin/sh -c \"$3\"",
                 "sh", std::to_string(blocks), confinement->directory, commandLine};
    }
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    int spawnError = posix_spawn(&pid, shell, attachment != Attachment::Terminal ? nullStreams.actions() : nullptr,
                                 &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    if (spawnError != 0) return -1;
    return waitFor(pid, answerSignals);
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

int ShellCommandRunner::runConfined(const std::string& commandLine, const Confinement& confinement) {
    if (!runnable(commandLine) || !runnable(confinement.directory)) return -1;
    return spawnAndWait(commandLine, Attachment::None, &confinement);
}

int ShellCommandRunner::runInDirectory(const std::string& commandLine, const std::string& directory) {
    if (!runnable(commandLine) || !runnable(directory)) return -1;
    const Confinement placement{directory, 0};
    return spawnAndWait(commandLine, Attachment::Output, &placement);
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
