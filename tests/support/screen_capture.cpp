/*
 * Splits captures into rows and polls a tmux session until a condition on its screen holds. Both
 * waits hand a predicate to waitForScreen, which takes a fresh capture for each try.
 */
#include "support/screen_capture.h"

#include <chrono>
#include <sstream>
#include <thread>

namespace bw::test {

namespace {

// Polls the screen until `done` holds for a capture or the time is up.
template <typename Done>
bool waitForScreen(const TmuxSession& tmux, int timeoutMs, Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The capture is tested before the clock, so even a timeout of 0 gets one look at the screen.
    while (!done(tmux.capture())) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

}  // namespace

// Empty rows between others are kept, but a final newline adds none: "a\n\nb\n" gives three rows.
std::vector<std::string> screenLines(const std::string& screen) {
    std::vector<std::string> result;
    std::istringstream in(screen);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

std::string screenRow(const std::string& screen, int number) {
    const auto all = screenLines(screen);
    if (number < 1 || number > static_cast<int>(all.size())) return std::string();
    return all[static_cast<std::size_t>(number - 1)];
}

bool waitForRow(const TmuxSession& tmux, int number, const std::string& text, int timeoutMs) {
    return waitForScreen(tmux, timeoutMs,
                         [&](const std::string& screen) { return contains(screenRow(screen, number), text); });
}

// An empty capture counts as gone.
bool waitUntilGone(const TmuxSession& tmux, const std::string& text, int timeoutMs) {
    return waitForScreen(tmux, timeoutMs, [&](const std::string& screen) { return !contains(screen, text); });
}

}  // namespace bw::test
