// The bytes the terminal receives when the console is presented: one full
// repaint of 80 x 25, one redraw of an unchanged screen, and one Down key in
// a full browser window (the bar moves: two rows change colour). The device
// runs against a pseudo-terminal; a thread counts what arrives on its master.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/console.h"
#include "platform/terminal.h"

using namespace bw::platform;

namespace {

// A steady clock, so a change of the system time cannot cut short or stretch the quiet periods
// measured with it.
long long nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A pseudo-terminal of 80 x 25 whose reader thread empties the master side as output arrives.
// Without that reader a full terminal buffer would block the device under test. The thread and the
// caller share only the atomics and the master descriptor.
class Pty {
public:
    Pty() {
        struct winsize size {};
        size.ws_col = 80;
        size.ws_row = 25;
        if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) std::abort();
        // Set before the thread starts, so take never compares against the initial 0.
        lastAt_ = nowMs();
        reader_ = std::thread([this] {
            char buffer[8192];
            while (!stop_) {
                struct pollfd p {master_, POLLIN, 0};
                // The 5 ms limit lets the loop look at stop_ again even when nothing arrives.
                if (::poll(&p, 1, 5) <= 0) continue;
                const ssize_t n = ::read(master_, buffer, sizeof buffer);
                if (n > 0) {
                    bytes_ += n;
                    lastAt_ = nowMs();
                }
            }
        });
    }
    ~Pty() {
        // The thread must have ended before the descriptors are closed, or it could poll a number
        // that no longer belongs to this terminal.
        stop_ = true;
        reader_.join();
        ::close(slave_);
        ::close(master_);
    }
    int slave() const { return slave_; }
    // Bytes received since the last call, once the output has gone quiet.
    long long take() {
        // Two waits in one: 50 ms from the call, so that output just written has time to arrive,
        // and 50 ms from the last arrival. Called at 1000 with the last bytes at 1030, it returns
        // at about 1080; with no output at all, after about 50 ms.
        const long long calledAt = nowMs();
        while (nowMs() - calledAt < 50 || nowMs() - lastAt_ < 50) ::usleep(5000);
        // Reads and clears in one step, so bytes the thread adds meanwhile fall to the next call
        // instead of being lost.
        const long long n = bytes_.exchange(0);
        return n;
    }

private:
    int master_ = -1, slave_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<long long> bytes_{0};
    std::atomic<long long> lastAt_{0};
    std::thread reader_;
};

// The area browser's look: frame, header, 21 file rows, the bar on one of them.
void drawBrowser(Console& console, int barRow) {
    console.setWindow(1, 1, 80, 25);
    console.setColors({7, 1});
    console.clearWindow();
    console.setForeground(14);
    console.gotoXY(4, 1);
    console.write("Brindlewicket version 0.25\xE1");
    console.setForeground(7);
    console.gotoXY(71, 25);
    console.write("F1 = Help");
    console.gotoXY(1, 2);
    // Exactly one screen row: 1 + 30 + 20 + 28 + 1 = 80 characters.
    console.write("\xC9" + std::string(30, '\xCD') + " Area 12: Utilities " + std::string(28, '\xCD') + "\xBB");
    for (int row = 3; row <= 23; ++row) {
        console.gotoXY(1, row);
        console.write("\xBA");
        console.gotoXY(80, row);
        console.write("\xBA");
    }
    console.gotoXY(1, 24);
    console.write("\xC8" + std::string(78, '\xCD') + "\xBC");
    // The inside of the frame: columns 2 to 79 and rows 3 to 23, which makes the 21 rows drawn
    // below. This window is still set when the function returns.
    console.setWindow(2, 3, 79, 23);
    for (int row = 1; row <= 21; ++row) {
        if (row == barRow) {
            console.setColors({15, 3});
        } else {
            console.setColors({7, 1});
        }
        console.gotoXY(1, row);
        // The values depend on the row alone, so two drawings with different bars differ only in
        // the colours of two rows. Row 12 shows size 148140 and date 01-13-95.
        console.print(" %-12s %8d %02d-%02d-%02d  %s", ("FILE" + std::to_string(row) + ".ZIP").c_str(), 12345 * row,
                      row % 12 + 1, row % 28 + 1, 95, "A useful utility for the sysop \xAF");
        console.clearToEndOfRow();
    }
}

// All figures are bytes received on the master side.
struct Figures {
    long long fullRepaint, unchanged, unchangedCursorShown, downKey;
};

Figures measure(const char* terminalType) {
    // Declared before the device, so the terminal is still open when the device is destroyed.
    Pty pty;
    TerminalOptions options;
    options.inputFd = pty.slave();
    options.outputFd = pty.slave();
    options.terminalType = terminalType;
    options.guardProcess = false;
    TerminalDevice device(options);
    if (const auto started = device.start(); !started) {
        std::fprintf(stderr, "cannot start the terminal device: %s\n", started.reason().c_str());
        std::exit(1);
    }
    pty.take();  // start-up's own bytes

    Console console;
    console.setCursorShape(CursorShape::None);
    drawBrowser(console, 5);
    Figures figures{};
    // The order of the steps matters, as each figure is what one present sends after the one
    // before it: the first screen, the same again, then the bar moved from row 5 to 6.
    device.present(console);
    figures.fullRepaint = pty.take();
    device.present(console);
    figures.unchanged = pty.take();
    drawBrowser(console, 6);
    device.present(console);
    figures.downKey = pty.take();
    console.setCursorShape(CursorShape::Normal);
    console.gotoXY(10, 6);
    device.present(console);
    // Drops the bytes of switching the cursor on and placing it, so the next figure holds just the
    // redraw with the cursor shown.
    pty.take();
    device.present(console);
    figures.unchangedCursorShown = pty.take();
    device.stop();
    return figures;
}

void BM_PresentDownKey(benchmark::State& state) {
    Pty pty;
    TerminalOptions options;
    options.inputFd = pty.slave();
    options.outputFd = pty.slave();
    options.terminalType = "xterm-256color";
    options.guardProcess = false;
    TerminalDevice device(options);
    if (!device.start()) {
        state.SkipWithError("no terminal");
        return;
    }
    // Both screens are drawn before the loop, so the timing covers present and not the drawing.
    Console down, up;
    down.setCursorShape(CursorShape::None);
    up.setCursorShape(CursorShape::None);
    drawBrowser(up, 5);
    drawBrowser(down, 6);
    bool flip = false;
    for (auto _ : state) {
        // Alternates rows 6 and 5, so from the second iteration on each present has a moved bar to
        // send. The first one meets a device that has shown nothing yet.
        device.present(flip ? up : down);
        flip = !flip;
    }
    device.stop();
}
BENCHMARK(BM_PresentDownKey);

}  // namespace

int main(int argc, char** argv) {
    // Line buffering shows each terminal's figures as they are ready, even when the output goes to
    // a pipe or file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    for (const char* type : {"xterm-256color", "tmux-256color", "xterm", "linux"}) {
        const Figures f = measure(type);
        std::printf("%-15s full repaint %6lld bytes, unchanged redraw %3lld (cursor shown: %lld), Down key %5lld\n", type,
                    f.fullRepaint, f.unchanged, f.unchangedCursorShown, f.downKey);
    }
    // The byte counts above come before the library sees the arguments, so a benchmark filter does
    // not skip them.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
