// The FILE_ID.DIZ import as the operator meets it in a real terminal: the
// archiver runs without the terminal, so the screen stays as it is while it
// works and a question it would ask never stops a walk over many archives.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/run_binary.h"
#include "support/screen_capture.h"
#include "support/terminal_test.h"
#include "support/tmux_session.h"
#include "testbbs/test_archives.h"
#include "testbbs/test_bbs.h"
#include "utilities_steps.h"

namespace bw::test {
namespace {

using testbbs::AreaSpec;

class UnattendedImport : public bw::test::TerminalTest {
protected:
    void SetUp() override {
        if (!terminalReady({"zip", "unzip"})) return;
        utilities = utilitiesArea();
        bbs.writeAreas({utilities});
    }

    std::string hostOf(const std::string& name) const { return bbs.host(utilities.downloadPath) + name; }

    AreaSpec utilities;
};

// Alt-I over archives that would each stop the walk at a question on the
// terminal: one holding FILE_ID.DIZ twice (unzip's "replace?") and one
// encrypted (its password prompt). The walk goes on to the end; the first of
// two members is the one taken, and the encrypted archive keeps its text.
TEST_F(UnattendedImport, AWalkOverArchivesThatWouldAskGoesOnToTheEnd) {
    bbs.writeSettings({"unZIP unzip", "ZIP zip"});
    ASSERT_TRUE(testbbs::packZipParts(hostOf("TWICE.ZIP"), {{{"FILE_ID.DIZ", "First one\r\n"}},
                                                            {{"FILE_ID.DIZ", "Second one\r\n"}}}));
    ASSERT_TRUE(testbbs::packEncryptedZip(hostOf("LOCKED.ZIP"), {{"FILE_ID.DIZ", "Hidden\r\n"}}, "secret"));
    ASSERT_TRUE(testbbs::packZipParts(hostOf("AGAIN.ZIP"), {{{"FILE_ID.DIZ", "Again first\r\n"}},
                                                            {{"FILE_ID.DIZ", "Again second\r\n"}}}));
    ASSERT_TRUE(testbbs::packZip(hostOf("PLAIN.ZIP"), {{"FILE_ID.DIZ", "Plain one\r\n"}}));
    bbs.writeList(utilities, {"TWICE.ZIP     Old twice", "LOCKED.ZIP    Old locked", "AGAIN.ZIP     Old again",
                              "PLAIN.ZIP     Old plain"});

    TmuxSession tmux(command(), bbs.runDirectory());
    openUtilities(tmux, "TWICE.ZIP");
    tmux.sendKeys({"M-t", "M-i"});
    ASSERT_TRUE(waitForRow(tmux, 6, "Plain one")) << tmux.capture();
    const std::string screen = tmux.capture();
    EXPECT_TRUE(contains(screenRow(screen, 3), "First one")) << screen;
    EXPECT_TRUE(contains(screenRow(screen, 4), "Old locked")) << screen;
    EXPECT_TRUE(contains(screenRow(screen, 5), "Again first")) << screen;
    EXPECT_FALSE(contains(screen, "replace")) << screen;
    EXPECT_FALSE(contains(screen, "password")) << screen;
    saveLeaveAndQuit(tmux);

    EXPECT_EQ(testbbs::readFile(hostOf("FILES.BBS")),
              crlf({"TWICE.ZIP     First one", "LOCKED.ZIP    Old locked", "AGAIN.ZIP     Again first",
                    "PLAIN.ZIP     Plain one"}));
    EXPECT_FALSE(std::filesystem::exists(bbs.runDirectory() + "/FILE_ID.DIZ"));
}

// O imports the description of each file it adds: the same archives found
// unlisted in the directory are all added, none stops the scan.
TEST_F(UnattendedImport, AddingUnlistedArchivesThatWouldAskGoesOnToTheEnd) {
    bbs.writeSettings({"unZIP unzip", "ZIP zip"});
    ASSERT_TRUE(testbbs::packZipParts(hostOf("twice.zip"), {{{"FILE_ID.DIZ", "First one\r\n"}},
                                                            {{"FILE_ID.DIZ", "Second one\r\n"}}}));
    ASSERT_TRUE(testbbs::packEncryptedZip(hostOf("locked.zip"), {{"FILE_ID.DIZ", "Hidden\r\n"}}, "secret"));
    ASSERT_TRUE(testbbs::packZip(hostOf("plain.zip"), {{"FILE_ID.DIZ", "Plain one\r\n"}}));
    bbs.writeList(utilities, {"OLD.TXT       Listed before"});
    bbs.writeAreaFile(utilities, "OLD.TXT", "old");

    TmuxSession tmux(command(), bbs.runDirectory());
    openUtilities(tmux, "OLD.TXT");
    tmux.sendKeys({"o"});
    ASSERT_TRUE(waitForRow(tmux, 6, "TWICE.ZIP")) << tmux.capture();
    saveLeaveAndQuit(tmux);

    const std::string saved = testbbs::readFile(hostOf("FILES.BBS"));
    EXPECT_NE(saved.find("TWICE.ZIP     First one\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("LOCKED.ZIP    <No description available>\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("PLAIN.ZIP     Plain one\r\n"), std::string::npos) << saved;
}

// The popup stays on the screen while the archiver works: the archiver here
// waits until the test has seen it, then hands over to unzip.
TEST_F(UnattendedImport, ThePopupStaysOnTheScreenWhileTheArchiverRuns) {
    const std::string gate = bbs.runDirectory() + "/go";
    const std::string archiver = bbs.runDirectory() + "/gatedunzip";
    // The archiver runs in a directory of the program's own: the gate is
    // named by its whole path.
    testbbs::writeFile(archiver, "#!/bin/sh\n"
                                 "n=0\n"
                                 "while [ ! -e " + shellQuote(gate) + " ] && [ $n -lt 2400 ]; do sleep 0.05; n=$((n+1)); done\n"
                                 "exec unzip \"$@\"\n");
    ::chmod(archiver.c_str(), 0755);
    bbs.writeSettings({"unZIP ./gatedunzip", "ZIP zip"});
    ASSERT_TRUE(testbbs::packZip(hostOf("TOOL.ZIP"), {{"FILE_ID.DIZ", "Super Tool\r\n"}}));
    bbs.writeList(utilities, {"TOOL.ZIP      Old text"});

    TmuxSession tmux(command(), bbs.runDirectory());
    openUtilities(tmux, "TOOL.ZIP");
    tmux.sendKeys({"i"});
    const bool seen = tmux.waitFor("Reading FILE_ID.DIZ from TOOL.ZIP");
    const std::string screen = tmux.capture();
    testbbs::writeFile(gate, "");
    ASSERT_TRUE(seen) << screen;
    EXPECT_TRUE(contains(screenRow(screen, 2), "[ 12 - Utilities ]")) << "the browser stays behind it\n" << screen;
    ASSERT_TRUE(waitForRow(tmux, 3, "Super Tool")) << tmux.capture();
    saveLeaveAndQuit(tmux);
}

}  // namespace
}  // namespace bw::test
