// What another program does to a list while the manager saves it: an upload
// processor appends a line in the moment between the save's check of the
// list and its rename (held there by strace, which delays the rename). The
// real binary in tmux (80 x 25).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/run_binary.h"
#include "support/screen_capture.h"
#include "support/tmux_session.h"
#include "testbbs/test_bbs.h"
#include "utilities_steps.h"

namespace bw::test {
namespace {

namespace fs = std::filesystem;

const std::string kStrace = "/usr/bin/strace";

class SaveRaces : public TerminalTest {
protected:
    void SetUp() override {
        if (!terminalReady()) return;
        if (::access(kStrace.c_str(), X_OK) != 0) GTEST_SKIP() << "strace is not installed";
        bbs.writeSettings({});
        utilities = utilitiesArea();
        bbs.writeAreas({utilities});
        bbs.writeList(utilities, {"ONE.ZIP       Old one", "TWO.ZIP       Old two"});
        bbs.writeAreaFile(utilities, "ONE.ZIP", "1");
        bbs.writeAreaFile(utilities, "TWO.ZIP", "22");
        bbs.writeAreaFile(utilities, "NEW.ZIP", "333");
    }
    std::string hostOf(const std::string& name) const { return bbs.host(utilities.downloadPath) + name; }

    // The program with its first rename held back for `delay` microseconds.
    std::string delayedFirstRename(int delay) const {
        // The leak check of a sanitizer build cannot run under a tracer.
        return "ASAN_OPTIONS=detect_leaks=0 " + shellQuote(kStrace) +
               " -qq -o /dev/null -e trace=rename -e inject=rename:delay_enter=" + std::to_string(delay) + ":when=1 " +
               shellQuote(BW_BINARY);
    }

    // Waits until the save has given the old list its second name (the
    // link that becomes the backup): the check is behind it, the rename ahead.
    bool waitForTheBackupLink() const {
        for (int attempt = 0; attempt < 1200; ++attempt) {
            for (const auto& entry : fs::directory_iterator(bbs.host(utilities.downloadPath)))
                if (entry.path().filename().string().rfind(".FILES.BAK", 0) == 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    testbbs::AreaSpec utilities;
};

// The line lands in the file that becomes the backup; the save finds it
// there, takes it into the list, says so and saves again: the list holds the
// edit and the upload, and nothing is left behind.
TEST_F(SaveRaces, ALineAppendedDuringTheSaveIsTakenInBySecondSave) {
    TmuxSession tmux(delayedFirstRename(1500000), bbs.runDirectory());
    openUtilities(tmux, "ONE.ZIP");
    tmux.sendKeys({"r"});
    ASSERT_TRUE(tmux.waitFor("Remove ONE.ZIP")) << tmux.capture();
    tmux.sendKeys({"y"});
    ASSERT_TRUE(waitForRow(tmux, 3, "TWO.ZIP")) << tmux.capture();
    tmux.sendKeys({"F2"});
    ASSERT_TRUE(waitForTheBackupLink()) << tmux.capture();
    {
        std::ofstream list(hostOf("FILES.BBS"), std::ios::binary | std::ios::app);
        list << "NEW.ZIP       Uploaded during the save\r\n";
    }
    ASSERT_TRUE(tmux.waitFor("Another program added lines to FILES.BBS since it was read.")) << tmux.capture();
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitFor("FILES.BBS saved: 2 entries")) << tmux.capture();
    EXPECT_EQ(testbbs::readFile(hostOf("FILES.BBS")),
              "TWO.ZIP       Old two\r\nNEW.ZIP       Uploaded during the save\r\n");
    // The backup is the version the second save replaced: the first save's.
    EXPECT_EQ(testbbs::readFile(hostOf("FILES.BAK")), "TWO.ZIP       Old two\r\n");
    leaveAndQuit(tmux);
    std::vector<std::string> hidden;
    for (const auto& entry : fs::directory_iterator(bbs.host(utilities.downloadPath)))
        if (entry.path().filename().string().front() == '.') hidden.push_back(entry.path().filename().string());
    EXPECT_EQ(hidden, std::vector<std::string>{});
}

}  // namespace
}  // namespace bw::test
