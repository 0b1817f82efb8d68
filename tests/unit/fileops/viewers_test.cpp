/*
 * Checks when the archive shell and the picture viewer start on a listed file, with which command
 * line, and what outcome a refusal gives. Two tests write files into one file area, list a name as
 * row 0 of the table and keep the command lines in a recording runner, so the outcome says why
 * nothing started and `ran` confirms it. The last test uses the real shell and a script that logs
 * its arguments, to try the quoting itself. Settings changed within a test stay changed for its
 * later steps, so the order of those steps matters.
 */
#include "fileops/viewers.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "fileops_fixture.h"
#include "testbbs/test_archives.h"
#include "testbbs/test_bbs.h"
#include "support/recording_command_runner.h"

namespace bw::fileops {
namespace {

namespace fs = std::filesystem;

class ViewersTest : public test::FileOpsTest {
protected:
    ViewersTest() {
        area.downloadPath = "C:\\FILES\\MIXED\\";
        bbs.writeAreas({area});
        // The option shows that the configured text is kept whole and the quoted path is put after
        // it.
        settings.archiveShell = "bw-shell -x";
        settings.jpgView = "bw-view";
    }

    // The host path of a name in the area. The functions under test are given the DOS path, while
    // the files are written, and the expected command lines built, with the host path.
    std::string file(const std::string& name) const { return bbs.host(area.downloadPath) + name; }

    // Runs the shell or the viewer on `name`; `ran` holds what was started.
    Launch shell(const std::string& name) { return launch(name, openArchiveShell); }
    Launch view(const std::string& name) { return launch(name, viewPicture); }

    // Fills row 0 whether or not the file exists, which is how GONE.ZIP gets as far as the
    // missing-file outcome. The runner is new at each call, so `ran` holds the lines of this call
    // alone and is empty after a refusal.
    Launch launch(const std::string& name,
                  Launch (*start)(const Context&, const FileTable&, int, std::string_view)) {
        entry(0, name, 100, "d");
        bw::test::RecordingCommandRunner runner;
        const Context ctx = context(runner);
        const Launch result = start(ctx, table, 0, area.downloadPath);
        ran = runner.commands;
        return result;
    }

    testbbs::AreaSpec area;
    std::vector<std::string> ran;
};

using Outcome = LaunchOutcome;

TEST_F(ViewersTest, TheArchiveShellOpensWhatTheRowsFromZipOnRecognise) {
    ASSERT_TRUE(testbbs::packZip(file("A.ZIP"), {{"X", "x"}}));
    ASSERT_TRUE(testbbs::packArj(file("A.ARJ"), {{"X", "x"}}));
    testbbs::writeLzhArchive(file("A.LZH"), {{"X", "x"}});
    // The signature is enough here, because nothing unpacks this file; the RAR row set below
    // carries the same mark, Rar!.
    testbbs::writeFile(file("A.RAR"), "Rar!\x1A\x07\x00");
    testbbs::writeFile(file("A.TXT"), "text");
    testbbs::writeFile(file("EMPTY.ZIP"), "");
    settings.archivers[kRowRar] = {"unrar", "RAR", "Rar!"};
    test::configureArchivers(settings);
    for (const char* name : {"A.ZIP", "A.ARJ", "A.LZH", "A.RAR"}) {
        EXPECT_EQ(shell(name).outcome, Outcome::Started) << name;
        EXPECT_EQ(ran, std::vector<std::string>{"bw-shell -x '" + file(name) + "'"}) << name;
    }
    // A.TXT and EMPTY.ZIP exist but match no row, so the ending .ZIP alone does not make an
    // archive. GONE.ZIP was never written and gets an outcome of its own.
    const struct {
        const char* name;
        Outcome outcome;
    } refused[] = {{"A.TXT", Outcome::NotArchive}, {"EMPTY.ZIP", Outcome::NotArchive}, {"GONE.ZIP", Outcome::FileMissing}};
    for (const auto& c : refused) {
        EXPECT_EQ(shell(c.name).outcome, c.outcome) << c.name;
        EXPECT_TRUE(ran.empty()) << c.name;
    }

    // The shell is the program that runs; the row only recognises the archive,
    // so its keyword given without a program is enough.
    settings.archivers[kRowZip].program.clear();
    EXPECT_EQ(shell("A.ZIP").outcome, Outcome::Started);
    EXPECT_EQ(ran.size(), 1u);

    // The unZIP row is not consulted: without the packer a ZIP archive is not
    // opened, and the answer names the line it needs. So for an ARJ archive
    // without its row.
    settings.archivers[kRowZip] = {};
    Launch zip = shell("A.ZIP");
    EXPECT_EQ(zip.outcome, Outcome::RowNotConfigured);
    EXPECT_EQ(zip.kind, "ZIP");
    EXPECT_TRUE(ran.empty());
    // The ARJ row is still filled at this point, so losing the ZIP row affects ZIP archives alone.
    EXPECT_EQ(shell("A.ARJ").outcome, Outcome::Started);
    settings.archivers[kRowArj] = {};
    const Launch arj = shell("A.ARJ");
    EXPECT_EQ(arj.outcome, Outcome::RowNotConfigured);
    EXPECT_EQ(arj.kind, "ARJ");
    EXPECT_TRUE(ran.empty());

    // The ARJ row is still empty from the step before, so this also fixes the order of the
    // answers: a missing shell is told ahead of a missing row.
    settings.archiveShell.clear();
    EXPECT_EQ(shell("A.ARJ").outcome, Outcome::NotConfigured);
    EXPECT_TRUE(ran.empty());
}

TEST_F(ViewersTest, ThePictureViewerOpensOnlyJfifPictures) {
    ASSERT_TRUE(testbbs::writeJpeg(file("PIC.JPG"), 64, 48));
    ASSERT_TRUE(testbbs::writeJpeg(file("PROG.JPG"), 64, 48, testbbs::JpegKind::Progressive));
    ASSERT_TRUE(testbbs::writeJpeg(file("CAMERA.JPG"), 64, 48, testbbs::JpegKind::ExifOnly));
    // Long enough that the refusal comes from what the bytes are; SHORT.JPG below tries a file
    // that ends too early.
    testbbs::writeFile(file("A.TXT"), "text that is long enough");
    testbbs::writeFile(file("SHORT.JPG"), "\xFF\xD8\xFF");
    EXPECT_EQ(view("PIC.JPG").outcome, Outcome::Started);
    EXPECT_EQ(ran, std::vector<std::string>{"bw-view '" + file("PIC.JPG") + "'"});
    EXPECT_EQ(view("PROG.JPG").outcome, Outcome::Started);
    const struct {
        const char* name;
        Outcome outcome;
    } refused[] = {
        {"CAMERA.JPG", Outcome::JpegWithoutJfif},
        {"SHORT.JPG", Outcome::JpegWithoutJfif},  // too short for the JFIF header
        {"A.TXT", Outcome::NotJpeg},
        {"GONE.JPG", Outcome::FileMissing},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(view(c.name).outcome, c.outcome) << c.name;
        EXPECT_TRUE(ran.empty()) << c.name;
    }
    // Neither path leaves the file open.
    auto openFiles = [] { return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()); };
    // The descriptor that reads the directory is counted both times and cancels out. The two views
    // between the counts are one refused after a look at its contents and one started.
    const auto before = openFiles();
    view("A.TXT");
    view("PIC.JPG");
    EXPECT_EQ(openFiles(), before);
    settings.jpgView.clear();
    EXPECT_EQ(view("PIC.JPG").outcome, Outcome::NotConfigured);
    EXPECT_TRUE(ran.empty());
}

// The real shell: the program gets the path as one argument, and nothing else runs.
TEST_F(ViewersTest, FileNamesAreOnlyFileNamesToTheShell) {
    // A command hidden in a name would run in the current directory, so its pwned file would
    // appear in work(), where the end of the test looks for it.
    test::CurrentDirectory here(work());
    const std::string script = work() + "/show-args";
    const std::string log = work() + "/args.log";
    // The script appends its argument count and then the arguments, one to a line. A name that
    // arrives whole adds 1 and its path; a name split in two would add 2 and both pieces.
    testbbs::writeFile(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" >> '" + log + "'\n");
    fs::permissions(script, fs::perms::owner_all);
    settings.archiveShell = script;
    settings.jpgView = script;
    test::configureArchivers(settings);

    // A list cannot hold a blank in a name; ${IFS} puts one in for a shell that expands it.
    const std::vector<std::string> names = {"$(touch${IFS}pwned).zip", "a;touch${IFS}pwned;b.zip",
                                            "`touch${IFS}pwned`.jpg", "it's&|>x.jpg"};
    // Both settings name the same script, so one log gathers the four runs in order, and comparing
    // it whole also shows a run that is missing or one too many.
    std::string expected;
    for (const std::string& name : names) {
        const bool zip = name.ends_with(".zip");
        if (zip) {
            ASSERT_TRUE(testbbs::packZip(file(name), {{"X", "x"}})) << name;
        } else {
            ASSERT_TRUE(testbbs::writeJpeg(file(name), 16, 16)) << name;
        }
        entry(0, name, 100, "d");
        platform::ShellCommandRunner runner;
        const Context ctx = makeContext(settings, runner, asked);
        if (zip)
            openArchiveShell(ctx, table, 0, area.downloadPath);
        else
            viewPicture(ctx, table, 0, area.downloadPath);
        expected += "1\n" + file(name) + "\n";
    }
    EXPECT_EQ(testbbs::readFile(log), expected);
    EXPECT_FALSE(fs::exists(work() + "/pwned"));
    EXPECT_FALSE(fs::exists(file("pwned")));
}

}  // namespace
}  // namespace bw::fileops
