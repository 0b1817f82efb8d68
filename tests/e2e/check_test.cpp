// The health report run as a sysop or cron runs it: the real binary on a BBS
// with planted faults, its exit code, what reaches each stream, and a tree
// that is byte for byte the same afterwards.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "support/child_process.h"
#include "support/error_on_terminal.h"
#include "support/faulty_bbs.h"
#include "support/run_binary.h"
#include "testbbs/test_bbs.h"

namespace {

namespace fs = std::filesystem;
using bw::testbbs::TestBbs;

// Builds a BBS tree in each test, runs the binary's Check command on it and compares exit codes,
// output and the tree itself with what is expected. Most runs go through check(); the two tests
// that look at standard error start the binary their own way, one with the stream sent to a file,
// one with it on a terminal. No tree is shared between tests, so they can run in any order.
const std::string kBanner = "\nBrindlewicket version 0.25\xC3\x9F\n\n\n";
// Follows the banner on standard output in a text run; with Json both go to standard error
// instead.
const std::string kEntering = "Entering command-line processing mode.\n\n";

bw::test::RunResult check(const TestBbs& bbs, const std::vector<std::string>& words) {
    std::vector<std::string> arguments = {"Check"};
    arguments.insert(arguments.end(), words.begin(), words.end());
    bw::test::RunOptions options;
    options.workingDirectory = bbs.runDirectory();
    return bw::test::runBinary(arguments, options);
}

// Every path under the root with its kind, size, time and contents.
std::map<std::string, std::string> snapshot(const std::string& root) {
    // Sorted by path, so two snapshots compare equal whatever order the directory walk returns.
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // lstat describes a symbolic link itself, so replacing a file by a link to it would show
        // up.
        struct stat st;
        ::lstat(entry.path().c_str(), &st);
        // The time goes down to nanoseconds, so a file rewritten with the same bytes is still
        // likely to be noticed.
        std::string state = std::to_string(st.st_mode) + " " + std::to_string(st.st_size) + " " +
                            std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
        // Only regular files have contents to read; other entries are compared by mode, size and
        // time.
        if (S_ISREG(st.st_mode)) state += " " + bw::testbbs::readFile(entry.path());
        tree[entry.path()] = state;
    }
    return tree;
}

// The codes told apart are 0 for nothing found, 3 for findings, 2 for a usage error and 1 when
// SYSFILE.DAT is missing. The faulty tree gives 0 when "cd" limits the run to its clean area, so
// the code follows the areas checked, not the whole BBS.
TEST(CheckRun, ExitCodesTellWhetherSomethingWasFound) {
    TestBbs faulty;
    bw::test::writeFaultyBbs(faulty);
    faulty.writeSettings();
    TestBbs clean;
    bw::test::writeCleanBbs(clean);
    clean.writeSettings();
    TestBbs empty;  // settings and CONFIG.DAT, no SYSFILE.DAT
    empty.writeAreas({});
    fs::remove(empty.host("C:\\LORA\\SYSFILE.DAT"));
    empty.writeSettings();
    const struct {
        const char* what;
        // A reference, so the three trees above must outlive this table.
        const TestBbs& bbs;
        std::vector<std::string> words;
        int exitCode;
    } cases[] = {
        {"faults", faulty, {}, 3},
        {"faults as JSON", faulty, {"Json"}, 3},
        {"a clean tree", clean, {"Archives"}, 0},
        {"only the CD-ROM area, which is clean", faulty, {"cd"}, 0},
        {"no SYSFILE.DAT", empty, {}, 1},
        {"CD and NoCD, a usage error as in FileList", faulty, {"CD", "NoCD"}, 2},
    };
    for (const auto& c : cases) EXPECT_EQ(check(c.bbs, c.words).exitCode, c.exitCode) << c.what;
}

TEST(CheckRun, TextGoesToStandardOutputAfterTheBanner) {
    TestBbs bbs;
    bw::test::writeFaultyBbs(bbs);
    bbs.writeSettings();
    const bw::test::RunResult run = check(bbs, {"Group:2"});
    // The whole output is compared, so an extra line or a repeated banner fails too. Group:2
    // selects one of the nine areas, hence "1 of 9".
    EXPECT_EQ(run.output, kBanner + kEntering +
                              "area       area 7 [CD-ROM]: 1 file listed, 1 on disk, 0 findings\n"
                              "total      1 of 9 areas checked: 1 listed, 1 on disk, 0 findings\n");
}

TEST(CheckRun, WithJsonStandardOutputHoldsNothingButTheObjects) {
    TestBbs bbs;
    bw::test::writeFaultyBbs(bbs);
    bbs.writeSettings();
    const std::string err = bbs.root() + "/stderr.txt";
    bw::test::ChildOptions options;
    options.workingDirectory = bbs.runDirectory();
    // The shell sends standard error to its own file, and exec puts the program in the shell's
    // place, so the exit code is the program's own.
    const bw::test::ChildResult run = bw::test::runChild(
        {"/bin/sh", "-c", std::string("exec '") + BW_BINARY + "' Check NoCD Json 2>'" + err + "'"}, options);
    EXPECT_EQ(run.exitCode, 3);
    ASSERT_FALSE(run.output.empty());
    std::size_t lines = 0;
    for (std::size_t start = 0; start < run.output.size();) {
        const std::size_t end = run.output.find('\n', start);
        // Stopping here also keeps the loop finite: npos + 1 wraps to 0 and would start again at
        // the first line.
        ASSERT_NE(end, std::string::npos) << "every object ends its line";
        const std::string line = run.output.substr(start, end - start);
        EXPECT_TRUE(line.front() == '{' && line.back() == '}') << line;
        start = end + 1;
        ++lines;
    }
    EXPECT_EQ(lines, 22u);  // the unit test pins each of them
    // NoCD leaves out the one CD-ROM area, so 8 of the 9 are checked. The leading line feed shows
    // that the total is not the first object.
    EXPECT_NE(run.output.find("\n{\"kind\":\"total\",\"areasChecked\":8,\"areasInFile\":9,"), std::string::npos);
    // No terminal on standard error here, so no progress either.
    EXPECT_EQ(bw::testbbs::readFile(err), kBanner + kEntering);
}

TEST(CheckRun, OnATerminalStandardErrorShowsTheProgressAndClearsIt) {
    TestBbs bbs;
    bw::test::writeFaultyBbs(bbs);
    bbs.writeSettings();
    const auto [run, shown] = bw::test::runWithErrorOnTerminal("Check NoCD", bbs.runDirectory());
    EXPECT_EQ(run.exitCode, 3);
    // The carriage return before each count takes the cursor back to the line's start, so each
    // message overwrites the one before.
    for (int n = 1; n <= 8; ++n) {
        EXPECT_NE(shown.find("\rChecking area " + std::to_string(n) + " of 8 "), std::string::npos) << n << shown;
    }
    const std::string last = "\rChecking area 8 of 8 ";
    // The text after the carriage return is 21 characters long, so the output must end in a
    // return, 21 spaces and a return: 23 characters, which is last.size() + 1.
    EXPECT_EQ(shown.substr(shown.size() - last.size() - 1), "\r" + std::string(last.size() - 1, ' ') + "\r")
        << "the line is blanked at the end: " << shown;
    EXPECT_EQ(run.output.find("Checking"), std::string::npos) << "none of it on standard output";
}

TEST(CheckRun, WritesNothingAnywhere) {
    TestBbs bbs;
    bw::test::writeFaultyBbs(bbs);
    // The settings name both list files, so a run that wrote either inside the tree would change
    // the snapshot.
    bbs.writeSettings({"AllFilesList C:\\LISTS\\ALL.TXT", "NewFilesList C:\\LISTS\\NEW.TXT"});
    const auto before = snapshot(bbs.root());
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{}, {"Archives"}, {"Json", "Archives"}}) {
        // Exit code 3 shows that the run really went through the areas and did not stop early,
        // which would leave the tree unchanged as well.
        EXPECT_EQ(check(bbs, words).exitCode, 3);
    }
    // Added, removed and altered paths all make the maps differ.
    EXPECT_EQ(snapshot(bbs.root()), before);
}

}  // namespace
