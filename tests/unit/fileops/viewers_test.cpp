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
        settings.archiveShell = "bw-shell -x";
        settings.jpgView = "bw-view";
    }

    std::string file(const std::string& name) const { return bbs.host(area.downloadPath) + name; }

    std::vector<std::string> shell(const std::string& name) {
        entry(0, name, 100, "d");
        bw::test::RecordingCommandRunner runner;
        const Context ctx = context(runner);
        openArchiveShell(ctx, table, 0, 1, area.downloadPath);
        return runner.commands;
    }

    std::vector<std::string> view(const std::string& name) {
        entry(0, name, 100, "d");
        bw::test::RecordingCommandRunner runner;
        const Context ctx = context(runner);
        viewPicture(ctx, table, 0, 1, area.downloadPath);
        return runner.commands;
    }

    testbbs::AreaSpec area;
};

TEST_F(ViewersTest, TheArchiveShellOpensWhatTheRowsFromZipOnRecognise) {
    ASSERT_TRUE(testbbs::packZip(file("A.ZIP"), {{"X", "x"}}));
    ASSERT_TRUE(testbbs::packArj(file("A.ARJ"), {{"X", "x"}}));
    testbbs::writeLzhArchive(file("A.LZH"), {{"X", "x"}});
    testbbs::writeFile(file("A.RAR"), "Rar!\x1A\x07\x00");
    testbbs::writeFile(file("A.TXT"), "text");
    settings.archivers[kRowRar] = {"unrar", "RAR", "Rar!"};
    test::configureArchivers(settings);
    for (const char* name : {"A.ZIP", "A.ARJ", "A.LZH", "A.RAR"}) {
        EXPECT_EQ(shell(name), std::vector<std::string>{"bw-shell -x '" + file(name) + "'"}) << name;
    }
    EXPECT_TRUE(shell("A.TXT").empty());
    EXPECT_TRUE(shell("GONE.ZIP").empty());

    // The shell is the program that runs; the row only recognises the archive,
    // so its keyword given without a program is enough.
    settings.archivers[kRowZip].program.clear();
    EXPECT_EQ(shell("A.ZIP").size(), 1u);

    // The unZIP row is not consulted: without the packer a ZIP archive is not opened.
    settings.archivers[kRowZip] = {};
    EXPECT_TRUE(shell("A.ZIP").empty());
    EXPECT_FALSE(shell("A.ARJ").empty());

    settings.archiveShell.clear();
    EXPECT_TRUE(shell("A.ARJ").empty());
}

TEST_F(ViewersTest, ThePictureViewerOpensOnlyJfifPictures) {
    ASSERT_TRUE(testbbs::writeJpeg(file("PIC.JPG"), 64, 48));
    ASSERT_TRUE(testbbs::writeJpeg(file("PROG.JPG"), 64, 48, testbbs::JpegKind::Progressive));
    ASSERT_TRUE(testbbs::writeJpeg(file("CAMERA.JPG"), 64, 48, testbbs::JpegKind::ExifOnly));
    testbbs::writeFile(file("A.TXT"), "text that is long enough");
    EXPECT_EQ(view("PIC.JPG"), std::vector<std::string>{"bw-view '" + file("PIC.JPG") + "'"});
    EXPECT_EQ(view("PROG.JPG").size(), 1u);
    EXPECT_TRUE(view("CAMERA.JPG").empty());
    EXPECT_TRUE(view("A.TXT").empty());
    EXPECT_TRUE(view("GONE.JPG").empty());
    // Neither path leaves the file open.
    auto openFiles = [] { return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()); };
    const auto before = openFiles();
    view("A.TXT");
    view("PIC.JPG");
    EXPECT_EQ(openFiles(), before);
    settings.jpgView.clear();
    EXPECT_TRUE(view("PIC.JPG").empty());
}

// The real shell: the program gets the path as one argument, and nothing else runs.
TEST_F(ViewersTest, FileNamesAreOnlyFileNamesToTheShell) {
    test::CurrentDirectory here(work());
    const std::string script = work() + "/show-args";
    const std::string log = work() + "/args.log";
    testbbs::writeFile(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" >> '" + log + "'\n");
    fs::permissions(script, fs::perms::owner_all);
    settings.archiveShell = script;
    settings.jpgView = script;
    test::configureArchivers(settings);

    // A list cannot hold a blank in a name; ${IFS} puts one in for a shell that expands it.
    const std::vector<std::string> names = {"$(touch${IFS}pwned).zip", "a;touch${IFS}pwned;b.zip",
                                            "`touch${IFS}pwned`.jpg", "it's&|>x.jpg"};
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
            openArchiveShell(ctx, table, 0, 1, area.downloadPath);
        else
            viewPicture(ctx, table, 0, 1, area.downloadPath);
        expected += "1\n" + file(name) + "\n";
    }
    EXPECT_EQ(testbbs::readFile(log), expected);
    EXPECT_FALSE(fs::exists(work() + "/pwned"));
    EXPECT_FALSE(fs::exists(file("pwned")));
}

}  // namespace
}  // namespace bw::fileops
