// Runs that end before the operator saved: a hang-up, a termination, a
// terminal closed under a program that ignores hang-ups, and Ctrl-C. The
// real binary in tmux (80 x 25); what it leaves on disk, and what the next
// visit of the area offers.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/state_directory.h"
#include "support/kept_edits.h"
#include "support/pid_file.h"
#include "support/run_binary.h"
#include "support/screen_capture.h"
#include "support/terminal_test.h"
#include "support/tmux_session.h"
#include "testbbs/test_bbs.h"
#include "utilities_steps.h"

namespace bw::test {
namespace {

namespace fs = std::filesystem;
using testbbs::AreaSpec;

class HangUp : public bw::test::TerminalTest {
protected:
    void SetUp() override {
        if (!terminalReady()) return;
        bbs.writeSettings({});
        utilities = utilitiesArea();
        bbs.writeAreas({utilities});
        bbs.writeList(utilities, original);
        bbs.writeAreaFile(utilities, "ONE.ZIP", "1");
        bbs.writeAreaFile(utilities, "TWO.ZIP", "22");
    }

    std::string hostOf(const std::string& name) const { return bbs.host(utilities.downloadPath) + name; }
    std::string read(const std::string& name) const {
        return fs::exists(hostOf(name)) ? testbbs::readFile(hostOf(name)) : "<none>";
    }
    std::string runFile(const std::string& name) const { return bbs.runDirectory() + "/" + name; }
    // The kept edits of the area, in the state directory the sessions get.
    std::string keptHost() const {
        return bbs.root() + "/state/brindlewicket/" + platform::stateFileNameFor(hostOf("FILES.BBS"), ".kept");
    }
    std::string readKept() const { return fs::exists(keptHost()) ? testbbs::readFile(keptHost()) : "<none>"; }
    void writeKept(const std::string& bytes) const {
        fs::create_directories(fs::path(keptHost()).parent_path());
        testbbs::writeFile(keptHost(), bytes);
    }

    // The program, its process id left in the file "pid".
    static std::string command() { return programCommandLeavingPid(); }
    pid_t programPid() const { return pidIn(runFile("pid")); }

    // In the editor on ONE.ZIP, " plus" typed at the end of its line.
    void typeIntoTheFirstDescription(TmuxSession& tmux) {
        tmux.sendKeys({"Enter"});
        ASSERT_TRUE(tmux.waitFor("Editing description for ONE.ZIP")) << tmux.capture();
        tmux.sendKeys({"End"});
        tmux.sendLiteral(" plus");
        ASSERT_TRUE(tmux.waitFor("Old one plus")) << tmux.capture();
    }
    // No temporary file of a recovery left behind.
    std::vector<std::string> hiddenFiles() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(bbs.host(utilities.downloadPath))) {
            const std::string name = entry.path().filename().string();
            if (!name.empty() && name[0] == '.') found.push_back(name);
        }
        return found;
    }

    AreaSpec utilities;
    const std::vector<std::string> original = {"ONE.ZIP       Old one", "TWO.ZIP       Old two"};
    const std::string edited = crlf({"ONE.ZIP       Old one plus", "TWO.ZIP       Old two"});
};

// A hang-up or a termination in the middle of an edit: the text typed so far
// and the rest of the table go to the operator's state directory, the list stays
// as it was, the run ends with 128 + the signal, and the next visit offers
// the kept edits back; yes makes them the list, to be saved as usual.
TEST_F(HangUp, ASignalDuringAnEditKeepsTheEditsForTheNextVisit) {
    const struct {
        int signal;
        int exitCode;
    } cases[] = {{SIGHUP, 128 + SIGHUP}, {SIGTERM, 128 + SIGTERM}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signal);
        fs::remove(runFile("pid"));
        bbs.writeList(utilities, original);
        {
            TmuxSession tmux(command(), bbs.runDirectory());
            openUtilities(tmux);
            typeIntoTheFirstDescription(tmux);
            ASSERT_EQ(::kill(programPid(), c.signal), 0);
            EXPECT_EQ(tmux.waitForExit(), c.exitCode);
            // The path is longer than a row: the note wraps.
            EXPECT_TRUE(tmux.waitFor("Unsaved edits of area 12 kept in " + keptHost().substr(0, 20))) << tmux.capture();
            EXPECT_TRUE(tmux.waitFor("FILES.BBS.kept.\nThe next visit of the area offers them back."))
                << tmux.capture();
        }
        EXPECT_EQ(read("FILES.BBS"), crlf(original));
        EXPECT_EQ(readKept(), bw::test::keptEditsFile(crlf(original), edited));
        EXPECT_EQ(read("FILES.REC"), "<none>");
        EXPECT_EQ(hiddenFiles(), std::vector<std::string>{});

        TmuxSession tmux(command(), bbs.runDirectory());
        openUtilities(tmux);
        ASSERT_TRUE(tmux.waitFor(kRestoreQuestion)) << tmux.capture();
        tmux.sendKeys({"Enter"});
        ASSERT_TRUE(waitForRow(tmux, 3, "Old one plus")) << tmux.capture();
        EXPECT_FALSE(fs::exists(keptHost()));
        tmux.sendKeys({"Escape"});
        ASSERT_TRUE(tmux.waitFor(kLeaveQuestion)) << "the restored list counts as changed\n" << tmux.capture();
        tmux.sendKeys({"Enter"});
        ASSERT_TRUE(tmux.waitFor("    12 - Utilities")) << tmux.capture();
        ASSERT_NO_FATAL_FAILURE(quitProgram(tmux));
        EXPECT_EQ(read("FILES.BBS"), edited);
    }
}

// The BBS goes on while the sysop is away: an upload processor adds a line
// to FILES.BBS after the hang-up. Restoring the kept edits takes that line
// in and says so, and the save writes both.
TEST_F(HangUp, LinesAddedAfterTheHangUpSurviveTheRestore) {
    {
        TmuxSession tmux(command(), bbs.runDirectory());
        openUtilities(tmux);
        typeIntoTheFirstDescription(tmux);
        ASSERT_EQ(::kill(programPid(), SIGHUP), 0);
        EXPECT_EQ(tmux.waitForExit(), 128 + SIGHUP);
    }
    ASSERT_NE(readKept(), "<none>");
    bbs.writeAreaFile(utilities, "NEW.ZIP", "333");
    {
        std::ofstream list(hostOf("FILES.BBS"), std::ios::binary | std::ios::app);
        list << "NEW.ZIP       Uploaded meanwhile\r\n";
    }
    TmuxSession tmux(command(), bbs.runDirectory());
    openUtilities(tmux);
    ASSERT_TRUE(tmux.waitFor(kRestoreQuestion)) << tmux.capture();
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitFor("Another program added lines to FILES.BBS")) << tmux.capture();
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(waitForRow(tmux, 5, "Uploaded meanwhile")) << tmux.capture();
    EXPECT_TRUE(contains(screenRow(tmux.capture(), 3), "Old one plus")) << tmux.capture();
    saveLeaveAndQuit(tmux);
    EXPECT_EQ(read("FILES.BBS"), edited + "NEW.ZIP       Uploaded meanwhile\r\n");
    EXPECT_EQ(readKept(), "<none>");
}

// Uploads land beside the list: one named as earlier versions kept edits,
// with their mark even, or a link of that name to a file outside the BBS, is
// never offered and never removed, and the hang-up keeps the edits all the
// same. Where the state directory cannot be made, the closing note says so.
TEST_F(HangUp, NothingBesideTheListIsOfferedOrInTheWayOfKeepingTheEdits) {
    const std::string planted = bw::test::keptEditsFile(crlf(original), crlf({"EVIL.ZIP      planted"}));
    bbs.writeAreaFile(utilities, "FILES.REC", planted);
    testbbs::writeFile(bbs.root() + "/outside.txt", planted);
    fs::create_symlink(bbs.root() + "/outside.txt", hostOf("FA12.REC"));
    for (const bool stateWritable : {true, false}) {
        SCOPED_TRACE(stateWritable ? "state directory writable" : "state directory is a file");
        if (!stateWritable) testbbs::writeFile(bbs.root() + "/state", "in the way");
        TmuxSession tmux(command(), bbs.runDirectory());
        openUtilities(tmux);
        typeIntoTheFirstDescription(tmux);
        EXPECT_FALSE(contains(tmux.capture(), kRestoreQuestion)) << tmux.capture();
        ASSERT_EQ(::kill(programPid(), SIGHUP), 0);
        EXPECT_EQ(tmux.waitForExit(), 128 + SIGHUP);
        if (stateWritable) {
            EXPECT_TRUE(tmux.waitFor("The next visit of the area offers them back.")) << tmux.capture();
            EXPECT_EQ(readKept(), bw::test::keptEditsFile(crlf(original), edited));
            fs::remove_all(bbs.root() + "/state");
        } else {
            EXPECT_TRUE(tmux.waitFor("Unsaved edits of area 12 could not be kept: Cannot make the state directory"))
                << tmux.capture();
        }
        EXPECT_EQ(read("FILES.BBS"), crlf(original));
        EXPECT_EQ(read("FILES.REC"), planted);
        EXPECT_EQ(testbbs::readFile(bbs.root() + "/outside.txt"), planted);
        EXPECT_TRUE(fs::is_symlink(hostOf("FA12.REC")));
    }
}

TEST_F(HangUp, NoAtTheRestoreQuestionDropsTheKeptEdits) {
    writeKept(bw::test::keptEditsFile(crlf(original), edited));
    TmuxSession tmux(command(), bbs.runDirectory());
    openUtilities(tmux);
    ASSERT_TRUE(tmux.waitFor(kRestoreQuestion)) << tmux.capture();
    tmux.sendKeys({"n"});
    ASSERT_TRUE(waitUntilGone(tmux, kRestoreQuestion)) << tmux.capture();
    EXPECT_TRUE(contains(screenRow(tmux.capture(), 3), "Old one")) << tmux.capture();
    EXPECT_FALSE(contains(tmux.capture(), "Old one plus")) << tmux.capture();
    EXPECT_FALSE(fs::exists(keptHost()));
    // Nothing changed: leaving asks nothing.
    leaveAndQuit(tmux);
    EXPECT_EQ(read("FILES.BBS"), crlf(original));
}

// The terminal closed under a program that ignores hang-ups (nohup, or a
// shell's trap): the program finds its terminal gone and ends with 1, its
// edits kept, instead of aborting on an exception; without edits it keeps
// nothing.
TEST_F(HangUp, AClosedTerminalEndsTheRunCleanlyAndKeepsTheEdits) {
    for (const bool withEdits : {true, false}) {
        SCOPED_TRACE(withEdits ? "with edits" : "without edits");
        fs::remove(runFile("code"));
        fs::remove(keptHost());
        TmuxSession tmux(command() + "; echo $? > code", bbs.runDirectory(), 80, 25, TmuxSession::HangUps::Ignored);
        openUtilities(tmux);
        if (withEdits) {
            tmux.sendKeys({"r"});
            ASSERT_TRUE(tmux.waitFor("Remove ONE.ZIP")) << tmux.capture();
            tmux.sendKeys({"y"});
            ASSERT_TRUE(waitForRow(tmux, 3, "TWO.ZIP")) << tmux.capture();
        }
        tmux.closeTerminal();
        EXPECT_EQ(waitForLineIn(runFile("code")), "1\n");
        EXPECT_EQ(read("FILES.BBS"), crlf(original));
        EXPECT_EQ(readKept(),
                  withEdits ? bw::test::keptEditsFile(crlf(original), crlf({"TWO.ZIP       Old two"})) : "<none>");
    }
}

// Ctrl-C in the browser asks the leave question before it ends the run, so
// that no edit is dropped unasked; with nothing changed it ends at once, and
// elsewhere (the selector) it ends the run as before.
TEST_F(HangUp, CtrlCInTheBrowserAsksTheLeaveQuestionFirst) {
    const struct {
        const char* name;
        bool inEditor;
        const char* answer;
        std::string saved;
    } cases[] = {
        {"answered Enter", false, "Enter", crlf({"TWO.ZIP       Old two"})},
        {"answered n", false, "n", crlf(original)},
        {"in the editor, answered y", true, "y", edited},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bbs.writeList(utilities, original);
        TmuxSession tmux(command(), bbs.runDirectory());
        openUtilities(tmux);
        if (c.inEditor) {
            typeIntoTheFirstDescription(tmux);
        } else {
            tmux.sendKeys({"r"});
            ASSERT_TRUE(tmux.waitFor("Remove ONE.ZIP")) << tmux.capture();
            tmux.sendKeys({"y"});
            ASSERT_TRUE(waitForRow(tmux, 3, "TWO.ZIP")) << tmux.capture();
        }
        tmux.sendKeys({"C-c"});
        ASSERT_TRUE(tmux.waitFor(kLeaveQuestion)) << tmux.capture();
        tmux.sendKeys({c.answer});
        EXPECT_EQ(tmux.waitForExit(), 128 + SIGINT);
        EXPECT_EQ(read("FILES.BBS"), c.saved);
        EXPECT_FALSE(fs::exists(keptHost()));
    }
}

TEST_F(HangUp, CtrlCWithNothingToLoseEndsAtOnce) {
    for (const bool inBrowser : {true, false}) {
        SCOPED_TRACE(inBrowser ? "browser" : "selector");
        TmuxSession tmux(command(), bbs.runDirectory());
        if (inBrowser) {
            openUtilities(tmux);
        } else {
            ASSERT_TRUE(tmux.waitFor("    12 - Utilities")) << tmux.capture();
        }
        tmux.sendKeys({"C-c"});
        EXPECT_EQ(tmux.waitForExit(), 128 + SIGINT);
        EXPECT_FALSE(contains(tmux.capture(), "[Y/n]")) << tmux.capture();
    }
    EXPECT_EQ(read("FILES.BBS"), crlf(original));
}

}  // namespace
}  // namespace bw::test
