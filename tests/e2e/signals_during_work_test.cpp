// A hang-up or a termination while the program works rather than waits for
// a key: during an import whose archiver takes its time, and during a copy
// whose reads strace slows down. Each is acted on at once: the archiver is
// ended, the unfinished copy removed, the visit's edits kept. The real
// binary in tmux (80 x 25).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/state_directory.h"
#include "support/pid_file.h"
#include "support/run_binary.h"
#include "support/screen_capture.h"
#include "support/tmux_session.h"
#include "testbbs/test_bbs.h"
#include "utilities_steps.h"

namespace bw::test {
namespace {

namespace fs = std::filesystem;

const std::string kStrace = "/usr/bin/strace";

class SignalsDuringWork : public TerminalTest {
protected:
    void SetUp() override {
        if (!terminalReady()) return;
        utilities = utilitiesArea();
        games.name = "Games";
        games.number = 14;
        games.downloadPath = "C:\\FILES\\GAMES\\";
        bbs.writeAreas({utilities, games});
        bbs.writeList(games, {});
    }
    std::string hostOf(const std::string& name) const { return bbs.host(utilities.downloadPath) + name; }
    std::string runFile(const std::string& name) const { return bbs.runDirectory() + "/" + name; }
    std::string keptHost() const {
        return bbs.root() + "/state/brindlewicket/" + platform::stateFileNameFor(hostOf("FILES.BBS"), ".kept");
    }
    // The program (under `tracer`), its process id (or the tracer's) in the file "pid".
    static std::string command(const std::string& tracer = {}) { return programCommandLeavingPid(tracer); }
    static pid_t childOf(pid_t parent) {
        std::ifstream in("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children");
        long child = 0;
        in >> child;
        return static_cast<pid_t>(child);
    }
    // An unzip that writes its process id to the file "child", sleeps for a
    // minute and then leaves the file "finished", in the settings; and
    // ONE.ZIP and TWO.ZIP in Utilities for an import to hand it.
    void writeSlowImport() {
        const std::string archiver = runFile("slowunzip");
        testbbs::writeFile(archiver, "#!/bin/sh\necho $$ > " + shellQuote(runFile("child.tmp")) + "; mv " +
                                         shellQuote(runFile("child.tmp")) + " " + shellQuote(runFile("child")) +
                                         "\nsleep 60\ntouch " + shellQuote(runFile("finished")) + "\n");
        fs::permissions(archiver, fs::perms::owner_all);
        bbs.writeSettings({"unZIP ./slowunzip", "ZIP zip"});
        for (const char* name : {"ONE.ZIP", "TWO.ZIP"})
            bbs.writeAreaFile(utilities, name, std::string("PK\x03\x04", 4) + std::string(60, 'z'));
    }
    // Removes ONE.ZIP's entry, an edit to keep; `next` is the entry after it.
    void removeTheFirstEntry(TmuxSession& tmux, const std::string& next) {
        tmux.sendKeys({"r"});
        ASSERT_TRUE(tmux.waitFor("Remove ONE.ZIP")) << tmux.capture();
        tmux.sendKeys({"y"});
        ASSERT_TRUE(waitForRow(tmux, 3, next)) << tmux.capture();
    }

    testbbs::AreaSpec utilities, games;
};

// The archiver would sleep for a minute and then leave a mark; a
// termination while it runs ends it (no mark is ever left) and the run.
TEST_F(SignalsDuringWork, ATerminationDuringAnImportEndsTheArchiverAndKeepsTheEdits) {
    writeSlowImport();
    bbs.writeList(utilities, {"ONE.ZIP       Old one", "TWO.ZIP       Old two"});

    TmuxSession tmux(command(), bbs.runDirectory());
    openUtilities(tmux, "ONE.ZIP");
    removeTheFirstEntry(tmux, "TWO.ZIP");
    tmux.sendKeys({"i"});
    const pid_t child = pidIn(runFile("child"));
    ASSERT_GT(child, 0) << tmux.capture();
    ASSERT_EQ(::kill(pidIn(runFile("pid")), SIGTERM), 0);
    EXPECT_EQ(tmux.waitForExit(), 128 + SIGTERM);
    EXPECT_FALSE(fs::exists(runFile("finished"))) << "the run waited for its archiver";
    EXPECT_TRUE(hasEnded(child)) << "the archiver still runs";
    EXPECT_TRUE(fs::exists(keptHost()));
    EXPECT_EQ(testbbs::readFile(hostOf("FILES.BBS")), crlf({"ONE.ZIP       Old one", "TWO.ZIP       Old two"}));
}

// A copy of 4 MB whose every read strace holds back (10 ms a read): a hang-up in the
// middle leaves no copy, no entry and nothing hidden in the destination.
TEST_F(SignalsDuringWork, AHangUpDuringACopyRemovesTheUnfinishedCopy) {
    if (::access(kStrace.c_str(), X_OK) != 0) GTEST_SKIP() << "strace is not installed";
    bbs.writeSettings({});
    bbs.writeList(utilities, {"ONE.ZIP       Old one", "BIG.ZIP       Big one"});
    bbs.writeAreaFile(utilities, "ONE.ZIP", "1");
    bbs.writeAreaFile(utilities, "BIG.ZIP", std::string(4 << 20, 'b'));
    const std::string slowReads =
        shellQuote(kStrace) + " -qq -o /dev/null -e trace=read -e inject=read:delay_exit=10000 ";

    TmuxSession tmux(command(slowReads), bbs.runDirectory());
    openUtilities(tmux, "ONE.ZIP");
    removeTheFirstEntry(tmux, "BIG.ZIP");
    tmux.sendKeys({"c"});
    ASSERT_TRUE(tmux.waitFor("    14 - Games")) << tmux.capture();
    tmux.sendKeys({"Down", "Enter"});
    ASSERT_TRUE(tmux.waitFor("is being copied.")) << tmux.capture();
    // The program itself, strace's child, gets the hang-up.
    ASSERT_EQ(::kill(childOf(pidIn(runFile("pid"))), SIGHUP), 0);
    EXPECT_EQ(tmux.waitForExit(), 128 + SIGHUP);
    const std::string destination = bbs.host(games.downloadPath);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(destination)) left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"FILES.BBS"});
    EXPECT_EQ(testbbs::readFile(destination + "FILES.BBS"), "");
    EXPECT_TRUE(fs::exists(keptHost()));
}

// Ctrl-C typed while the import's archiver runs: the terminal is raw, so it
// arrives as a key, and is taken at once all the same. With nothing to lose
// the run ends; with an edit the leave question comes, as Ctrl-C's does
// everywhere, and a hang-up then keeps the edits. The archiver is ended and
// its directory gone either way.
TEST_F(SignalsDuringWork, CtrlCTypedDuringAnImportEndsTheArchiverAtOnce) {
    writeSlowImport();
    const std::vector<std::string> original = {"ONE.ZIP       Old one", "TWO.ZIP       Old two"};
    const std::string tmp = bbs.root() + "/tmp";
    fs::create_directories(tmp);
    for (const bool withEdit : {false, true}) {
        SCOPED_TRACE(withEdit ? "an edit to keep" : "nothing to lose");
        bbs.writeList(utilities, original);
        fs::remove(runFile("child"));
        TmuxSession tmux("TMPDIR=" + shellQuote(tmp) + " " + command(), bbs.runDirectory());
        openUtilities(tmux, "ONE.ZIP");
        if (withEdit) removeTheFirstEntry(tmux, "TWO.ZIP");
        tmux.sendKeys({"i"});
        const pid_t child = pidIn(runFile("child"));
        ASSERT_GT(child, 0) << tmux.capture();
        const auto typed = std::chrono::steady_clock::now();
        tmux.sendKeys({"C-c"});
        if (withEdit) {
            ASSERT_TRUE(tmux.waitFor("Save modified FILES.BBS? [Y/n]")) << tmux.capture();
        } else {
            EXPECT_EQ(tmux.waitForExit(), 128 + SIGINT);
        }
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - typed).count(), 1.0);
        // Killed a moment ago, it takes a moment more to be gone.
        for (int attempt = 0; attempt < 200 && !hasEnded(child); ++attempt)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_TRUE(hasEnded(child)) << "the archiver still runs";
        EXPECT_TRUE(fs::is_empty(tmp));
        if (withEdit) {
            ASSERT_EQ(::kill(pidIn(runFile("pid")), SIGHUP), 0);
            EXPECT_EQ(tmux.waitForExit(), 128 + SIGHUP);
            EXPECT_TRUE(fs::exists(keptHost()));
            fs::remove(keptHost());
        }
        EXPECT_FALSE(fs::exists(runFile("finished"))) << "the run waited for its archiver";
        EXPECT_EQ(testbbs::readFile(hostOf("FILES.BBS")), crlf(original));
    }
}

// Keys typed while an archiver works are kept for the screen that reads
// next: R typed during the import asks for the entry under the bar.
TEST_F(SignalsDuringWork, KeysTypedWhileAnArchiverRunsAreKeptForLater) {
    const std::string archiver = runFile("slowunzip");
    testbbs::writeFile(archiver, "#!/bin/sh\ntouch " + shellQuote(runFile("child")) + "\nsleep 2\n");
    fs::permissions(archiver, fs::perms::owner_all);
    bbs.writeSettings({"unZIP ./slowunzip", "ZIP zip"});
    bbs.writeList(utilities, {"ONE.ZIP       Old one"});
    bbs.writeAreaFile(utilities, "ONE.ZIP", std::string("PK\x03\x04", 4) + std::string(60, 'z'));
    TmuxSession tmux(command(), bbs.runDirectory());
    openUtilities(tmux, "ONE.ZIP");
    tmux.sendKeys({"i"});
    for (int attempt = 0; attempt < 1200 && !fs::exists(runFile("child")); ++attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    tmux.sendKeys({"r"});
    ASSERT_TRUE(tmux.waitFor("Remove ONE.ZIP")) << tmux.capture();
    tmux.sendKeys({"n"});
    leaveAndQuit(tmux);
    EXPECT_EQ(tmux.waitForExit(), 0);
}

// Ctrl-C typed during a copy whose reads strace slows down: the copy ends
// within a block, nothing of it is left in the destination, and the run
// ends, as nothing was changed.
TEST_F(SignalsDuringWork, CtrlCTypedDuringACopyRemovesTheUnfinishedCopy) {
    if (::access(kStrace.c_str(), X_OK) != 0) GTEST_SKIP() << "strace is not installed";
    bbs.writeSettings({});
    bbs.writeList(utilities, {"BIG.ZIP       Big one"});
    bbs.writeAreaFile(utilities, "BIG.ZIP", std::string(4 << 20, 'b'));
    const std::string slowReads =
        shellQuote(kStrace) + " -qq -o /dev/null -e trace=read -e inject=read:delay_exit=10000 ";

    TmuxSession tmux(command(slowReads), bbs.runDirectory());
    openUtilities(tmux, "BIG.ZIP");
    tmux.sendKeys({"c"});
    ASSERT_TRUE(tmux.waitFor("    14 - Games")) << tmux.capture();
    tmux.sendKeys({"Down", "Enter"});
    ASSERT_TRUE(tmux.waitFor("is being copied.")) << tmux.capture();
    const auto typed = std::chrono::steady_clock::now();
    tmux.sendKeys({"C-c"});
    EXPECT_EQ(tmux.waitForExit(), 128 + SIGINT);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - typed).count(), 1.0);
    const std::string destination = bbs.host(games.downloadPath);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(destination)) left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"FILES.BBS"});
    EXPECT_EQ(testbbs::readFile(destination + "FILES.BBS"), "");
}

// Ctrl-C typed during the search over every area (strace holds back each
// read, so that it takes its time): the search ends between two areas and
// with it the run, as Ctrl-C in the selector does.
TEST_F(SignalsDuringWork, CtrlCTypedDuringTheSearchOfEveryAreaEndsIt) {
    if (::access(kStrace.c_str(), X_OK) != 0) GTEST_SKIP() << "strace is not installed";
    bbs.writeSettings({});
    std::vector<testbbs::AreaSpec> areas = {utilities};
    for (int k = 1; k <= 300; ++k) {
        testbbs::AreaSpec area;
        area.name = "Area " + std::to_string(k);
        area.number = static_cast<std::int16_t>(100 + k);
        area.downloadPath = "C:\\FILES\\A" + std::to_string(k) + "\\";
        areas.push_back(area);
        bbs.writeList(area, {"X.ZIP         Something"});
    }
    bbs.writeAreas(areas);
    bbs.writeList(utilities, {"ONE.ZIP       Old one"});
    const std::string slowReads =
        shellQuote(kStrace) + " -qq -o /dev/null -e trace=read -e inject=read:delay_exit=20000 ";
    TmuxSession tmux(command(slowReads), bbs.runDirectory());
    ASSERT_TRUE(tmux.waitFor("    12 - Utilities")) << tmux.capture();
    tmux.sendKeys({"/"});
    ASSERT_TRUE(tmux.waitFor("Find in every area:")) << tmux.capture();
    tmux.sendLiteral("nowhere");
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitFor("Searching area ")) << tmux.capture();
    const auto typed = std::chrono::steady_clock::now();
    tmux.sendKeys({"C-c"});
    EXPECT_EQ(tmux.waitForExit(), 128 + SIGINT);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - typed).count(), 1.0);
}

// The manager on lists that are no file or past every bound: an area whose
// list is a FIFO opens at once and says so; a copy into an area whose list
// is a FIFO or a sparse file of 64 GB is told, and leaves no copy behind.
TEST_F(SignalsDuringWork, ListsThatAreNoFileOrEndlessNeitherHangNorCrashTheManager) {
    bbs.writeSettings({});
    bbs.writeList(utilities, {"ONE.ZIP       Old one"});
    bbs.writeAreaFile(utilities, "ONE.ZIP", "1");
    const std::string gamesList = bbs.host(games.downloadPath) + "FILES.BBS";
    const struct {
        const char* what;
        std::function<void()> make;
        std::string told;
    } cases[] = {
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(gamesList.c_str(), 0644), 0); }, "It is a FIFO, not a file"},
        {"sparse 64 GB",
         [&] {
             testbbs::writeFile(gamesList, "");
             fs::resize_file(gamesList, std::uintmax_t{64} << 30);
         },
         "64 MB, more than any list that loads whole"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(gamesList);
        c.make();
        TmuxSession tmux(command(), bbs.runDirectory());
        if (std::string(c.what) == "FIFO") {
            ASSERT_TRUE(tmux.waitFor("    14 - Games")) << tmux.capture();
            tmux.sendKeys({"Down", "Enter"});
            ASSERT_TRUE(tmux.waitFor("FILES.BBS cannot be read: It is a FIFO, not a file.")) << tmux.capture();
            tmux.sendKeys({"Enter"});
            ASSERT_TRUE(tmux.waitFor("[ 14 - Games ]")) << tmux.capture();
            // Back in the selector, on Games; Utilities is the row above.
            tmux.sendKeys({"Escape"});
            ASSERT_TRUE(waitUntilGone(tmux, "[ 14 - Games ]")) << tmux.capture();
            tmux.sendKeys({"Up"});
        }
        openUtilities(tmux, "ONE.ZIP");
        tmux.sendKeys({"c"});
        ASSERT_TRUE(tmux.waitFor("    14 - Games")) << tmux.capture();
        tmux.sendKeys({"Down", "Enter"});
        ASSERT_TRUE(tmux.waitFor(c.told)) << tmux.capture();
        tmux.sendKeys({"Enter"});
        leaveAndQuit(tmux);
        EXPECT_FALSE(fs::exists(bbs.host(games.downloadPath) + "ONE.ZIP"));
    }
}

}  // namespace
}  // namespace bw::test
