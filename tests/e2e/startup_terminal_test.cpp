// Start-up and the end of a run in a real terminal (tmux, 80 x 25): the help
// of the command line, the closing screen it leaves behind, and the refusal
// of an interactive run whose keyboard is not a terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_binary.h"
#include "support/screen_capture.h"
#include "support/terminal_test.h"
#include "support/tmux_session.h"
#include "testbbs/test_bbs.h"

namespace bw::test {
namespace {

const std::string kBoxTop = "\u2554";     // ╔
const std::string kBoxBottom = "\u255A";  // ╚

class StartupTerminal : public bw::test::TerminalTest {
protected:
    void SetUp() override {
        if (!terminalReady()) return;
        bbs.writeSettings();
        bbs.writeAreas({});
    }
    std::string command(const std::string& arguments) const {
        return shellQuote(BW_BINARY) + (arguments.empty() ? "" : " " + arguments);
    }
};

TEST_F(StartupTerminal, HelpShowsItsTopicInTheMainScreenThenTheClosingScreen) {
    TmuxSession tmux(command("hElP"), bbs.runDirectory());
    ASSERT_TRUE(tmux.waitFor("Press any key to continue...")) << tmux.capture();
    const std::vector<std::string> screen = screenLines(tmux.capture());
    ASSERT_GE(screen.size(), 25u);
    EXPECT_EQ(screen[0].rfind("   Brindlewicket version 0.25\u00DF", 0), 0u) << screen[0];
    EXPECT_TRUE(contains(screen[24], "F1 = Help")) << screen[24];
    // The help box in the working window: one column in, one row down.
    EXPECT_EQ(screen[3].rfind("\u2551 " + kBoxTop, 0), 0u) << screen[3];

    // Every page waits for a key; the closing screen that follows does not.
    int code = -1;
    for (int page = 0; page < 30 && code < 0; ++page) {
        tmux.sendKeys({"Space"});
        code = tmux.waitForExit(400);
    }
    // A slow program may still be working through the pages already asked for.
    if (code < 0) code = tmux.waitForExit();
    ASSERT_EQ(code, 0) << tmux.capture();

    // The closing text stays readable, in a box without the main frame, and
    // the shell's next line comes out right below it.
    const std::string finalScreen = tmux.capture();
    EXPECT_FALSE(contains(finalScreen, "Press any key")) << finalScreen;
    EXPECT_FALSE(contains(finalScreen, "F1 = Help")) << finalScreen;
    const std::vector<std::string> rows = screenLines(finalScreen);
    int top = -1, bottom = -1;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        if (rows[static_cast<std::size_t>(i)].rfind("  " + kBoxTop, 0) == 0 && top < 0) top = i;
        if (rows[static_cast<std::size_t>(i)].rfind("  " + kBoxBottom, 0) == 0) bottom = i;
    }
    ASSERT_GE(top, 0) << finalScreen;
    EXPECT_EQ(bottom - top, 18) << finalScreen;
    std::string text;
    for (int i = top + 1; i < bottom; ++i) text += rows[static_cast<std::size_t>(i)];
    EXPECT_TRUE(contains(text, "0.25\u00DF")) << finalScreen;
}

TEST_F(StartupTerminal, HelpWithMoreWordsGetsNoHelpAndNoClosingScreen) {
    TmuxSession tmux(command("Help me"), bbs.runDirectory());
    ASSERT_EQ(tmux.waitForExit(), 2) << tmux.capture();
    const std::string screen = tmux.capture();
    EXPECT_TRUE(contains(screen, "unknown word me after Help; Help takes no other word")) << screen;
    EXPECT_FALSE(contains(screen, kBoxTop)) << screen;
}

TEST_F(StartupTerminal, InteractiveRunRefusesAKeyboardThatIsNoTerminal) {
    TmuxSession tmux(command("< /dev/null"), bbs.runDirectory());
    ASSERT_EQ(tmux.waitForExit(), 1) << tmux.capture();
    const std::string screen = tmux.capture();
    EXPECT_TRUE(contains(screen, "Brindlewicket needs a terminal for the interactive manager.\n"
                                 "Exiting with error-level 1...")) << screen;
}

TEST_F(StartupTerminal, SettingsFailureEndsBeforeTheScreenIsTaken) {
    bbs.writeSettingsRaw("LoraConfig C:\\NOWHERE\\CONFIG.DAT\r\n");
    TmuxSession tmux(command(""), bbs.runDirectory());
    ASSERT_EQ(tmux.waitForExit(), 1) << tmux.capture();
    const std::vector<std::string> screen = screenLines(tmux.capture());
    ASSERT_GE(screen.size(), 6u);
    EXPECT_EQ(screen[0], "");
    EXPECT_EQ(screen[1], "Brindlewicket version 0.25\u00DF");
    EXPECT_EQ(screen[4], "Error reading BRINDLEW.CFG -> Keyword LoraConfig (line 1)");
    // The next line says why; it is wider than the terminal and wraps.
    ASSERT_GE(screen.size(), 8u);
    EXPECT_EQ(screen[5].rfind("C:\\NOWHERE\\CONFIG.DAT: drive C: has no Drive line before line 1", 0), 0u) << screen[5];
    EXPECT_EQ(screen[7], "Exiting with error-level 1...");
}

}  // namespace
}  // namespace bw::test
