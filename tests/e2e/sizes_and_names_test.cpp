// Sizes past 2 GB and host names that DOS would not allow, as the operator
// meets them: the real binary in tmux (80 x 25), the lists on disk after.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "support/run_binary.h"
#include "support/screen_capture.h"
#include "support/terminal_test.h"
#include "support/tmux_session.h"
#include "testbbs/test_bbs.h"
#include "utilities_steps.h"

namespace bw::test {
namespace {

using testbbs::AreaSpec;
using testbbs::localNoon;

// Pits file sizes and names on the host against the manager's fixed screen columns and its plain
// text lists. SetUp builds one area, the tests put files and a FILES.BBS into it, and the running
// manager is then read row by row from the tmux capture. What reached the disk is checked
// afterwards: the list a separate FileList run writes, or the FILES.BBS that F2 saved. SetUp has
// to come first, since hostOf works from the area it stores.
class SizesAndNames : public bw::test::TerminalTest {
protected:
    void SetUp() override {
        if (!terminalReady()) return;
        bbs.writeSettings({"AllFilesList C:\\LISTS\\ALLFILES.TXT", "NewFilesList C:\\LISTS\\NEWFILES.TXT"});
        // Both settings point into C:\LISTS, so the directory must be there before FileList writes
        // ALLFILES.TXT.
        testbbs::makeDirectories(bbs.host("C:\\LISTS\\"));
        utilities = utilitiesArea();
        bbs.writeAreas({utilities});
    }

    // The name is joined on without a separator, so the translated download path must end in one.
    std::string hostOf(const std::string& name) const { return bbs.host(utilities.downloadPath) + name; }

    AreaSpec utilities;
};

TEST_F(SizesAndNames, ThreeGigabytesKeepTheirColumnsOnScreenAndTheirDigitsInTheList) {
    // 3,000,000,000 is past 2,147,483,647, the largest signed 32-bit number; 700,000,000 stays
    // below it.
    testbbs::writeSparseFile(hostOf("DVD.ISO"), 3'000'000'000LL, localNoon(2003, 5, 17));
    testbbs::writeSparseFile(hostOf("CD.ISO"), 700'000'000LL, localNoon(2003, 5, 17));
    testbbs::writeFile(hostOf("SMALL.ZIP"), std::string(1234, 's'), localNoon(2003, 5, 17));
    bbs.writeList(utilities, {"DVD.ISO       A whole DVD", "CD.ISO        A whole CD", "SMALL.ZIP     Small"});

    {
        TmuxSession tmux(command(), bbs.runDirectory());
        openUtilities(tmux, "DVD.ISO");
        const std::string screen = tmux.capture();
        // The date and the description stand where they stand on every row.
        EXPECT_TRUE(contains(screenRow(screen, 3), "\u2551 DVD.ISO        2861M 17- 5- 3 A whole DVD")) << screen;
        // Sizes are cut, not rounded: 700,000,000 / 1024 is 683,593.75 and shows as 683593K.
        // DVD.ISO would be 2929687K, one digit more, and is shown in M instead.
        EXPECT_TRUE(contains(screenRow(screen, 4), "\u2551 CD.ISO       683593K 17- 5- 3 A whole CD")) << screen;
        EXPECT_TRUE(contains(screenRow(screen, 5), "\u2551 SMALL.ZIP       1234 17- 5- 3 Small")) << screen;
        // A size clamped to 32 bits would show up as this number.
        EXPECT_FALSE(contains(screen, "2147483647")) << screen;
    }

    RunOptions options;
    options.workingDirectory = bbs.runDirectory();
    const RunResult run = runBinary({"FileList"}, options);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string list = testbbs::readFile(bbs.host("C:\\LISTS\\ALLFILES.TXT"));
    // Digits win over alignment here: the ten of DVD.ISO push its date one column further right
    // than the nine of CD.ISO.
    EXPECT_TRUE(contains(list, "DVD.ISO     3000000000 17-05-03  A whole DVD\r\n")) << list;
    EXPECT_TRUE(contains(list, "CD.ISO      700000000 17-05-03  A whole CD\r\n")) << list;
    EXPECT_TRUE(contains(list, "3 file(s) found, with a size of 3,700,001,234 bytes.")) << list;
}

TEST_F(SizesAndNames, ANameWithAColonThatOAddsIsAFileAfterTheReload) {
    bbs.writeList(utilities, {"OLD.TXT       Listed before"});
    testbbs::writeFile(hostOf("OLD.TXT"), "old", localNoon(1999, 12, 31));
    testbbs::writeFile(hostOf("12:30.LOG"), "log of half past twelve", localNoon(2003, 5, 17));
    testbbs::writeFile(hostOf("two words.txt"), "a blank in its name", localNoon(2003, 5, 17));

    TmuxSession tmux(command(), bbs.runDirectory());
    openUtilities(tmux, "OLD.TXT");
    tmux.sendKeys({"o"});
    // The name with a blank cannot stand in the list: it is left out, and said so.
    ASSERT_TRUE(tmux.waitFor("1 file was left out")) << tmux.capture();
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(waitForRow(tmux, 4, "12:30.LOG")) << tmux.capture();
    // Saved, left and opened again, the area shows what was read back from FILES.BBS, no longer
    // what O put in memory.
    tmux.sendKeys({"F2"});
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitFor("    12 - Utilities")) << tmux.capture();
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitFor("[ 12 - Utilities ]")) << tmux.capture();
    ASSERT_TRUE(waitForRow(tmux, 4, "12:30.LOG")) << tmux.capture();
    const std::string screen = tmux.capture();
    EXPECT_TRUE(contains(screenRow(screen, 4), "12:30.LOG         23 17- 5- 3")) << screen;
    EXPECT_FALSE(contains(screen, "two words")) << screen;
    EXPECT_TRUE(contains(testbbs::readFile(hostOf("FILES.BBS")), "12:30.LOG     ")) << "the list holds it";

    // Commands find it too: F re-dates the file on disk.
    tmux.sendKeys({"Down", "f"});
    // No other row shows this date: OLD.TXT is from 1999 and two words.txt is not listed.
    ASSERT_TRUE(waitUntilGone(tmux, "17- 5- 3")) << tmux.capture();
    // Both files began with the same time, so the one F left alone serves as the measure.
    EXPECT_GT(std::filesystem::last_write_time(hostOf("12:30.LOG")).time_since_epoch().count(),
              std::filesystem::last_write_time(hostOf("two words.txt")).time_since_epoch().count());
}

}  // namespace
}  // namespace bw::test
