// What reaches the terminal per frame, seen in the system calls of the real
// binary in a real terminal: a frame that leaves in many small writes can be
// torn apart on a slow link.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/run_binary.h"
#include "support/screen_capture.h"
#include "support/terminal_test.h"
#include "support/text_lines.h"
#include "support/tmux_session.h"
#include "testbbs/test_bbs.h"

namespace bw::test {
namespace {

bool straceAvailable() { return std::system("strace -V > /dev/null 2>&1") == 0; }

std::vector<std::string> linesOf(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class TerminalWrites : public TerminalTest {};

TEST_F(TerminalWrites, APageDownInTheBrowserIsOneWrite) {
    if (!straceAvailable()) GTEST_SKIP() << "strace is not installed";
    bbs.writeSettings();
    testbbs::AreaSpec area;
    area.name = "Pages";
    area.number = 1;
    area.downloadPath = "C:\\FILES\\PAGES\\";
    bbs.writeAreas({area});
    std::vector<std::string> list;
    for (int i = 1; i <= 60; ++i)
        list.push_back("FILE" + std::to_string(i) + ".ZIP  Description of file number " + std::to_string(i));
    bbs.writeList(area, list);

    const std::string trace = bbs.runDirectory() + "/writes.trace";
    // The sanitizers' leak check cannot run under a tracer.
    TmuxSession tmux("ASAN_OPTIONS=detect_leaks=0 exec strace -e trace=read,write -o " + shellQuote(trace) + " " +
                         shellQuote(BW_BINARY),
                     bbs.runDirectory());
    ASSERT_TRUE(tmux.waitFor("1 - Pages")) << tmux.capture();
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitFor("FILE1.ZIP")) << tmux.capture();
    tmux.sendKeys({"PageDown"});
    ASSERT_TRUE(tmux.waitFor("FILE40.ZIP")) << tmux.capture();
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitFor("1 - Pages")) << tmux.capture();
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitFor("Quit Brindlewicket")) << tmux.capture();
    tmux.sendKeys({"y"});
    EXPECT_EQ(tmux.waitForExit(), 0) << tmux.capture();

    // The key arrives a byte at a time (ESC [ 6 ~); its frame is every write
    // from its last byte to the first byte of the next key.
    const std::vector<std::string> lines = linesOf(trace);
    auto readByte = [&](std::size_t i, const std::string& byte) {
        return contains(lines[i], "read(") && contains(lines[i], ", \"" + byte + "\", 1)") &&
               contains(lines[i], " = 1");
    };
    std::size_t at = 0;
    while (at < lines.size() && !readByte(at, "~")) ++at;
    ASSERT_LT(at, lines.size()) << "the PageDown key was never read";
    int writes = 0;
    std::string seen;
    for (std::size_t i = at + 1; i < lines.size() && !(contains(lines[i], "read(") && contains(lines[i], " = 1")); ++i) {
        if (contains(lines[i], "write(")) {
            ++writes;
            seen += lines[i] + "\n";
        }
    }
    EXPECT_EQ(writes, 1) << seen;
}

}  // namespace
}  // namespace bw::test
