#include "ui/popups/reading_line_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/screen/screen_layout.h"
#include "unit/ui/ui_fixture.h"

namespace bw::ui {
namespace {

// The loader's lines against a clock of our own: which line numbers reach the
// terminal, and what the console holds at the end.
struct Shown {
    std::vector<int> lines;
    std::string boxRow;
};

Shown readLines(int lines, const std::vector<std::int64_t>& clockAtLine) {
    platform::Console console;
    struct Recorder : platform::ConsoleDevice {
        std::vector<int>* shown = nullptr;
        int* line = nullptr;
        void present(const platform::Console&) override { shown->push_back(*line); }
        int readKey() override { return 0; }
        void beep() override {}
    } device;
    Shown out;
    int line = 0;
    device.shown = &out.lines;
    device.line = &line;
    console.attach(&device);
    selectWorkingWindow(console);  // where the browser draws it
    ReadingLineBox box(console, {15, 4}, [&] { return clockAtLine[static_cast<std::size_t>(line - 1)]; });
    for (line = 1; line <= lines; ++line) box(line);
    box.finish();
    out.boxRow = test::windowText(console, 28, 10, 23);
    return out;
}

TEST(ReadingLineBox, TheTerminalSeesTheFirstLineThenAtMostOneEveryInterval) {
    const struct {
        const char* what;
        std::vector<std::int64_t> clock;  // the time when each line is reported
        std::vector<int> shown;
    } cases[] = {
        {"a fast list shows its first line only", std::vector<std::int64_t>(2048, 5000), {1}},
        {"a line a millisecond", [] {
             std::vector<std::int64_t> t;
             for (int i = 0; i < 350; ++i) t.push_back(1000 + i);
             return t;
         }(), {1, 101, 201, 301}},
        {"a stall shows the next line", {0, 1, 2, 250, 251, 252, 352}, {1, 4, 7}},
        {"a clock at zero still shows the first line", {0, 0, 99, 100}, {1, 4}},
    };
    for (const auto& c : cases) {
        const Shown shown = readLines(static_cast<int>(c.clock.size()), c.clock);
        EXPECT_EQ(shown.lines, c.shown) << c.what;
        // Whatever reached the terminal, the console holds the last count.
        EXPECT_EQ(shown.boxRow, "\xBA Reading line # " + std::to_string(c.clock.size()) +
                                    std::string(5 - std::to_string(c.clock.size()).size(), ' ') + "\xBA")
            << c.what;
    }
}

}  // namespace
}  // namespace bw::ui
