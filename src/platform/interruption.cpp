#include "platform/interruption.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

namespace bw::platform {

namespace {

constexpr int kNoted[] = {SIGHUP, SIGTERM, SIGINT};
constexpr int kNotedCount = sizeof kNoted / sizeof kNoted[0];

volatile sig_atomic_t endingSignal = 0;  // the first SIGHUP or SIGTERM
volatile sig_atomic_t interruptNoted = 0;
// The self-pipe: made once and kept, so a handler never sees it closed.
int noticeRead = -1;
int noticeWrite = -1;
struct sigaction previous[kNotedCount];
bool active = false;

// Set and asked on the thread of the terminal; the id tells the others.
KeyboardWatch* keyboardWatch = nullptr;
std::atomic<std::thread::id> keyboardThread{};
std::chrono::steady_clock::time_point keyboardLooked{};
// Often enough to answer at once, rarely enough that a copy's blocks do not pay for it.
constexpr auto kKeyboardInterval = std::chrono::milliseconds(30);

bool onKeyboardThread() {
    // The id first: another thread never reads the pointer.
    return keyboardThread.load() == std::this_thread::get_id() && keyboardWatch != nullptr;
}

void noteSignal(int sig) {
    const int savedErrno = errno;
    if (sig == SIGINT) {
        interruptNoted = 1;
    } else if (endingSignal == 0) {
        endingSignal = sig;
    }
    if (noticeWrite >= 0) {
        const char byte = 1;
        // A full pipe is already readable: nothing is lost when this fails.
        [[maybe_unused]] const ssize_t ignored = ::write(noticeWrite, &byte, 1);
    }
    errno = savedErrno;
}

void drainNotices() {
    char buffer[64];
    while (noticeRead >= 0 && ::read(noticeRead, buffer, sizeof buffer) > 0) {
    }
}

// The line EndingSignals writes for each of kNoted, made before its handler can run.
constexpr std::size_t kEndingLineSize = 512;
char endingLines[kNotedCount][kEndingLineSize];
std::size_t endingLengths[kNotedCount];
struct sigaction endingPrevious[kNotedCount];

void endAtOnce(int sig) {
    for (int i = 0; i < kNotedCount; ++i) {
        if (kNoted[i] != sig) continue;
        [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, endingLines[i], endingLengths[i]);
    }
    ::_exit(128 + sig);
}

}  // namespace

EndingSignals::EndingSignals(const std::string& what, const std::string& after) {
    // A line that follows a progress line on the terminal starts a line of its own.
    const std::string start = ::isatty(STDERR_FILENO) ? "\n" : "";
    for (int i = 0; i < kNotedCount; ++i) {
        std::string line = start + what + " (" + Interruption::bySignal(kNoted[i]).what() + ")" + after + "\n";
        if (line.size() > kEndingLineSize) line = line.substr(line.size() - kEndingLineSize);
        std::copy(line.begin(), line.end(), endingLines[i]);
        endingLengths[i] = line.size();
    }
    for (int i = 0; i < kNotedCount; ++i) {
        ::sigaction(kNoted[i], nullptr, &endingPrevious[i]);
        if (!(endingPrevious[i].sa_flags & SA_SIGINFO) && endingPrevious[i].sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = endAtOnce;
        sigfillset(&action.sa_mask);
        ::sigaction(kNoted[i], &action, nullptr);
    }
}

EndingSignals::~EndingSignals() {
    for (int i = 0; i < kNotedCount; ++i) ::sigaction(kNoted[i], &endingPrevious[i], nullptr);
}

bool Interruption::byOperator() const { return signal_ == SIGINT; }

const char* Interruption::what() const noexcept {
    switch (signal_) {
        case 0: return "the terminal is gone";
        case SIGHUP: return "hang-up";
        case SIGTERM: return "terminated";
        case SIGINT: return "interrupted";
        default: return "ended by a signal";
    }
}

InterruptionSignals::InterruptionSignals() {
    if (noticeRead < 0) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
            noticeRead = fds[0];
            noticeWrite = fds[1];
        }
    }
    endingSignal = 0;
    interruptNoted = 0;
    drainNotices();
    for (int i = 0; i < kNotedCount; ++i) {
        ::sigaction(kNoted[i], nullptr, &previous[i]);
        if (!(previous[i].sa_flags & SA_SIGINFO) && previous[i].sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = noteSignal;
        sigemptyset(&action.sa_mask);
        // No SA_RESTART: a wait that a signal breaks comes back to look.
        action.sa_flags = 0;
        ::sigaction(kNoted[i], &action, nullptr);
    }
    active = true;
}

InterruptionSignals::~InterruptionSignals() {
    for (int i = 0; i < kNotedCount; ++i) ::sigaction(kNoted[i], &previous[i], nullptr);
    active = false;
}

int takeNotedSignal() {
    if (endingSignal != 0) return endingSignal;
    if (interruptNoted != 0) {
        interruptNoted = 0;
        drainNotices();
        // A hang-up that came while the pipe was drained is still noted above.
        return endingSignal != 0 ? endingSignal : SIGINT;
    }
    return 0;
}

int notedSignal() {
    if (endingSignal != 0) return endingSignal;
    return interruptNoted != 0 ? SIGINT : 0;
}

void answerNotedSignal() {
    if (onKeyboardThread()) {
        const auto now = std::chrono::steady_clock::now();
        if (now - keyboardLooked >= kKeyboardInterval) {
            keyboardLooked = now;
            keyboardWatch->lookAtKeyboard();
        }
    }
    if (notedSignal() != 0) throw Interruption::bySignal(takeNotedSignal());
}

int noticeDescriptor() { return active ? noticeRead : -1; }

void noteInterrupt() {
    interruptNoted = 1;
    if (noticeWrite >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t ignored = ::write(noticeWrite, &byte, 1);
    }
}

void setKeyboardWatch(KeyboardWatch* watch) {
    keyboardWatch = watch;
    keyboardThread.store(watch != nullptr ? std::this_thread::get_id() : std::thread::id{});
}

int keyboardDescriptor() { return onKeyboardThread() ? keyboardWatch->keyboardDescriptor() : -1; }

void lookAtKeyboard() {
    if (!onKeyboardThread()) return;
    keyboardLooked = std::chrono::steady_clock::now();
    keyboardWatch->lookAtKeyboard();
}

}  // namespace bw::platform
