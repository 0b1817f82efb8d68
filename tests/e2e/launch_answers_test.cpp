// V and A as the operator meets them when they open nothing: the real binary
// in tmux (80 x 25), real pictures and archives, the real command
// interpreter. Each says why in the status row, with no box to dismiss, and a
// file they can open still opens.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_binary.h"
#include "support/screen_capture.h"
#include "support/terminal_test.h"
#include "support/tmux_session.h"
#include "testbbs/test_archives.h"
#include "testbbs/test_bbs.h"
#include "utilities_steps.h"

namespace bw::test {
namespace {

// One key on one entry, and what the status row says afterwards.
struct Step {
    std::string key;
    std::string told;
};

class LaunchAnswers : public bw::test::TerminalTest {
protected:
    void SetUp() override {
        if (!terminalReady({"zip", "arj"})) return;
        utilities = utilitiesArea();
        bbs.writeAreas({utilities});
    }

    std::string hostOf(const std::string& name) const { return bbs.host(utilities.downloadPath) + name; }

    // A program that writes its arguments into `log` in the run directory.
    void writeRecorder(const std::string& name, const std::string& log) {
        const std::string path = bbs.runDirectory() + "/" + name;
        testbbs::writeFile(path, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> " + log + "\n");
        ::chmod(path.c_str(), 0755);
    }
    std::string logOf(const std::string& log) const {
        const std::string path = bbs.runDirectory() + "/" + log;
        return std::filesystem::exists(path) ? testbbs::readFile(path) : "";
    }

    // Each step on the next entry of the list, from the first one down.
    void runSteps(TmuxSession& tmux, const std::vector<Step>& steps) {
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const Step& step = steps[i];
            SCOPED_TRACE(step.key + " on entry " + std::to_string(i + 1));
            if (i > 0) tmux.sendKeys({"Down"});
            tmux.sendKeys({step.key});
            if (step.told.empty()) continue;
            ASSERT_TRUE(waitForRow(tmux, 25, step.told)) << tmux.capture();
            const std::string screen = tmux.capture();
            EXPECT_TRUE(contains(screenRow(screen, 25), "F1 = Help")) << screen;
            for (int row = 3; row <= 23; ++row) EXPECT_FALSE(contains(screenRow(screen, row), step.told)) << screen;
        }
    }



    testbbs::AreaSpec utilities;
};

TEST_F(LaunchAnswers, WhatTheyCannotOpenIsToldAndWhatTheyCanOpens) {
    if (!testbbs::writeJpeg(hostOf("CAMERA.JPG"), 64, 48, testbbs::JpegKind::ExifOnly)) GTEST_SKIP() << "no JPEG encoder";
    ASSERT_TRUE(testbbs::writeJpeg(hostOf("PIC.JPG"), 64, 48));
    ASSERT_TRUE(testbbs::packZip(hostOf("TOOL.ZIP"), {{"TOOL.EXE", "MZ"}}));
    bbs.writeAreaFile(utilities, "SUNSET.GIF", std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13) + ";");
    bbs.writeAreaFile(utilities, "README.TXT", "Read me first.\r\n");
    bbs.writeList(utilities, {"SUNSET.GIF    A sunset", "CAMERA.JPG    From a camera", "README.TXT    Read me",
                              "GONE.ZIP      Not here", "PIC.JPG       A picture", "TOOL.ZIP      A tool"});
    bbs.writeSettings({"unZIP unzip", "ZIP zip", "JPG-View ./show-picture", "ArchiveShell ./open-archive"});
    writeRecorder("show-picture", "viewed.txt");
    writeRecorder("open-archive", "opened.txt");

    TmuxSession tmux(command(), bbs.runDirectory());
    openUtilities(tmux, "SUNSET.GIF");
    runSteps(tmux, {
                       {"v", "SUNSET.GIF is not a JPEG picture: no viewer for it"},
                       {"v", "CAMERA.JPG is a JPEG but not a JFIF picture: no viewer for it"},
                       {"a", "README.TXT is not an archive this program knows"},
                       {"v", "GONE.ZIP is off-line: nothing to view"},
                       {"v", ""},
                   });
    // The next key only once the viewer has had the terminal and given it back.
    for (int attempt = 0; attempt < 1200 && logOf("viewed.txt").empty(); ++attempt) usleep(50000);
    ASSERT_TRUE(waitForRow(tmux, 7, "PIC.JPG")) << tmux.capture();
    tmux.sendKeys({"Down", "a"});
    for (int attempt = 0; attempt < 1200 && logOf("opened.txt").empty(); ++attempt) usleep(50000);
    ASSERT_TRUE(waitForRow(tmux, 8, "TOOL.ZIP")) << tmux.capture();
    EXPECT_EQ(logOf("viewed.txt"), hostOf("PIC.JPG") + "\n");
    EXPECT_EQ(logOf("opened.txt"), hostOf("TOOL.ZIP") + "\n");
    // The answers went with the next key each time, and an opened file says nothing.
    EXPECT_FALSE(contains(screenRow(tmux.capture(), 25), "not")) << tmux.capture();
    leaveAndQuit(tmux);
}

TEST_F(LaunchAnswers, AProgramThatCannotBeStartedAndAZipWithoutItsPackerAreTold) {
    if (!testbbs::writeJpeg(hostOf("PIC.JPG"), 64, 48)) GTEST_SKIP() << "no JPEG encoder";
    ASSERT_TRUE(testbbs::packZip(hostOf("TOOL.ZIP"), {{"TOOL.EXE", "MZ"}}));
    ASSERT_TRUE(testbbs::packArj(hostOf("TOOL.ARJ"), {{"TOOL.EXE", "MZ"}}));
    bbs.writeList(utilities, {"PIC.JPG       A picture", "TOOL.ZIP      A tool", "TOOL.ARJ      The same tool"});
    // Only the unpacker of ZIP: the shell is not given ZIP archives.
    bbs.writeSettings({"unZIP unzip", "ARJ arj", "JPG-View bw-no-such-viewer -fullscreen",
                       "ArchiveShell bw-no-such-shell"});

    TmuxSession tmux(command(), bbs.runDirectory());
    openUtilities(tmux, "PIC.JPG");
    runSteps(tmux, {
                       {"v", "JPG-View could not be started: \"bw-no-such-viewer\" was not found"},
                       {"a", "TOOL.ZIP: ArchiveShell gets ZIP archives only when ZIP is set"},
                       {"a", "ArchiveShell could not be started: \"bw-no-such-shell\" was not found"},
                   });
    // The list is whole again over whatever the command interpreter wrote.
    const std::string screen = tmux.capture();
    EXPECT_TRUE(contains(screenRow(screen, 1), "Brindlewicket version")) << screen;
    EXPECT_TRUE(contains(screenRow(screen, 3), "PIC.JPG")) << screen;
    EXPECT_FALSE(contains(screen, ": not found")) << "the interpreter's own words are gone\n" << screen;
    leaveAndQuit(tmux);
}

}  // namespace
}  // namespace bw::test
