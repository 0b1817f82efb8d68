// Terminals other than a colour xterm: the real binary in tmux (80 x 25)
// with TERM set as the operator's terminal has it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "support/run_binary.h"
#include "support/screen_capture.h"
#include "support/terminal_test.h"
#include "support/tmux_session.h"
#include "testbbs/test_bbs.h"

namespace bw::test {
namespace {

using testbbs::AreaSpec;

const std::string kReverse = "\x1b[7m";
const std::string kBold = "\x1b[1m";

class TerminalKinds : public bw::test::TerminalTest {
protected:
    void SetUp() override {
        if (!terminalReady()) return;
        bbs.writeSettings();
        AreaSpec first{"First area", 1, "C:\\FILES\\ONE\\", "", 0, 0, 0};
        AreaSpec second{"Second area", 2, "C:\\FILES\\TWO\\", "", 0, 0, 0};
        bbs.writeAreas({first, second});
        bbs.writeList(first, {"A.ZIP         Alpha", "B.ZIP         Beta", "C.ZIP         Gamma"});
        for (const char* name : {"A.ZIP", "B.ZIP", "C.ZIP"}) bbs.writeAreaFile(first, name, "data");
    }

    std::string command(const std::string& term) const {
        return "TERM=" + term + " exec " + programCommand();
    }

    // The coloured capture once screen row `row` holds `text`.
    static std::string colouredOnce(TmuxSession& tmux, int row, const std::string& text) {
        EXPECT_TRUE(waitForRow(tmux, row, text)) << tmux.capture();
        return tmux.capture(true);
    }

};

// The attributes tmux holds for a row, up to where `text` starts.
std::string before(const std::string& row, const std::string& text) {
    const std::size_t at = row.find(text);
    return at == std::string::npos ? "<" + text + " not in: " + row + ">" : row.substr(0, at);
}

TEST_F(TerminalKinds, WithoutColoursTheBarTaggedRowsAndPopupsStandOut) {
    for (const std::string term : {"vt100", "xterm-mono"}) {
        SCOPED_TRACE(term);
        TmuxSession tmux(command(term), bbs.runDirectory());
        std::string screen = colouredOnce(tmux, 3, "1 - First area");
        // The bar is reverse; the row under it, the frame and the status row are plain.
        EXPECT_TRUE(contains(before(screenRow(screen, 3), "1 - First area"), kReverse)) << screen;
        EXPECT_FALSE(contains(screenRow(screen, 4), kReverse)) << screenRow(screen, 4);
        EXPECT_FALSE(contains(screenRow(screen, 4), kBold)) << screenRow(screen, 4);
        EXPECT_FALSE(contains(screenRow(screen, 25), kReverse)) << screenRow(screen, 25);

        tmux.sendKeys({"Enter"});
        ASSERT_TRUE(tmux.waitFor("[ 1 - First area ]")) << tmux.capture();
        tmux.sendKeys({"Space"});
        screen = colouredOnce(tmux, 3, "\u221A");
        // The tagged row off the bar is bold, not reverse; the bar has moved on.
        EXPECT_TRUE(contains(before(screenRow(screen, 3), "A.ZIP"), kBold)) << screenRow(screen, 3);
        EXPECT_FALSE(contains(screenRow(screen, 3), kReverse)) << screenRow(screen, 3);
        EXPECT_TRUE(contains(before(screenRow(screen, 4), "B.ZIP"), kReverse)) << screenRow(screen, 4);
        EXPECT_FALSE(contains(screenRow(screen, 5), kReverse)) << screenRow(screen, 5);
        EXPECT_FALSE(contains(screenRow(screen, 5), kBold)) << screenRow(screen, 5);

        tmux.sendKeys({"d"});
        screen = colouredOnce(tmux, 12, "Delete B.ZIP");
        EXPECT_TRUE(contains(before(screenRow(screen, 12), "Delete"), kReverse)) << screenRow(screen, 12);
        tmux.sendKeys({"n", "q"});
        tmux.sendKeys({"q"});
        ASSERT_TRUE(tmux.waitFor("Quit Brindlewicket [Y/n]")) << tmux.capture();
        tmux.sendKeys({"y"});
        EXPECT_EQ(tmux.waitForExit(), 0);
    }
}

TEST_F(TerminalKinds, ATerminalThatCannotAddressTheCursorIsRefusedLikeAnUnknownOne) {
    const struct {
        std::string term;
        std::string message;
    } cases[] = {
        {"dumb", "Brindlewicket could not start the terminal: terminal type \"dumb\" cannot address the cursor."},
        {"bw-no-such-terminal",
         "Brindlewicket could not start the terminal: unknown terminal type \"bw-no-such-terminal\"."},
    };
    for (const auto& c : cases) {
        TmuxSession tmux(command(c.term), bbs.runDirectory());
        EXPECT_EQ(tmux.waitForExit(), 1) << c.term << "\n" << tmux.capture();
        const std::string screen = tmux.capture();
        // The message is longer than a row: the terminal wraps it, and the
        // capture drops the blank at the end of the first row.
        auto withoutBlanks = [](std::string text) {
            std::erase_if(text, [](char ch) { return ch == ' ' || ch == '\n'; });
            return text;
        };
        EXPECT_TRUE(contains(withoutBlanks(screen), withoutBlanks(c.message))) << screen;
        EXPECT_TRUE(contains(screen, "Exiting with error-level 1...")) << screen;
        EXPECT_FALSE(contains(screen, "F1 = Help")) << screen;
    }
}

}  // namespace
}  // namespace bw::test
