#pragma once
// What every test of the real binary in a terminal (tmux, 80 x 25) starts
// from: tmux there (or the test skipped), a test BBS with the help file in
// its run directory, and the command that starts the program.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "support/run_binary.h"
#include "support/tmux_session.h"
#include "testbbs/test_archives.h"
#include "testbbs/test_bbs.h"

namespace bw::test {

// The program's path quoted for the shell of a session: the command that starts it.
inline std::string programCommand() { return shellQuote(BW_BINARY); }

// Esc where the program asks whether to quit (the selector), and Y: the
// program ends with 0.
inline void quitProgram(TmuxSession& tmux) {
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitFor("Quit Brindlewicket [Y/n]")) << tmux.capture();
    tmux.sendKeys({"y"});
    EXPECT_EQ(tmux.waitForExit(), 0);
}

class TerminalTest : public ::testing::Test {
protected:
    void SetUp() override { terminalReady(); }

    // Skips the test without tmux or without one of `tools` (archivers it
    // runs); otherwise installs the help file. Tells whether the test goes on.
    bool terminalReady(std::initializer_list<const char*> tools = {}) {
        skipWithout(tools);
        if (IsSkipped()) return false;
        installHelpFile(bbs.runDirectory());
        return true;
    }

    static std::string command() { return programCommand(); }

    testbbs::TestBbs bbs;

private:
    static void skipWithout(std::initializer_list<const char*> tools) {
        if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
        for (const char* tool : tools)
            if (!testbbs::toolAvailable(tool)) GTEST_SKIP() << tool << " is not installed";
    }
};

}  // namespace bw::test
