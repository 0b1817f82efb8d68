/*
 * Checks how the bytes of a FILE_ID.DIZ become a file's description, from the plain text
 * conversion up to runs of installed archivers. The first tests hand bytes straight to
 * descriptionFromDiz. The FileIdImportTest cases call importFileIdDiz with a recording runner,
 * whose onRun callback plays the archiver by leaving files in work(); the RealArchiverImportTest
 * cases send the command to a shell instead. An import test fills table entry 0 first, then
 * compares the returned text, because the import hands the description back and leaves the table
 * as it was. Settings, table and the operator's log live for a whole test, so loops refill or
 * clear what they reuse.
 */
#include "fileops/file_id_import.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "fileops_fixture.h"
#include "testbbs/test_archives.h"
#include "testbbs/test_bbs.h"
#include "support/recording_command_runner.h"

namespace bw::fileops {
namespace {

namespace fs = std::filesystem;
using test::configureArchivers;

const std::string S(1, static_cast<char>(kLineSeparator));

// A line end closes a line and does not open another. "A\r\n\r\nB\r\n\r\n" is therefore the four
// lines A, empty, B, empty, and joining them takes three separators: A, S, S, B, S. By the same
// rule a lone "\r\n" is one empty line and gives the same empty text as an empty file.
TEST(DescriptionFromDiz, JoinsTheLinesAsADescription) {
    // The literals around 0x1A are split in two because a hex escape takes as many hex digits as
    // follow: "\x1AC" would be read as one escape.
    const struct {
        const char* what;
        std::string bytes;
        std::string expected;
    } cases[] = {
        {"two lines ending with a line end", "First\r\nSecond\r\n", "First" + S + "Second"},
        {"last line without its line end", "First\r\nSecond", "First" + S + "Second"},
        {"bare line feeds", "First\nSecond\n", "First" + S + "Second"},
        {"empty file", "", ""},
        {"one empty line", "\r\n", ""},
        {"empty lines inside and at the end are lines", "A\r\n\r\nB\r\n\r\n", "A" + S + S + "B" + S},
        {"CR anywhere is dropped", "A\rB\r\r\nC", "AB" + S + "C"},
        {"0x1A ends the text", "A\r\nB\x1A" "C\r\nD\r\n", "A" + S + "B"},
        {"0x1A right after a line end", "A\r\n\x1A" "B", "A"},
        {"CP437 bytes are kept", "\xC9\xCD\xBB Util \xB0\xB1\xB2\r\n\x81\x94\xE1\r\n",
         "\xC9\xCD\xBB Util \xB0\xB1\xB2" + S + "\x81\x94\xE1"},
    };
    for (const auto& c : cases) EXPECT_EQ(descriptionFromDiz(c.bytes), c.expected) << c.what;
}

TEST(DescriptionFromDiz, CutsALongTextAtALineEndWithinTheLimit) {
    // 30 lines of 60 characters: 25 lines take 25 * 60 + 24 = 1524 characters,
    // a 26th would take 1585.
    std::string bytes;
    std::string expected;
    // The letter changes from line to line, so a lost or swapped line shows in the comparison, not
    // just in the length.
    for (int i = 0; i < 30; ++i) {
        const std::string line(60, static_cast<char>('A' + i % 26));
        bytes += line + "\r\n";
        // The separator stands between lines, so the first line gets none and 25 lines carry 24 of
        // them.
        if (i < 25) expected += (i > 0 ? S : "") + line;
    }
    EXPECT_EQ(descriptionFromDiz(bytes), expected);
    EXPECT_EQ(expected.size(), 1524u);

    // Exactly 1535 is kept whole.
    const std::string exact = std::string(1000, 'x') + "\r\n" + std::string(534, 'y') + "\r\n";
    // 1000 + 1 separator + 534 = 1535; the closing line end adds nothing to the length.
    EXPECT_EQ(descriptionFromDiz(exact).size(), 1535u);
    // With "z" the text would take 1535 + 1 + 1 = 1537, so the cut falls back to the separator
    // before it and the size stays 1535.
    EXPECT_EQ(descriptionFromDiz(exact + "z\r\n").size(), 1535u);

    // A first line that alone is too long has no line end to cut at.
    const std::string cut = descriptionFromDiz(std::string(4000, 'q') + "\r\nnext\r\n");
    // The cut is then made in mid-line at 1535, and "next" is not appended even though the text
    // ended inside the first line.
    EXPECT_EQ(cut, std::string(1535, 'q'));
}

// Adds one download area to the BBS on disk. Tests put archives there under host paths, while the
// import is given the area's DOS path and has to map it itself.
class FileIdImportTest : public test::FileOpsTest {
protected:
    FileIdImportTest() {
        configureArchivers(settings);
        area.name = "Utilities";
        area.number = 1;
        area.downloadPath = "C:\\FILES\\UTIL\\";
        bbs.writeAreas({area});
    }

    // Nothing is put between directory and name, so this relies on the trailing backslash of
    // downloadPath surviving as a slash in the host path.
    std::string areaFile(const std::string& name) const { return bbs.host(area.downloadPath) + name; }

    // Imports entry 1 (table position 0).
    std::string import(platform::CommandRunner& runner) {
        // The context is built anew for each call, so changes a test makes to settings between two
        // imports take effect.
        const Context ctx = context(runner);
        return importFileIdDiz(ctx, table, 0, area.downloadPath);
    }

    // Compares names without regard to case, since the host can hold FILE_ID.DIZ and file_id.diz
    // side by side. It looks at directory entries and not at what they point to, so a dangling
    // link counts as left over too.
    bool dizLeft() const {
        for (const auto& item : fs::directory_iterator(work())) {
            if (platform::equalsIgnoreCase(item.path().filename().string(), "FILE_ID.DIZ")) return true;
        }
        return false;
    }

    testbbs::AreaSpec area;
};

TEST_F(FileIdImportTest, RunsTheMatchingArchiverAndReadsWhatItLeft) {
    // The archive holds no FILE_ID.DIZ, so the new description can come only from the file that
    // the callback writes.
    ASSERT_TRUE(testbbs::packZip(areaFile("DEMO.ZIP"), {{"README.TXT", "x"}}));
    entry(0, "DEMO.ZIP", 100, "Old text");
    bw::test::RecordingCommandRunner runner;
    std::vector<std::string> toldBeforeRun;
    runner.onRun = [&](const std::string&) {
        // The operator hears of the import before the archiver takes the terminal.
        toldBeforeRun = asked.said;
        testbbs::writeFile(work() + "/FILE_ID.DIZ", "Demo program\r\nVersion 2\r\n");
    };
    EXPECT_EQ(import(runner), "Demo program" + S + "Version 2");
    ASSERT_EQ(runner.commands.size(), 1u);
    EXPECT_EQ(runner.commands[0], "unzip -e '" + areaFile("DEMO.ZIP") + "' FILE_ID.DIZ > /dev/null");
    EXPECT_EQ(runner.unattended, std::vector<bool>{true}) << "the archiver needs no operator";
    EXPECT_EQ(toldBeforeRun, std::vector<std::string>{"reading FILE_ID.DIZ DEMO.ZIP"});
    // Nothing more is said once the archiver has run; a successful import gives the operator this
    // one message.
    EXPECT_EQ(asked.said, toldBeforeRun);
    EXPECT_FALSE(dizLeft());
    EXPECT_EQ(table[0].description, "Old text");  // the caller stores it
}

TEST_F(FileIdImportTest, ChoosesTheRowByTheFirstBytes) {
    ASSERT_TRUE(testbbs::packArj(areaFile("DEMO.ARJ"), {{"README.TXT", "x"}}));
    testbbs::writeLzhArchive(areaFile("DEMO.LZH"), {{"README.TXT", "x"}});
    // The length is passed because the bytes include a zero: without it the string would end after
    // six bytes instead of ten.
    testbbs::writeFile(areaFile("DEMO.RAR"), std::string("Rar!\x1A\x07\x00\xCF\x90\x73", 10));
    // configureArchivers leaves the RAR row unset, so it is filled here with the four bytes that
    // DEMO.RAR begins with.
    settings.archivers[kRowRar] = {"unrar", "RAR", "Rar!"};
    const struct {
        const char* name;
        std::string expected;
    } cases[] = {
        {"DEMO.ARJ", "arj e '" + areaFile("DEMO.ARJ") + "' FILE_ID.DIZ > /dev/null"},
        {"DEMO.LZH", "lha x '" + areaFile("DEMO.LZH") + "' FILE_ID.DIZ > /dev/null"},
        {"DEMO.RAR", "unrar e '" + areaFile("DEMO.RAR") + "' FILE_ID.DIZ > /dev/null"},
        // The table's spelling finds the file on disk in its own case.
        {"demo.arj", "arj e '" + areaFile("DEMO.ARJ") + "' FILE_ID.DIZ > /dev/null"},
    };
    for (const auto& c : cases) {
        entry(0, c.name, 100, "Kept");
        // A new runner for each row keeps the command count at one.
        bw::test::RecordingCommandRunner runner;
        EXPECT_EQ(import(runner), "Kept") << c.name;  // nothing extracted
        ASSERT_EQ(runner.commands.size(), 1u) << c.name;
        EXPECT_EQ(runner.commands[0], c.expected);
    }
}

TEST_F(FileIdImportTest, LeavesFilesAloneThatNoConfiguredRowClaims) {
    testbbs::writeFile(areaFile("README.TXT"), "Plain text, no archive.");
    // Begins with the bytes of the ZIP rows, so it is claimed as a ZIP by its start and fails only
    // when something tries to read it.
    testbbs::writeFile(areaFile("FAKE.ZIP"), "PK\x03\x04 but nothing an archive holds");

    struct Case {
        const char* what;
        const char* name;
        bool unzipRow;
        bool told;
    };
    const Case cases[] = {
        {"text file", "README.TXT", true, false},
        {"file missing from the disk", "GONE.ZIP", true, false},
        // Only the packer is configured: ZIP archives are not extracted by
        // it, and the program's own reader finds this one damaged, and says so.
        {"damaged zip with the packer alone", "FAKE.ZIP", false, true},
    };
    for (const auto& c : cases) {
        // The row is not restored afterwards, so a case without the unzip row has to stay behind
        // those that need it.
        if (!c.unzipRow) settings.archivers[kRowUnzip] = {};
        entry(0, c.name, 100, "Kept");
        // The log is shared by the whole test; without clearing it, an earlier case's message
        // would count for this one.
        asked.said.clear();
        bw::test::RecordingCommandRunner runner;
        EXPECT_EQ(import(runner), "Kept") << c.what;
        EXPECT_TRUE(runner.commands.empty()) << c.what;
        EXPECT_EQ(asked.said.empty(), !c.told) << c.what;
        if (c.told) {
            ASSERT_EQ(asked.said.size(), 1u);
            // rfind from position 0 tests for a prefix. The rest of the sentence is the reader's
            // reason, which is left open here.
            EXPECT_EQ(asked.said[0].rfind("failure: FAKE.ZIP: FILE_ID.DIZ unreadable: ", 0), 0u) << asked.said[0];
            EXPECT_EQ(asked.said[0].back(), '.') << "the sentence ends";
        }
    }
}

TEST_F(FileIdImportTest, NeverReadsAStaleFileIdDiz) {
    ASSERT_TRUE(testbbs::packZip(areaFile("DEMO.ZIP"), {{"README.TXT", "x"}}));
    testbbs::writeFile(areaFile("README.TXT"), "text");
    // One name leads to an archiver run and the other does not; the leftovers must be gone in both
    // cases.
    for (const char* name : {"DEMO.ZIP", "README.TXT"}) {
        testbbs::writeFile(work() + "/FILE_ID.DIZ", "Stale");
        testbbs::writeFile(work() + "/file_id.diz", "Stale too");
        entry(0, name, 100, "Kept");
        bw::test::RecordingCommandRunner runner;
        bool staleGoneBeforeRun = false;
        runner.onRun = [&](const std::string&) { staleGoneBeforeRun = !dizLeft(); };
        EXPECT_EQ(import(runner), "Kept") << name;
        EXPECT_FALSE(dizLeft()) << name;
        // For README.TXT no command runs, the callback is never called and the flag keeps its
        // false, so it is checked only after a run.
        if (!runner.commands.empty()) {
            EXPECT_TRUE(staleGoneBeforeRun);
        }
    }
}

TEST_F(FileIdImportTest, FindsAFileIdDizExtractedInLowerCase) {
    ASSERT_TRUE(testbbs::packZip(areaFile("DEMO.ZIP"), {{"README.TXT", "x"}}));
    entry(0, "DEMO.ZIP", 100, "Old");
    bw::test::RecordingCommandRunner runner;
    runner.onRun = [&](const std::string&) { testbbs::writeFile(work() + "/file_id.diz", "lower\r\n"); };
    EXPECT_EQ(import(runner), "lower");
    EXPECT_FALSE(dizLeft());
}

TEST_F(FileIdImportTest, AFileIdDizThatCannotBeReadGivesTheCurrentDescription) {
    ASSERT_TRUE(testbbs::packZip(areaFile("DEMO.ZIP"), {{"README.TXT", "x"}}));
    entry(0, "DEMO.ZIP", 100, "Old");
    const std::string secret = bbs.root() + "/secret";
    testbbs::writeFile(secret, "root:password\r\n");
    // An archive can carry its FILE_ID.DIZ as a link to anything on the system.
    bw::test::RecordingCommandRunner runner;
    // The link's target exists and is readable, so the old description below shows that the link
    // was not followed.
    runner.onRun = [&](const std::string&) { fs::create_symlink(secret, work() + "/FILE_ID.DIZ"); };
    EXPECT_EQ(import(runner), "Old");
    // symlink_status looks at the link itself, where exists would follow it to its target.
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(work() + "/FILE_ID.DIZ")));
    // Clearing up has to remove the link and leave its target untouched.
    EXPECT_EQ(testbbs::readFile(secret), "root:password\r\n");

    // A dangling link left behind is removed before the archiver could write through it.
    fs::create_symlink(bbs.root() + "/nowhere", work() + "/FILE_ID.DIZ");
    // A second runner is needed because the first one's callback would create its link again.
    bw::test::RecordingCommandRunner second;
    bool linkGone = false;
    second.onRun = [&](const std::string&) {
        linkGone = !fs::is_symlink(fs::symlink_status(work() + "/FILE_ID.DIZ"));
    };
    EXPECT_EQ(import(second), "Old");
    EXPECT_TRUE(linkGone);
    EXPECT_FALSE(fs::exists(bbs.root() + "/nowhere"));
}

// An extracted but empty file counts as a result and replaces "Old"; the current description is
// kept when no file was extracted.
TEST_F(FileIdImportTest, AnEmptyFileIdDizGivesAnEmptyDescription) {
    ASSERT_TRUE(testbbs::packZip(areaFile("DEMO.ZIP"), {{"README.TXT", "x"}}));
    entry(0, "DEMO.ZIP", 100, "Old");
    bw::test::RecordingCommandRunner runner;
    runner.onRun = [&](const std::string&) { testbbs::writeFile(work() + "/FILE_ID.DIZ", ""); };
    EXPECT_EQ(import(runner), "");
}

// The real archivers, run through the shell in the work directory as the program runs them.
class RealArchiverImportTest : public FileIdImportTest {
protected:
    // work() can be used here because the base class, with its BBS directories, is complete before
    // the members are built.
    RealArchiverImportTest() : here(work()) {}

    std::string importWithShell(const std::string& name, const std::string& description = "Old") {
        entry(0, name, 100, description);
        platform::ShellCommandRunner runner;
        // No directory is passed, unlike in the fixture's context(), so the import works where the
        // shell runs the archiver.
        const Context ctx = makeContext(settings, runner, asked);  // the current directory
        return importFileIdDiz(ctx, table, 0, area.downloadPath);
    }

    // Held as a member so that the directory stays in force for the whole test.
    test::CurrentDirectory here;
    const std::string diz = "\xDA\xC4\xC4 Super Tool 1.0 \xC4\xC4\xBF\r\n\xB3 Does things \x81\x94\xE1 \xB3\r\n";
    // The text of diz with its inner line end turned into the separator and its last one dropped;
    // the bytes above 0x7F must come through the archivers unchanged.
    const std::string expected = "\xDA\xC4\xC4 Super Tool 1.0 \xC4\xC4\xBF" + S + "\xB3 Does things \x81\x94\xE1 \xB3";
};

TEST_F(RealArchiverImportTest, ImportsFromZipArjAndLzh) {
    ASSERT_TRUE(testbbs::packZip(areaFile("TOOL.ZIP"), {{"TOOL.EXE", "MZ"}, {"FILE_ID.DIZ", diz}}));
    ASSERT_TRUE(testbbs::packArj(areaFile("TOOL.ARJ"), {{"TOOL.EXE", "MZ"}, {"FILE_ID.DIZ", diz}}));
    testbbs::writeLzhArchive(areaFile("TOOL.LZH"), {{"TOOL.EXE", "MZ"}, {"FILE_ID.DIZ", diz}});
    for (const char* name : {"TOOL.ZIP", "TOOL.ARJ", "TOOL.LZH"}) {
        EXPECT_EQ(importWithShell(name), expected) << name;
        EXPECT_FALSE(dizLeft()) << name;
        EXPECT_FALSE(fs::exists(work() + "/TOOL.EXE")) << name << ": only FILE_ID.DIZ is extracted";
    }
}

// The archiver runs but finds no such member and leaves nothing behind, which must not empty the
// description.
TEST_F(RealArchiverImportTest, AnArchiveWithoutFileIdDizKeepsItsDescription) {
    ASSERT_TRUE(testbbs::packZip(areaFile("BARE.ZIP"), {{"TOOL.EXE", "MZ"}}));
    ASSERT_TRUE(testbbs::packArj(areaFile("BARE.ARJ"), {{"TOOL.EXE", "MZ"}}));
    testbbs::writeLzhArchive(areaFile("BARE.LZH"), {{"TOOL.EXE", "MZ"}});
    for (const char* name : {"BARE.ZIP", "BARE.ARJ", "BARE.LZH"}) {
        EXPECT_EQ(importWithShell(name), "Old") << name;
        EXPECT_FALSE(dizLeft()) << name;
    }
}

TEST_F(RealArchiverImportTest, AnArchiverThatIsNotInstalledLeavesTheArchiveToTheProgramsReader) {
    ASSERT_TRUE(testbbs::packZip(areaFile("TOOL.ZIP"), {{"FILE_ID.DIZ", diz}}));
    // The row still claims the ZIP, but the shell finds no program of this name. The full text
    // must come back all the same, so a failed run is not the end of the import.
    settings.archivers[kRowUnzip].program = "bw-no-unzip";
    EXPECT_EQ(importWithShell("TOOL.ZIP"), expected);
    EXPECT_FALSE(dizLeft());
}

// Questions the archiver would ask meet the end of their input and the
// import returns: an archive that holds FILE_ID.DIZ twice gives its first
// one (unzip declines to replace what it extracted first), an encrypted one
// gives nothing (no password), and neither waits for an operator.
TEST_F(RealArchiverImportTest, AnArchiveThatWouldAskAQuestionReturnsAtOnce) {
    // Two parts are packed because the archive has to hold the same member name twice.
    ASSERT_TRUE(testbbs::packZipParts(areaFile("TWICE.ZIP"),
                                      {{{"FILE_ID.DIZ", "First one\r\n"}}, {{"FILE_ID.DIZ", "Second one\r\n"}}}));
    ASSERT_TRUE(testbbs::packEncryptedZip(areaFile("LOCKED.ZIP"), {{"FILE_ID.DIZ", diz}}, "secret"));
    const struct {
        const char* name;
        std::string expected;
    } cases[] = {{"TWICE.ZIP", "First one"}, {"LOCKED.ZIP", "Old"}};
    for (const auto& c : cases) {
        EXPECT_EQ(importWithShell(c.name), c.expected) << c.name;
        EXPECT_FALSE(dizLeft()) << c.name;
    }
}

TEST_F(RealArchiverImportTest, FileNamesAreOnlyFileNamesToTheShell) {
    // A list cannot hold a blank in a name; ${IFS} puts one in for a shell that expands it.
    for (const char* name :
         {"$(touch${IFS}pwned).zip", "a;touch${IFS}pwned;b.zip", "`touch${IFS}pwned`.zip", "it's.zip"}) {
        ASSERT_TRUE(testbbs::packZip(areaFile(name), {{"FILE_ID.DIZ", diz}})) << name;
        EXPECT_EQ(importWithShell(name), expected) << name;
    }
    // A touch run by the shell would leave its file in the current directory, which is work(); the
    // area's directory is checked as well.
    EXPECT_FALSE(fs::exists(work() + "/pwned"));
    EXPECT_FALSE(fs::exists(bbs.host(area.downloadPath) + "pwned"));
}

}  // namespace
}  // namespace bw::fileops
