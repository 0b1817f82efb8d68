// A listed file that is there but cannot be examined (here a link that leads
// to itself; an input/output error looks the same to the program) is shown
// off-line, and the operator and the nightly run are told why, instead of
// the file silently counting as gone.
#include <gtest/gtest.h>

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

class UnexaminableFiles : public ::testing::Test {
protected:
    void SetUp() override {
        installHelpFile(bbs.runDirectory());
        bbs.writeSettings({"AllFilesList C:\\LISTS\\ALLFILES.TXT", "NewFilesList C:\\LISTS\\NEWFILES.TXT"});
        testbbs::makeDirectories(bbs.host("C:\\LISTS\\"));
        bbs.writeAreas({utilities});
        bbs.writeList(utilities, {"ONE.ZIP       The first", "LOOP.ZIP      Leads to itself"});
        bbs.writeAreaFile(utilities, "ONE.ZIP", "1111");
        std::filesystem::create_symlink("LOOP.ZIP", bbs.host(utilities.downloadPath) + "LOOP.ZIP");
    }

    testbbs::TestBbs bbs;
    testbbs::AreaSpec utilities = utilitiesArea();
};

TEST_F(UnexaminableFiles, TheBrowserSaysSoInItsStatusRow) {
    if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    TmuxSession tmux(programCommand(), bbs.runDirectory());
    openUtilities(tmux, "ONE.ZIP");
    ASSERT_TRUE(waitForRow(tmux, 4, "LOOP.ZIP")) << tmux.capture();
    const std::string screen = tmux.capture();
    EXPECT_TRUE(contains(screenRow(screen, 25),
                         " Some files cannot be examined: Too many levels of symbolic links "))
        << screen;
    tmux.sendKeys({"Down"});
    ASSERT_TRUE(waitUntilGone(tmux, "cannot be examined")) << "told once, until the next key\n" << tmux.capture();
}

TEST_F(UnexaminableFiles, TheNightlyRunSaysSoBeneathTheAreaLine) {
    RunOptions options;
    options.workingDirectory = bbs.runDirectory();
    const auto result = runBinary({"FileList"}, options);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.output.find("2 file(s)\n        (the area's files cannot all be examined: Too many levels of "
                                 "symbolic links; those are listed as off-line)\n"),
              std::string::npos)
        << result.output;
    EXPECT_NE(testbbs::readFile(bbs.host("C:\\LISTS\\ALLFILES.TXT")).find("LOOP.ZIP"), std::string::npos);
}

}  // namespace
}  // namespace bw::test
