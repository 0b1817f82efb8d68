#pragma once
// What the terminal tests share on a board whose area 12 is "Utilities":
// the area, opening it from the selector, and leaving it saving the list.
#include <gtest/gtest.h>

#include <string>

#include "support/screen_capture.h"
#include "support/terminal_test.h"
#include "support/tmux_session.h"
#include "testbbs/test_bbs.h"

namespace bw::test {

// The browser's questions on leaving a changed list, and on opening one
// whose edits a run that ended early kept.
const std::string kLeaveQuestion = "Save modified FILES.BBS? [Y/n]";
const std::string kRestoreQuestion = "Restore them into the list? [Y/n]";

// Area 12, "Utilities", in C:\FILES\UTIL\.
inline testbbs::AreaSpec utilitiesArea() {
    testbbs::AreaSpec area;
    area.name = "Utilities";
    area.number = 12;
    area.downloadPath = "C:\\FILES\\UTIL\\";
    return area;
}

// A terminal test on a board of Utilities alone, with the settings' defaults.
class UtilitiesTerminalTest : public TerminalTest {
protected:
    void SetUp() override { boardReady(); }

    // As terminalReady(); then writes the settings and SYSFILE.DAT.
    bool boardReady() {
        if (!terminalReady()) return false;
        bbs.writeSettings();
        bbs.writeAreas({area});
        return true;
    }

    const testbbs::AreaSpec area = utilitiesArea();
};

// Opens Utilities from the selector; its first row shows `firstName` (when
// one is given).
inline void openUtilities(TmuxSession& tmux, const std::string& firstName = {}) {
    ASSERT_TRUE(tmux.waitFor("    12 - Utilities")) << tmux.capture();
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitFor("[ 12 - Utilities ]")) << tmux.capture();
    if (!firstName.empty()) {
        ASSERT_TRUE(waitForRow(tmux, 3, firstName)) << tmux.capture();
    }
}

// Once the selector is back, quits the program, which ends with 0.
inline void quitFromSelector(TmuxSession& tmux) {
    ASSERT_TRUE(tmux.waitFor("    12 - Utilities")) << tmux.capture();
    quitProgram(tmux);
}

// Leaves a browser with nothing to save (no question comes), then quits.
inline void leaveAndQuit(TmuxSession& tmux) {
    tmux.sendKeys({"Escape"});
    quitFromSelector(tmux);
}

// Leaves a changed browser without saving (N at the question), then quits.
inline void leaveUnsavedAndQuit(TmuxSession& tmux) {
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitFor(kLeaveQuestion)) << tmux.capture();
    tmux.sendKeys({"n"});
    quitFromSelector(tmux);
}

// Leaves the browser saving the list, then quits the program.
inline void saveLeaveAndQuit(TmuxSession& tmux) {
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitFor(kLeaveQuestion)) << tmux.capture();
    tmux.sendKeys({"Enter"});
    quitFromSelector(tmux);
}

}  // namespace bw::test
