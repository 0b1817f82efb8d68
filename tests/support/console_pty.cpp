/*
 * Holds both ends of a pseudo-terminal and lets a background thread collect what reaches the
 * master side. The thread appends to a buffer under a mutex and notes when the last byte came;
 * takeOutput waits on both and empties the buffer. The thread has to be stopped and joined before
 * the master is closed, which the destructor and hangUp both do.
 */
#include "support/console_pty.h"

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <string>

namespace bw::test {

namespace {
// The steady clock keeps the waits right when the system time is changed.
long long nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

ConsolePty::ConsolePty(int columns, int rows) {
    struct winsize size {};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty failed");
    lastByteAtMs_ = nowMs();
    // Started last, since the thread uses the master descriptor and the time stamp at once.
    reader_ = std::thread([this] { drain(); });
}

ConsolePty::~ConsolePty() {
    stop_ = true;
    if (reader_.joinable()) reader_.join();
    ::close(slave_);
    if (master_ >= 0) ::close(master_);
}

void ConsolePty::hangUp() {
    stop_ = true;
    if (reader_.joinable()) reader_.join();
    if (master_ >= 0) ::close(master_);
    // Tells the destructor not to close it again, and takeOutput to leave out its mark.
    master_ = -1;
}

void ConsolePty::drain() {
    char buffer[4096];
    while (!stop_) {
        struct pollfd p {master_, POLLIN, 0};
        // The short timeout lets the loop notice stop_ within about 10 ms even when nothing
        // arrives.
        if (::poll(&p, 1, 10) <= 0) continue;
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            ::usleep(10000);
            continue;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        received_.append(buffer, static_cast<std::size_t>(n));
        lastByteAtMs_ = nowMs();
    }
}

std::string ConsolePty::takeOutput(int quietMs) {
    // A quiet spell alone is no proof: on a loaded machine the reader can be
    // kept from running for longer than any spell. Writes to a terminal come
    // out in the order they were made, so a mark written now comes through
    // after everything written before it; the mark itself is taken out.
    if (master_ >= 0) {
        // The number tells this mark from an earlier one that came late, and the closing \x1D
        // keeps mark 1 from matching the start of mark 10.
        const std::string mark = "\x1D" "mark " + std::to_string(++marks_) + "\x1D";
        std::size_t done = 0;
        while (done < mark.size()) {
            const ssize_t n = ::write(slave_, mark.data() + done, mark.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        const long long deadline = nowMs() + 60000;
        while (done == mark.size()) {
            {
                // The lock ends with this block, before the sleep, so that the reader can go on
                // appending.
                std::lock_guard<std::mutex> lock(mutex_);
                const std::size_t at = received_.find(mark);
                if (at != std::string::npos) {
                    received_.erase(at, mark.size());
                    break;
                }
            }
            if (nowMs() >= deadline) break;
            ::usleep(5000);
        }
    }
    const long long start = nowMs();
    for (;;) {
        const long long now = nowMs();
        // Both spans must have passed: with the last byte 500 ms old and quietMs 60, the first
        // holds at once, but the call still listens for 60 ms.
        if (now - lastByteAtMs_ >= quietMs && now - start >= quietMs) break;
        ::usleep(5000);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    std::string out;
    out.swap(received_);
    return out;
}

void ConsolePty::type(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A write may take only part of the bytes, so the loop goes on from where it stopped; an
        // error other than an interruption ends it.
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
}

void ConsolePty::resize(int columns, int rows) {
    struct winsize size {};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    ::ioctl(master_, TIOCSWINSZ, &size);
}

}  // namespace bw::test
