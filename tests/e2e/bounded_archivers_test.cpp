// The FILE_ID.DIZ import against archives made to hurt: a zip bomb whose
// FILE_ID.DIZ unpacks to far more than any description, through the real
// unzip, and archives that cannot be read (encrypted, cut short). The real
// binary in tmux (80 x 25); what it leaves on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/run_binary.h"
#include "support/screen_capture.h"
#include "support/tmux_session.h"
#include "testbbs/test_archives.h"
#include "testbbs/test_bbs.h"
#include "utilities_steps.h"

namespace bw::test {
namespace {

namespace fs = std::filesystem;

class BoundedArchivers : public TerminalTest {
protected:
    void SetUp() override {
        if (!terminalReady({"zip", "unzip"})) return;
        bbs.writeSettings({"unZIP unzip", "ZIP zip"});
        utilities = utilitiesArea();
        bbs.writeAreas({utilities});
        fs::create_directories(temporaries());
    }
    std::string hostOf(const std::string& name) const { return bbs.host(utilities.downloadPath) + name; }
    std::string temporaries() const { return bbs.root() + "/tmp"; }
    // The program with a TMPDIR of its own, to see what it leaves there.
    std::string command() const { return "TMPDIR=" + shellQuote(temporaries()) + " exec " + shellQuote(BW_BINARY); }
    std::vector<std::string> namesIn(const std::string& directory) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    testbbs::AreaSpec utilities;
};

// 16 MB of FILE_ID.DIZ in a zip of some kilobytes: unzip extracts into a
// directory of the program's own and is stopped at the bound; the operator
// is told, the description stays, and nothing is left in the run directory
// or the temporary one.
TEST_F(BoundedArchivers, AZipBombThroughTheRealUnzipIsStoppedAndTold) {
    {
        const std::string diz = temporaries() + "/FILE_ID.DIZ";
        std::ofstream out(diz, std::ios::binary);
        const std::string block(1 << 20, 'A');
        for (int i = 0; i < 16; ++i) out << block;
        out.close();
        ASSERT_EQ(std::system(("cd " + shellQuote(temporaries()) + " && zip -q " + shellQuote(hostOf("BOMB.ZIP")) +
                               " FILE_ID.DIZ && rm FILE_ID.DIZ")
                                  .c_str()),
                  0);
    }
    ASSERT_LT(fs::file_size(hostOf("BOMB.ZIP")), 100000u);
    bbs.writeList(utilities, {"BOMB.ZIP      Kept as it was"});
    const std::vector<std::string> runBefore = namesIn(bbs.runDirectory());

    TmuxSession tmux(command(), bbs.runDirectory());
    openUtilities(tmux, "BOMB.ZIP");
    tmux.sendKeys({"i"});
    ASSERT_TRUE(tmux.waitFor("BOMB.ZIP: FILE_ID.DIZ over 4 MB; the archiver was stopped.")) << tmux.capture();
    EXPECT_TRUE(contains(screenRow(tmux.capture(), 3), "Kept as it was")) << tmux.capture();
    leaveAndQuit(tmux);
    EXPECT_EQ(namesIn(bbs.runDirectory()), runBefore);
    EXPECT_EQ(namesIn(temporaries()), std::vector<std::string>{});
    EXPECT_EQ(testbbs::readFile(hostOf("FILES.BBS")), crlf({"BOMB.ZIP      Kept as it was"}));
}

// An archive that cannot be read says why at I, on the status row, and
// keeps its description; a walk over several goes on to the end.
TEST_F(BoundedArchivers, AnArchiveThatCannotBeReadSaysWhy) {
    ASSERT_TRUE(testbbs::packEncryptedZip(hostOf("LOCKED.ZIP"), {{"FILE_ID.DIZ", "Hidden\r\n"}}, "secret"));
    // Letters that do not pack, so that the cut falls inside the member.
    std::string letters;
    for (unsigned n = 1; letters.size() < 3000; n = n * 1103515245u + 12345u) letters += static_cast<char>('a' + (n >> 16) % 26);
    ASSERT_TRUE(testbbs::packZip(hostOf("WHOLE.ZIP"), {{"FILE_ID.DIZ", letters + "\r\n"}}));
    {
        const std::string whole = testbbs::readFile(hostOf("WHOLE.ZIP"));
        testbbs::writeFile(hostOf("CUT.ZIP"), whole.substr(0, 1000));
        fs::remove(hostOf("WHOLE.ZIP"));
    }
    bbs.writeList(utilities, {"LOCKED.ZIP    Old locked", "CUT.ZIP       Old cut"});
    const struct {
        int row;
        const char* name;
        std::string told;
    } cases[] = {
        {3, "LOCKED.ZIP", "LOCKED.ZIP: FILE_ID.DIZ unreadable: "},
        {4, "CUT.ZIP", "CUT.ZIP: FILE_ID.DIZ unreadable: "},
    };
    TmuxSession tmux(command(), bbs.runDirectory());
    openUtilities(tmux, "LOCKED.ZIP");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tmux.sendKeys({"i"});
        ASSERT_TRUE(tmux.waitFor(c.told)) << tmux.capture();
        EXPECT_TRUE(contains(screenRow(tmux.capture(), c.row), std::string("Old ") + (c.row == 3 ? "locked" : "cut")))
            << tmux.capture();
        tmux.sendKeys({"Down"});
    }
    const std::string screen = tmux.capture();
    EXPECT_FALSE(contains(screen, "2048")) << screen;
    leaveAndQuit(tmux);
}

}  // namespace
}  // namespace bw::test
