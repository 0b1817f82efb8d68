// A without ArchiveShell in the real program: the archive's members in the
// program's own window on a real terminal (tmux, 80 x 25), Esc back to the list.
#include <gtest/gtest.h>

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

class ArchiveWindowTerminal : public TerminalTest {};

TEST_F(ArchiveWindowTerminal, ShowsTheMembersAndEscReturns) {
    ASSERT_TRUE(testbbs::toolAvailable("7z"));
    bbs.writeSettings();  // no ArchiveShell, no archiver at all
    const testbbs::AreaSpec area = utilitiesArea();
    bbs.writeAreas({area});
    const std::time_t when = testbbs::localNoon(1997, 11, 9);
    ASSERT_TRUE(testbbs::pack7z(bbs.host(area.downloadPath) + "TOOL.7Z",
                                {{"TOOL.EXE", std::string(4321, 'x'), when}, {"FILE_ID.DIZ", "A tool\r\n", when},
                                 {"README.TXT", "Read me", when}}));
    bbs.writeList(area, {"TOOL.7Z       A tool"});

    TmuxSession tmux(programCommand(), bbs.runDirectory());
    openUtilities(tmux);
    tmux.sendKeys({"a"});
    ASSERT_TRUE(tmux.waitFor("TOOL.7Z: 3 members")) << tmux.capture();
    const std::string screen = tmux.capture();
    EXPECT_TRUE(contains(screen, "TOOL.EXE")) << screen;
    EXPECT_TRUE(contains(screen, "4321   9-11-97 12:00")) << "the date as the browser writes it\n" << screen;
    EXPECT_TRUE(contains(screen, "FILE_ID.DIZ")) << screen;
    EXPECT_TRUE(contains(screen, "Esc returns to the list")) << screen;
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitFor("A tool")) << tmux.capture();
    EXPECT_FALSE(contains(tmux.capture(), "members")) << tmux.capture();
    leaveAndQuit(tmux);  // nothing was changed: no question
}

}  // namespace
}  // namespace bw::test
