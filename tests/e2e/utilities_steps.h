#pragma once
// Steps the terminal tests share on a board whose area 12 is "Utilities":
// open it from the selector, and leave it saving the list and quit.
#include <gtest/gtest.h>

#include <string>

#include "support/screen_capture.h"
#include "support/tmux_session.h"

namespace bw::test {

// Opens Utilities from the selector; its first row shows `firstName`.
inline void openUtilities(TmuxSession& tmux, const std::string& firstName) {
    ASSERT_TRUE(tmux.waitFor("    12 - Utilities")) << tmux.capture();
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitFor("[ 12 - Utilities ]")) << tmux.capture();
    ASSERT_TRUE(waitForRow(tmux, 3, firstName)) << tmux.capture();
}

// Leaves the browser saving the list, then quits the program.
inline void saveLeaveAndQuit(TmuxSession& tmux) {
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitFor("Save modified FILES.BBS? [Y/n]")) << tmux.capture();
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitFor("    12 - Utilities")) << tmux.capture();
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitFor("Quit Brindlewicket [Y/n]")) << tmux.capture();
    tmux.sendKeys({"y"});
    EXPECT_EQ(tmux.waitForExit(), 0);
}

}  // namespace bw::test
