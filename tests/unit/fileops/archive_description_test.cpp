/*
 * These tests check how the description packed inside an archive replaces the one in the file
 * table. Each test packs archives into the area's directory and runs importFileIdDiz on table
 * entry 0, whose description starts as "Old", so getting "Old" back means nothing was imported. A
 * recording runner shows which archiver command was asked for and extracts nothing, while the
 * shell runner lets the real archivers work. Settings decide the route: no archiver configured,
 * archivers configured, or the program's own reader put first. The last test calls
 * readArchiveDescription directly to check its size bounds.
 */
#include "fileops/archive_description.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "fileops/file_id_import.h"
#include "fileops_fixture.h"
#include "support/recording_command_runner.h"
#include "testbbs/test_archives.h"
#include "testbbs/test_bbs.h"

namespace bw::fileops {
namespace {

namespace fs = std::filesystem;
// Separates the lines of a description held in memory, where the file itself has CR LF.
const std::string S(1, static_cast<char>(kLineSeparator));
// The bytes above 0x7F must come through unconverted. The final CR LF must not turn into a
// trailing separator, which is why kExpected ends with the text.
const std::string kDiz = "Super Tool 1.0\r\nDoes things \x81\x94\xE1\r\n";
const std::string kExpected = "Super Tool 1.0" + S + "Does things \x81\x94\xE1";

class ArchiveDescriptionTest : public test::FileOpsTest {
protected:
    // The area has to be written out before any test packs an archive, because areaFile() resolves
    // its directory through bbs.
    ArchiveDescriptionTest() {
        area.name = "Utilities";
        area.number = 1;
        area.downloadPath = "C:\\FILES\\UTIL\\";
        bbs.writeAreas({area});
    }

    std::string areaFile(const std::string& name) const { return bbs.host(area.downloadPath) + name; }

    // Sets entry 0 back to "Old" on every call, so one case's import cannot pass for the next
    // one's.
    std::string import(platform::CommandRunner& runner, const std::string& name) {
        entry(0, name, 100, "Old");
        const Context ctx = context(runner);
        return importFileIdDiz(ctx, table, 0, area.downloadPath);
    }

    // The real archivers through the shell, run where the import runs them.
    std::string importWithShell(const std::string& name) {
        // Stays alive until the return, so the archiver extracts into work(), the directory
        // dizLeft() searches.
        test::CurrentDirectory here(work());
        entry(0, name, 100, "Old");
        platform::ShellCommandRunner runner;
        const Context ctx = makeContext(settings, runner, asked);
        return importFileIdDiz(ctx, table, 0, area.downloadPath);
    }

    // Compares without regard to case, because an extracted file may carry the lower-case name its
    // archive stores.
    bool dizLeft() const {
        for (const auto& e : fs::directory_iterator(work())) {
            if (platform::equalsIgnoreCase(e.path().filename().string(), "FILE_ID.DIZ")) return true;
        }
        return false;
    }

    testbbs::AreaSpec area;
};

// No archivers are configured here, so a recorded command would mean that an empty row was used.
TEST_F(ArchiveDescriptionTest, WithoutAProgramForTheTypeTheProgramReadsTheArchiveItself) {
    ASSERT_TRUE(testbbs::packZip(areaFile("TOOL.ZIP"), {{"TOOL.EXE", "MZ"}, {"FILE_ID.DIZ", kDiz}}));
    ASSERT_TRUE(testbbs::pack7z(areaFile("TOOL.7Z"), {{"TOOL.EXE", "MZ"}, {"file_id.diz", kDiz}}));
    ASSERT_TRUE(testbbs::packCab(areaFile("TOOL.CAB"), {{"TOOL.EXE", "MZ"}, {"FILE_ID.DIZ", kDiz}}));
    ASSERT_TRUE(testbbs::packJlha(areaFile("TOOL.LZH"), {{"TOOL.EXE", "MZ"}, {"FILE_ID.DIZ", kDiz}}));
    ASSERT_TRUE(testbbs::packZip(areaFile("SDI.ZIP"), {{"DESC.SDI", "From DESC.SDI\r\n"}}));
    ASSERT_TRUE(testbbs::packZip(areaFile("DEEP.ZIP"), {{"DOCS/FILE_ID.DIZ", kDiz}}));
    ASSERT_TRUE(testbbs::packArj(areaFile("TOOL.ARJ"), {{"FILE_ID.DIZ", kDiz}}));
    const struct {
        const char* name;
        std::string expected;
    } cases[] = {
        {"TOOL.ZIP", kExpected}, {"TOOL.7Z", kExpected}, {"TOOL.CAB", kExpected}, {"TOOL.LZH", kExpected},
        {"SDI.ZIP", "From DESC.SDI"},
        {"DEEP.ZIP", "Old"},  // a FILE_ID.DIZ in a folder is not the archive's own
        {"TOOL.ARJ", "Old"},  // ARJ is read by arj alone
    };
    // A fresh runner for each archive ties the recorded commands to that case. The messages in
    // asked.said are not cleared, since none may appear in any case.
    for (const auto& c : cases) {
        bw::test::RecordingCommandRunner runner;
        EXPECT_EQ(import(runner, c.name), c.expected) << c.name;
        EXPECT_TRUE(runner.commands.empty()) << c.name;
        EXPECT_TRUE(asked.said.empty()) << c.name << ": nothing to wait for, nothing told";
        EXPECT_FALSE(dizLeft()) << c.name;
    }
}

TEST_F(ArchiveDescriptionTest, WhenTheArchiverLeavesNothingTheProgramReadsTheArchiveItself) {
    // lhasa gives the names of an LZH made on DOS (and of jlha's) in lower
    // case, so "lha x TOOL.LZH FILE_ID.DIZ" extracts nothing from them.
    ASSERT_TRUE(testbbs::toolAvailable("lha"));
    test::configureArchivers(settings);
    testbbs::writeLzhArchive(areaFile("DOS.LZH"), {{"TOOL.EXE", "MZ"}, {"FILE_ID.DIZ", kDiz}}, 'M');
    ASSERT_TRUE(testbbs::packJlha(areaFile("JAVA.LZH"), {{"FILE_ID.DIZ", kDiz}}));
    ASSERT_TRUE(testbbs::packZip(areaFile("SDI.ZIP"), {{"DESC.SDI", "From DESC.SDI\r\n"}}));
    for (const char* name : {"DOS.LZH", "JAVA.LZH"}) {
        EXPECT_EQ(importWithShell(name), kExpected) << name;
        EXPECT_FALSE(dizLeft()) << name;
    }
    // unzip ran and found no FILE_ID.DIZ; the DESC.SDI is the program's find.
    EXPECT_EQ(importWithShell("SDI.ZIP"), "From DESC.SDI");
}

// With internalArchives set, a description found inside ends the search before any command is run.
// BARE.ZIP holds none and ARJ is not read internally, so both fall through to the configured
// program.
TEST_F(ArchiveDescriptionTest, InternalArchivesMakesTheProgramsReaderTheFirstChoice) {
    test::configureArchivers(settings);
    settings.internalArchives = true;
    ASSERT_TRUE(testbbs::packZip(areaFile("TOOL.ZIP"), {{"FILE_ID.DIZ", kDiz}}));
    ASSERT_TRUE(testbbs::packZip(areaFile("BARE.ZIP"), {{"TOOL.EXE", "MZ"}}));
    ASSERT_TRUE(testbbs::packArj(areaFile("TOOL.ARJ"), {{"FILE_ID.DIZ", kDiz}}));
    const struct {
        const char* name;
        std::string expected;
        const char* command;  // what the archiver is asked, "" for nothing run
    } cases[] = {
        {"TOOL.ZIP", kExpected, ""},
        // Nothing found inside: the configured program still has its say.
        {"BARE.ZIP", "Old", "unzip -e "},
        {"TOOL.ARJ", "Old", "arj e "},
    };
    for (const auto& c : cases) {
        bw::test::RecordingCommandRunner runner;
        EXPECT_EQ(import(runner, c.name), c.expected) << c.name;
        // An empty command string stands for "nothing may run"; otherwise exactly one command must
        // have been recorded.
        if (*c.command == '\0') {
            EXPECT_TRUE(runner.commands.empty()) << c.name;
        } else {
            // Has to be an ASSERT, because the next line indexes commands[0].
            ASSERT_EQ(runner.commands.size(), 1u) << c.name;
            // rfind with position 0 can match only at the start, so this is a prefix test that
            // leaves the rest of the command line open.
            EXPECT_EQ(runner.commands[0].rfind(c.command, 0), 0u) << runner.commands[0];
        }
    }
    // And the real arj does the ARJ.
    EXPECT_EQ(importWithShell("TOOL.ARJ"), kExpected);
}

// Both members unpack to about 4 MiB. The first has far more text than a description holds, the
// second is one short line followed by nothing but carriage returns.
TEST_F(ArchiveDescriptionTest, AHugeMemberCostsNoMoreThanADescription) {
    std::string huge;
    while (huge.size() < (4u << 20)) huge += "A line of a very long FILE_ID.DIZ\r\n";
    ASSERT_TRUE(testbbs::packZip(areaFile("BOMB.ZIP"), {{"FILE_ID.DIZ", huge}}));
    ASSERT_TRUE(testbbs::packZip(areaFile("CRS.ZIP"), {{"FILE_ID.DIZ", "Top\r\n" + std::string(4u << 20, '\r')}}));
    const auto bomb = readArchiveDescription(areaFile("BOMB.ZIP"));
    // The result has two levels: the outer one fails with a reason, the inner one is empty when
    // the archive has no description. Both must hold before the double dereference below.
    ASSERT_TRUE(bomb && bomb->has_value()) << bomb.reason();
    // Stopping early must give the same text as parsing the whole member would.
    EXPECT_EQ(**bomb, descriptionFromDiz(huge));
    EXPECT_LE((*bomb)->size(), 1535u);
    // Line ends alone never end: the bound on the member's bytes ends them.
    const auto crs = readArchiveDescription(areaFile("CRS.ZIP"));
    ASSERT_TRUE(crs) << crs.reason();
    // The run of carriage returns adds no empty lines after "Top".
    EXPECT_EQ(*crs, std::optional<std::string>("Top"));
}

}  // namespace
}  // namespace bw::fileops
