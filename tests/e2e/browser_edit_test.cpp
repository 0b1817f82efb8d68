// Editing an area's list as the operator does it: the real binary in tmux
// (80 x 25) on a test BBS, and the files on disk afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_binary.h"
#include "support/screen_capture.h"
#include "support/terminal_test.h"
#include "support/tmux_session.h"
#include "testbbs/test_bbs.h"
#include "utilities_steps.h"

namespace bw::test {
namespace {

using bw::testbbs::localNoon;

std::string fileName(int n) {
    char name[24];
    std::snprintf(name, sizeof name, "F%02d.ZIP", n);
    return name;
}

const std::string kLongDescription = "The first file, with a description long enough to scroll sideways";
const std::string kTyped = " - edited in the browser";

class BrowserEdit : public UtilitiesTerminalTest {
protected:
    void SetUp() override {
        if (!boardReady()) return;
        // F01 .. F25, each a day older than the one before: a sort by date
        // reverses the list.
        std::vector<std::string> lines;
        for (int n = 1; n <= 25; ++n) {
            const std::string description = n == 1 ? kLongDescription : "Description " + std::to_string(n);
            lines.push_back(line(n, description));
            bbs.writeAreaFile(area, fileName(n), std::string(static_cast<std::size_t>(100 + n), 'x'),
                              localNoon(2003, 1, 26 - n));
        }
        bbs.writeList(area, lines);
    }

    // The name takes 7 characters and 7 spaces follow, so the description starts at column 15.
    static std::string line(int n, const std::string& description) { return fileName(n) + "       " + description; }
    std::string hostOf(const std::string& name) const { return bbs.host(area.downloadPath) + name; }
    std::string read(const std::string& name) const { return testbbs::readFile(hostOf(name)); }
    bool onDisk(const std::string& name) const { return std::filesystem::exists(hostOf(name)); }
};

TEST_F(BrowserEdit, TagDeleteSortEditSaveAndLeave) {
    const std::string original = read("FILES.BBS");
    TmuxSession tmux(command(), bbs.runDirectory());
    openUtilities(tmux, "F01.ZIP");

    // Tag F03 and F05, then delete the tagged files with Y.
    tmux.sendKeys({"Down", "Down", "Space", "Down", "Space"});
    ASSERT_TRUE(waitForRow(tmux, 7, "\u221AF05.ZIP")) << tmux.capture();
    EXPECT_TRUE(contains(screenRow(tmux.capture(), 5), "\u221AF03.ZIP"));
    tmux.sendKeys({"M-d"});
    ASSERT_TRUE(tmux.waitFor("\u2551 Delete 2 tagged files (208 bytes)? [y/N] \u2551")) << tmux.capture();
    tmux.sendKeys({"y"});
    ASSERT_TRUE(waitUntilGone(tmux, "F05.ZIP")) << tmux.capture();
    EXPECT_FALSE(contains(tmux.capture(), "F03.ZIP"));
    EXPECT_FALSE(onDisk("F03.ZIP"));
    EXPECT_FALSE(onDisk("F05.ZIP"));
    EXPECT_TRUE(onDisk("F04.ZIP"));

    // Sort by date: the oldest, F25, comes first.
    tmux.sendKeys({"s"});
    ASSERT_TRUE(tmux.waitFor("\u2551 D - Date     ^D \u2500 Date     \u2551")) << tmux.capture();
    tmux.sendKeys({"d"});
    ASSERT_TRUE(waitForRow(tmux, 3, "F25.ZIP          125  1- 1- 3 Description 25")) << tmux.capture();

    // F01 is now the last entry, below the first window: End scrolls to it.
    tmux.sendKeys({"End"});
    ASSERT_TRUE(waitForRow(tmux, 23, "F01.ZIP")) << tmux.capture();
    EXPECT_TRUE(contains(screenRow(tmux.capture(), 3), "F23.ZIP")) << tmux.capture();
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitFor("Editing description for F01.ZIP")) << tmux.capture();
    tmux.sendKeys({"End"});
    tmux.sendLiteral(kTyped);
    // The line is longer than the window: the editor has scrolled sideways.
    ASSERT_TRUE(tmux.waitFor("in the browser")) << tmux.capture();
    EXPECT_FALSE(contains(tmux.capture(), "The first file")) << tmux.capture();
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(waitUntilGone(tmux, "Editing description")) << tmux.capture();
    ASSERT_TRUE(waitForRow(tmux, 23, "F01.ZIP")) << tmux.capture();
    EXPECT_TRUE(contains(screenRow(tmux.capture(), 23), (kLongDescription + kTyped).substr(0, 45) + "\u00BB"))
        << tmux.capture();

    // F2 writes the list; the old one becomes FILES.BAK.
    std::vector<std::string> saved;
    for (int n = 25; n >= 1; --n) {
        if (n == 3 || n == 5) continue;
        saved.push_back(line(n, n == 1 ? kLongDescription + kTyped : "Description " + std::to_string(n)));
    }
    tmux.sendKeys({"F2"});
    // The new list stands before the old one becomes the backup, so for a
    // moment there is a new list and no backup yet.
    bool written = false;
    for (int attempt = 0; attempt < 1200 && !written; ++attempt) {
        written = read("FILES.BBS") == crlf(saved) && onDisk("FILES.BAK") && read("FILES.BAK") == original;
        if (!written) usleep(50000);
    }
    EXPECT_TRUE(written) << read("FILES.BBS");
    EXPECT_EQ(read("FILES.BAK"), original);

    // One more change, then leaving asks; Enter saves.
    tmux.sendKeys({"Home", "r"});
    ASSERT_TRUE(tmux.waitFor("Remove F25.ZIP")) << tmux.capture();
    tmux.sendKeys({"y"});
    ASSERT_TRUE(waitForRow(tmux, 3, "F24.ZIP")) << tmux.capture();
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitFor("\u2551 Save modified FILES.BBS? [Y/n] \u2551")) << tmux.capture();
    const std::string question = tmux.capture();
    EXPECT_TRUE(contains(screenRow(question, 12), "\u2551 Save modified FILES.BBS? [Y/n] \u2551")) << question;
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitFor("    12 - Utilities")) << tmux.capture();
    EXPECT_FALSE(contains(tmux.capture(), "[ 12 - Utilities ]"));

    EXPECT_EQ(read("FILES.BAK"), crlf(saved));
    saved.erase(saved.begin());
    EXPECT_EQ(read("FILES.BBS"), crlf(saved));
    EXPECT_TRUE(onDisk("F25.ZIP")) << "Remove leaves the file on disk";

    quitProgram(tmux);
}

TEST_F(BrowserEdit, LeavingWithoutSavingKeepsTheListAndSaysNothingMore) {
    const std::string original = read("FILES.BBS");
    TmuxSession tmux(command(), bbs.runDirectory());
    ASSERT_TRUE(tmux.waitFor("    12 - Utilities")) << tmux.capture();
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(waitForRow(tmux, 3, "F01.ZIP")) << tmux.capture();

    tmux.sendKeys({"d"});
    ASSERT_TRUE(tmux.waitFor("\u2551 Delete F01.ZIP      ? [y/N] \u2551")) << tmux.capture();
    tmux.sendKeys({"Enter"});  // no
    ASSERT_TRUE(waitUntilGone(tmux, "[y/N]")) << tmux.capture();
    EXPECT_TRUE(onDisk("F01.ZIP"));

    tmux.sendKeys({"?"});
    ASSERT_TRUE(tmux.waitFor("General information for file-area 12.")) << tmux.capture();
    const std::string summary = tmux.capture();
    EXPECT_TRUE(contains(summary, "Total files in this area       : 25")) << summary;
    EXPECT_TRUE(contains(summary, "Total size of the files on-line: 2825")) << summary;
    EXPECT_TRUE(contains(summary, "Press any key to continue...")) << summary;
    tmux.sendKeys({"Space"});
    ASSERT_TRUE(waitUntilGone(tmux, "General information")) << tmux.capture();

    tmux.sendKeys({"s"});
    ASSERT_TRUE(tmux.waitFor("F - Filename")) << tmux.capture();
    tmux.sendKeys({"C-f"});  // descending by name; the bar goes with its file
    ASSERT_TRUE(waitForRow(tmux, 25, "Sorted by name, descending")) << tmux.capture();
    tmux.sendKeys({"Home"});
    ASSERT_TRUE(waitForRow(tmux, 3, "F25.ZIP")) << tmux.capture();
    tmux.sendKeys({"q"});
    ASSERT_TRUE(tmux.waitFor(kLeaveQuestion)) << tmux.capture();
    tmux.sendKeys({"n"});
    ASSERT_TRUE(tmux.waitFor("    12 - Utilities")) << tmux.capture();
    EXPECT_EQ(read("FILES.BBS"), original);
    EXPECT_FALSE(onDisk("FILES.BAK"));

    tmux.sendKeys({"q"});
    ASSERT_TRUE(tmux.waitFor("Quit Brindlewicket [Y/n]")) << tmux.capture();
    tmux.sendKeys({"Enter"});
    EXPECT_EQ(tmux.waitForExit(), 0);
}

}  // namespace
}  // namespace bw::test
