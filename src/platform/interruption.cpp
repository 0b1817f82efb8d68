#include "platform/interruption.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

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

}  // namespace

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
    if (notedSignal() != 0) throw Interruption::bySignal(takeNotedSignal());
}

int noticeDescriptor() { return active ? noticeRead : -1; }

}  // namespace bw::platform
