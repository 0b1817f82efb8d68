// brindlewicket Find as a sysop or a script runs it: the real binary on a
// small BBS whose lists carry CP437 descriptions, its exit code and what
// reaches each stream.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/run_binary.h"
#include "testbbs/test_bbs.h"

namespace {

using bw::testbbs::AreaSpec;
using bw::testbbs::TestBbs;

// Each test builds a small BBS tree on disk, runs the real binary in its run directory and checks
// the exit code and the text. The fixture offers two ways to run: one for comparing the output
// whole, one that adds standard error behind it. The JSON test starts its own shell because it has
// to tell the two streams apart. Runs given neither Group: nor CD also reach the broken area and
// end with 1, which is why most searches here name a group range.
const std::string kBanner = "\nBrindlewicket version 0.25\xC3\x9F\n\n\n";
const std::string kEntering = "Entering command-line processing mode.\n\n";

// 1 Utilities (group 0), 2 CD-ROM (group 2, level 250, above any MaxLevel),
// 3 Broken (group 5): its FILES.BBS is a directory.
class FindRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The three numbers at the end are group, level and flags.
        const AreaSpec utilities{"Utilities", 1, "C:\\FILES\\UTIL\\", "", 0, 0, 0};
        // Byte 82 is é in CP437. The blank behind it ends the hex escape, which would otherwise
        // swallow the C and D as digits. The area is the second record but has number 20, and the
        // hit lines show the number.
        const AreaSpec cdRom{"Caf\x82 CD", 20, "C:\\CD\\", "", 2, 250, 1};
        const AreaSpec broken{"Broken", 3, "C:\\FILES\\BROKEN\\", "", 5, 0, 0};
        bbs.writeAreas({utilities, cdRom, broken});
        const std::time_t day = bw::testbbs::localNoon(1999, 12, 31);
        // The sizes come back in the expected output: 1234 here, 4 for "menu" and 3 for "arj".
        bbs.writeAreaFile(utilities, "FOO.ZIP", std::string(1234, 'x'), day);
        bbs.writeAreaFile(utilities, "CAFE.TXT", "menu", day);
        bbs.writeAreaFile(utilities, "TOOLS.ARJ", "arj", day);
        // The first line starts with a blank, so its "foo" must not count as a hit. Lines starting
        // with " >" continue the description above them, so FOOLS belongs to TOOLS.ARJ.
        bbs.writeList(utilities, {" ---- Utilities: foo and more ----", "FOO.ZIP     A fine \x16\x01\x0Cprogram",
                                  " >with a second line", "CAFE.TXT    Le caf\x82 du coin",
                                  "TOOLS.ARJ   Tools", " >for FOOLS and others"});
        // No such file is written to the disc, so its hit shows Off-Line in place of size and
        // date.
        bbs.writeList(cdRom, {"FOOBAR.ZIP  Not on the disc"});
        // A directory in the list's place fails to read even for root, which removed permissions
        // would not ensure.
        bw::testbbs::makeDirectories(bbs.host(broken.downloadPath) + "FILES.BBS");
        bbs.writeSettings();
    }

    bw::test::RunResult find(const std::vector<std::string>& words) {
        std::vector<std::string> arguments = {"Find"};
        arguments.insert(arguments.end(), words.begin(), words.end());
        bw::test::RunOptions options;
        options.workingDirectory = bbs.runDirectory();
        // Patterns and expected texts are UTF-8 while the lists hold CP437, so the locale is fixed
        // and not taken from the caller.
        options.environment = {"LC_ALL=C.UTF-8"};
        return bw::test::runBinary(arguments, options);
    }

    // Both streams, standard error after standard output.
    bw::test::ChildResult findWithErrors(const std::vector<std::string>& words) {
        std::string command = std::string("exec '") + BW_BINARY + "' Find";
        // The quotes keep the shell from expanding *.zip. A word must not hold a single quote
        // itself.
        for (const std::string& word : words) command += " '" + word + "'";
        // The redirection empties the file at each run, so no messages of an earlier case are
        // carried over.
        command += " 2>'" + bbs.root() + "/stderr.txt'";
        bw::test::ChildOptions options;
        options.workingDirectory = bbs.runDirectory();
        options.environment = {"LC_ALL=C.UTF-8"};
        bw::test::ChildResult run = bw::test::runChild({"/bin/sh", "-c", command}, options);
        run.output += bw::testbbs::readFile(bbs.root() + "/stderr.txt");
        return run;
    }

    TestBbs bbs;
};

TEST_F(FindRun, OneLinePerHitThenTheCount) {
    const bw::test::RunResult run = find({"foo", "Group:0-2"});
    EXPECT_EQ(run.exitCode, 0);
    // The comment line names no file; FOOLS is in a description, the name
    // begins with FOO in the others; the CD-ROM area is searched whatever its level.
    EXPECT_EQ(run.output, kBanner + kEntering +
                              "    1  FOO.ZIP            1234  31-12-99  A fine program\n"
                              "    1  TOOLS.ARJ             3  31-12-99  Tools\n"
                              "   20  FOOBAR.ZIP     Off-Line            Not on the disc\n"
                              "\n3 files found.\n");
}

TEST_F(FindRun, ExitCodesAndWhatEachRunFinds) {
    // Exit codes: 0 for hits, 1 when an area could not be read even though others gave hits, 2 for
    // a usage error, 3 for no hit. Letter case is ignored beyond ASCII too: É (C3 89) finds the é
    // stored as 82.
    const struct {
        std::vector<std::string> words;
        int exitCode;
        std::vector<std::string> shown;  // each in the output
    } cases[] = {
        {{"caf\xC3\xA9", "Group:0-2"}, 0, {"  CAFE.TXT ", "Le caf\xC3\xA9 du coin", "\n1 file found.\n"}},
        {{"CAF\xC3\x89", "Group:0"}, 0, {"  CAFE.TXT ", "\n1 file found.\n"}},
        {{"*.zip", "NoCD", "Group:0-2"}, 0, {"  FOO.ZIP ", "\n1 file found.\n"}},
        {{"second", "Group:0-2"}, 0, {"  FOO.ZIP ", "\n1 file found.\n"}},
        {{"PROGRAM", "Group:0-2"}, 0, {"  FOO.ZIP ", "\n1 file found.\n"}},  // past the AVATAR code
        {{"foo", "CD"}, 0, {"  FOOBAR.ZIP ", "\n1 file found.\n"}},
        {{"nowhere", "Group:0-2"}, 3, {"\n0 files found.\n"}},
        {{"foo"}, 1, {"(FILES.BBS of area 3 Broken cannot be read: ", "\n3 files found.\n"}},
        {{"NoCD", "foo", "Group:0-2"}, 0, {"  FOO.ZIP ", "\n2 files found.\n"}},  // options before the pattern
        {{}, 2, {"Find needs a PATTERN"}},
        {{"NoCD", "Json"}, 2, {"Find needs a PATTERN"}},
        {{"foo", "Archives"}, 2, {"Find does not take the word Archives; Find takes PATTERN, CD, NoCD, Group: and Json"}},
        {{"foo", "bar"}, 2, {"unknown word bar after Find"}},
        {{"foo", "CD", "NoCD"}, 2, {"'CD' and 'NoCD' together"}},
        {{"\xE2\x82\xAC"}, 2, {"The pattern holds the character U+20AC, which code page 437 has not"}},
    };
    for (const auto& c : cases) {
        // All cases share one test, so each failure message carries the words of its run.
        std::string words;
        for (const std::string& w : c.words) words += " " + w;
        const bw::test::ChildResult run = findWithErrors(c.words);
        EXPECT_EQ(run.exitCode, c.exitCode) << words << "\n" << run.output;
        for (const std::string& text : c.shown) {
            EXPECT_NE(run.output.find(text), std::string::npos) << words << ": " << text << "\n" << run.output;
        }
    }
}

TEST_F(FindRun, WithJsonStandardOutputHoldsOneObjectPerHit) {
    const std::string err = bbs.root() + "/stderr.txt";
    bw::test::ChildOptions options;
    options.workingDirectory = bbs.runDirectory();
    options.environment = {"LC_ALL=C.UTF-8"};
    const bw::test::ChildResult run = bw::test::runChild(
        {"/bin/sh", "-c", std::string("exec '") + BW_BINARY + "' Find caf json 2>'" + err + "'"}, options);
    EXPECT_EQ(run.exitCode, 1);  // the broken area
    // The comparison is exact, so a banner or count line on this stream would fail it. The CD-ROM
    // area's own name begins with "Caf" but gives no hit: area names are not searched.
    EXPECT_EQ(run.output,
              "{\"record\":1,\"area\":1,\"areaName\":\"Utilities\",\"name\":\"CAFE.TXT\",\"size\":4,"
              "\"date\":\"1999-12-31\",\"offLine\":false,\"description\":\"Le caf\xC3\xA9 du coin\"}\n");
    const std::string messages = bw::testbbs::readFile(err);
    // Position 0 means standard error opens with the banner, which a plain run prints on standard
    // output.
    EXPECT_EQ(messages.find(kBanner + kEntering), 0u) << messages;
    EXPECT_NE(messages.find("FILES.BBS of area 3 Broken cannot be read"), std::string::npos) << messages;
}

}  // namespace
