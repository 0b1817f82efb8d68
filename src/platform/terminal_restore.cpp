/*
 * Undo steps for the terminal live in a fixed array, which the push functions fill and which popTo
 * in the normal course, or runAll from the signal handler, replays newest first. The atomic count
 * ties them together: a push fills its slot before raising it, a removal lowers it before running
 * the slot. Installing the handlers keeps the former signal actions, so the handler can hand the
 * signal on once the terminal is restored.
 */
#include "platform/terminal_restore.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace bw::platform::terminal_restore {

namespace {

struct Step {
    enum class Kind { Termios, Bytes } kind = Kind::Bytes;
    int fd = -1;
    struct termios saved {};
    char bytes[kMaxBytes] = {};
    std::size_t length = 0;
};

Step steps[kMaxSteps];
// Published after a step is complete, so a handler never replays half a step.
std::atomic<std::size_t> count{0};
std::atomic_flag running = ATOMIC_FLAG_INIT;

void runStep(const Step& step) {
    if (step.kind == Step::Kind::Termios) {
        // TCSAFLUSH also drops input not yet read. Only an interrupted call is repeated; any other
        // error gives the step up, so the steps below it still get their turn.
        while (::tcsetattr(step.fd, TCSAFLUSH, &step.saved) != 0 && errno == EINTR) {
        }
        return;
    }
    std::size_t done = 0;
    while (done < step.length) {
        const ssize_t n = ::write(step.fd, step.bytes + done, step.length - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
}

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction previous[sizeof kSignals / sizeof kSignals[0]];
bool installed = false;

bool isFault(int sig) { return sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL; }

void onFatalSignal(int sig, siginfo_t* info, void*) {
    const int savedErrno = errno;
    runAll();
    // The former action must be back before raise() below, or the signal would enter this handler
    // again.
    for (std::size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i) {
        if (kSignals[i] == sig) ::sigaction(sig, &previous[i], nullptr);
    }
    errno = savedErrno;
    // A fault comes back by itself when the instruction runs again, to the
    // former handler with its own details; a signal that was sent is sent once
    // more, now to its former handling.
    const bool sentByTheKernel = info != nullptr && info->si_code > 0;
    if (!(isFault(sig) && sentByTheKernel)) ::raise(sig);
}

}  // namespace

bool pushTermios(int fd, const struct termios& saved) {
    const std::size_t n = count.load();
    if (n >= kMaxSteps) return false;
    steps[n].kind = Step::Kind::Termios;
    steps[n].fd = fd;
    steps[n].saved = saved;
    steps[n].length = 0;
    count.store(n + 1);
    return true;
}

// The bytes are copied into the slot, so the caller's buffer may go afterwards. Exactly kMaxBytes
// still fits.
bool pushBytes(int fd, std::string_view bytes) {
    const std::size_t n = count.load();
    if (n >= kMaxSteps || bytes.size() > kMaxBytes) return false;
    steps[n].kind = Step::Kind::Bytes;
    steps[n].fd = fd;
    std::memcpy(steps[n].bytes, bytes.data(), bytes.size());
    steps[n].length = bytes.size();
    count.store(n + 1);
    return true;
}

std::size_t depth() { return count.load(); }

// With three steps and mark 1, steps[2] and then steps[1] go, and steps[0] stays. A mark at or
// above the depth removes nothing.
void popTo(std::size_t mark, bool run) {
    for (std::size_t n = count.load(); n > mark; --n) {
        count.store(n - 1);
        if (run) runStep(steps[n - 1]);
    }
}

void runAll() {
    // A second fatal signal while the first is being handled must not replay the steps again.
    if (running.test_and_set()) return;
    for (std::size_t n = count.load(); n > 0; --n) {
        count.store(n - 1);
        runStep(steps[n - 1]);
    }
    running.clear();
}

void installSignalHandlers() {
    if (installed) return;
    installed = true;
    for (std::size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i) {
        struct sigaction current {};
        ::sigaction(kSignals[i], nullptr, &current);
        previous[i] = current;
        // The flag is tested first because sa_handler is only meaningful without SA_SIGINFO.
        if (!(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_sigaction = onFatalSignal;
        sigemptyset(&action.sa_mask);
        // SA_NODEFER keeps the signal unblocked inside its own handler, so the raise() there takes
        // effect at once.
        action.sa_flags = SA_NODEFER | SA_SIGINFO;
        ::sigaction(kSignals[i], &action, nullptr);
    }
}

}  // namespace bw::platform::terminal_restore
