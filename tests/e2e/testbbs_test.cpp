// The tools every other test stands on: the BBS writer, the child runner and
// the tmux driver. A fault here would make other tests pass or fail for the
// wrong reason, so their few promises are checked against the real host.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/child_process.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"
#include "support/tmux_session.h"
#include "testbbs/test_archives.h"
#include "testbbs/test_bbs.h"

namespace bw::test {
namespace {

using testbbs::AreaSpec;
using testbbs::TestBbs;

// The cast to unsigned char stops sign extension: where char is signed, a stored 0xFE would
// otherwise widen to 0xFFFFFFFE and not equal 0xFEu. The offset is not checked against the length,
// so the record's size is asserted before the first call.
unsigned byteAt(const std::string& bytes, int offset) { return static_cast<unsigned char>(bytes[offset]); }

TEST(TestBbsWriter, RecordFieldsSitAtTheirOffsetsLittleEndian) {
    AreaSpec area{"Utilities", -2, "C:\\FILES\\UTIL\\", "C:\\LISTS\\UTIL.BBS", 0x1234, 0xB0, 0x01};
    std::string record = testbbs::encodeAreaRecord(area);
    ASSERT_EQ(record.size(), 640u);
    // Building the string from c_str() stops at the first zero byte, so equality also proves that
    // the writer put a terminator after the text, ahead of the non-zero filler.
    EXPECT_EQ(std::string(record.c_str()), "Utilities");
    // The area number -2 is 0xFFFE in 16-bit two's complement, low byte first: 0xFE at 70, 0xFF at
    // 71.
    EXPECT_EQ(byteAt(record, 70), 0xFEu);
    EXPECT_EQ(byteAt(record, 71), 0xFFu);
    EXPECT_EQ(std::string(record.c_str() + 112), "C:\\FILES\\UTIL\\");
    EXPECT_EQ(std::string(record.c_str() + 152), "C:\\LISTS\\UTIL.BBS");
    // 0x1234 is stored low byte first at the odd offset 203, so the fields are packed without
    // alignment padding.
    EXPECT_EQ(byteAt(record, 203), 0x34u);
    EXPECT_EQ(byteAt(record, 204), 0x12u);
    EXPECT_EQ(byteAt(record, 205), 0xB0u);
    EXPECT_EQ(byteAt(record, 533), 0x01u);
    // Bytes the program must not read are never zero, so a stray read shows.
    EXPECT_NE(byteAt(record, 72), 0u);
    EXPECT_NE(byteAt(record, 639), 0u);
}

// The name's room is bytes 0 to 69, and the area number starts at byte 70. Seventy characters
// therefore fit with no terminator, and a seventy-first must throw rather than be cut or spill
// into the number.
TEST(TestBbsWriter, TextFillingItsRoomIsLeftUnterminatedAndLongerIsRefused) {
    AreaSpec area;
    area.name = std::string(70, 'N');
    std::string record = testbbs::encodeAreaRecord(area);
    // The length is given explicitly because a full field has no zero byte at which a C string
    // would end.
    EXPECT_EQ(record.substr(0, 70), std::string(70, 'N'));
    area.name += 'X';
    EXPECT_THROW(testbbs::encodeAreaRecord(area), std::runtime_error);
}

TEST(TestBbsWriter, TreeHasSettingsConfigAndAreaDirectoriesInTheirSpelling) {
    TestBbs bbs;
    AreaSpec area{"Mixed", 1, "C:\\Files\\MiXed\\", "", 0, 0, 0};
    bbs.writeSettings({"NoDesc -"});
    // The same area is written twice so that the record count shows in the file size: 2 x 640 =
    // 1280 bytes of SYSFILE.DAT, checked below.
    bbs.writeAreas({area, area});
    bbs.writeList(area, {"A.ZIP  first", " second"});
    // The last argument is the file's modification time in seconds since the epoch; it is compared
    // with st_mtime below.
    bbs.writeAreaFile(area, "A.ZIP", "PK", 315532800 + 86400);

    std::string settings = testbbs::readFile(bbs.runDirectory() + "/BRINDLEW.CFG");
    // The drive mapping comes first, then the configuration path, then the caller's extra lines in
    // the order given, each ended by CR LF.
    EXPECT_EQ(settings, "Drive C: " + bbs.driveC() + "\r\nLoraConfig C:\\LORA\\CONFIG.DAT\r\nNoDesc -\r\n");
    EXPECT_EQ(std::filesystem::file_size(bbs.driveC() + "/LORA/CONFIG.DAT"), 7618u);
    EXPECT_EQ(std::filesystem::file_size(bbs.driveC() + "/LORA/SYSFILE.DAT"), 1280u);
    // The directory keeps the mixed case of its DOS path; on a case-sensitive file system, a
    // writer that folded case would fail here.
    EXPECT_TRUE(std::filesystem::is_directory(bbs.driveC() + "/Files/MiXed"));
    EXPECT_EQ(testbbs::readFile(bbs.driveC() + "/Files/MiXed/FILES.BBS"), "A.ZIP  first\r\n second\r\n");
    struct stat st {};
    ASSERT_EQ(::stat((bbs.driveC() + "/Files/MiXed/A.ZIP").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, 315532800 + 86400);
    EXPECT_EQ(bbs.host("C:\\Files\\MiXed\\A.ZIP"), bbs.driveC() + "/Files/MiXed/A.ZIP");
    // Nothing in this test writes to drive D, so this checks the mapping alone: the drive letter
    // becomes a lower-case directory under the root.
    EXPECT_EQ(bbs.host("D:\\X"), bbs.root() + "/d/X");
}

TEST(TestBbsWriter, TreeIsRemovedAtTheEnd) {
    std::string root;
    {
        // The inner scope runs the destructor before the check; the root is copied out because bbs
        // no longer exists by then.
        TestBbs bbs;
        root = bbs.root();
        bbs.writeAreas({AreaSpec{"A", 1, "C:\\A\\", "", 0, 0, 0}});
    }
    // With this variable set, the test makes no demand on whether the tree is still there.
    if (std::getenv("BW_KEEP_TEST_BBS") == nullptr) {
        EXPECT_FALSE(std::filesystem::exists(root));
    }
}

TEST(ChildRunner, CapturesOutputExitCodeAndWorkingDirectory) {
    TempDir dir;
    ChildOptions options;
    options.workingDirectory = dir.path();
    options.environment = {"BW_PROBE=seen"};
    // The script reports one promise per line: the working directory, the added variable, and a
    // standard input already at its end, which makes read fail and print no-input instead of
    // waiting.
    ChildResult result = runChild({"/bin/sh", "-c", "pwd; echo $BW_PROBE; read x || echo no-input; exit 7"}, options);
    EXPECT_EQ(result.exitCode, 7);
    // pwd can print the resolved path when the temporary directory is reached through a link, so
    // the expected path is made canonical too.
    EXPECT_EQ(result.output, std::filesystem::canonical(dir.path()).string() + "\nseen\nno-input\n");
}

TEST(ChildRunner, FileSizeLimitMakesTheWriteFailInsteadOfKilling) {
    TempDir dir;
    ChildOptions options;
    options.workingDirectory = dir.path();
    options.fileSizeLimit = 1000;
    ChildResult result =
        runChild({"/bin/sh", "-c", "head -c 5000 /dev/zero > big 2>/dev/null; echo $?"}, options);
    // A process that exceeds its file size limit is by default killed by SIGXFSZ. The signal
    // checked here is the shell's; the printed status is that of head, which must be non-zero
    // because only 1000 of its 5000 bytes fit.
    EXPECT_EQ(result.signal, 0);
    EXPECT_NE(result.output, "0\n");
    EXPECT_EQ(std::filesystem::file_size(dir.file("big")), 1000u);
}

TEST(ChildRunner, TimeoutKillsTheChild) {
    ChildOptions options;
    options.timeoutSeconds = 1;
    ChildResult result = runChild({"/bin/sh", "-c", "sleep 30"}, options);
    // The sleep far outlasts the one-second limit, so the child cannot end by itself first. A
    // killed child has no exit code of its own, and -1 stands in its place.
    EXPECT_TRUE(result.timedOut);
    EXPECT_EQ(result.exitCode, -1);
}

TEST(Tmux, PaneIsTheWholeTerminalAndKeepsTheLastScreen) {
    if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    TempDir dir;
    // The doubled backslashes leave the octal escapes for the shell's printf, which turns them
    // into the bytes E2 95 94 sought below. The read holds the program until Enter, so the screen
    // can be captured while it still runs.
    TmuxSession tmux("stty size; printf '\\342\\225\\224 ready\\n'; read line; echo \"got $line\"; exit 3", dir.path());
    ASSERT_TRUE(tmux.waitFor("ready"));
    // stty prints rows before columns, so 25 80 means that no row of the pane is lost to a status
    // line.
    EXPECT_NE(tmux.capture().find("25 80"), std::string::npos);
    EXPECT_NE(tmux.capture().find("\xE2\x95\x94 ready"), std::string::npos);  // box corner as UTF-8
    tmux.sendLiteral("abc");
    tmux.sendKeys({"Enter"});
    EXPECT_EQ(tmux.waitForExit(), 3);
    // This wait comes after the exit on purpose: the last screen must still be readable once the
    // program has ended.
    EXPECT_TRUE(tmux.waitFor("got abc"));
}

TEST(Tmux, FinalScreenIsNotScrolledWhenTheProgramEnds) {
    if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    TempDir dir;
    // The loop prints row1 to row24 with a newline each, and row25 follows without one, filling
    // the 25 rows exactly. One more line feed, from the program or from the driver at exit, would
    // push row1 off the top.
    TmuxSession tmux("i=1; while [ $i -lt 25 ]; do echo row$i; i=$((i+1)); done; printf row25", dir.path());
    EXPECT_EQ(tmux.waitForExit(), 0);
    std::string screen = tmux.capture();
    EXPECT_EQ(screen.substr(0, 5), "row1\n");
    EXPECT_NE(screen.find("row24\nrow25"), std::string::npos) << screen;
}

TEST(Tmux, ColoursAreCapturedOnRequest) {
    if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    TempDir dir;
    TmuxSession tmux("printf '\\033[33;44mYB\\033[0m\\n'; read x", dir.path());
    ASSERT_TRUE(tmux.waitFor("YB"));
    // Only the start of the foreground sequence is sought, so the match does not depend on how the
    // background colour is written after it.
    EXPECT_NE(tmux.capture(true).find("\033[33"), std::string::npos);
    EXPECT_EQ(tmux.capture(false).find("\033["), std::string::npos);
    tmux.sendKeys({"Enter"});
    EXPECT_EQ(tmux.waitForExit(), 0);
}

// What an archiver lists for an archive, or empty when the tool is missing.
std::string listing(const std::vector<std::string>& command) {
    // Only the program name is looked up. The exit code is dropped, so a failing command shows up
    // through what its output lacks.
    if (!testbbs::toolAvailable(command.front())) return {};
    ChildOptions options;
    options.timeoutSeconds = 30;
    return runChild(command, options).output;
}

TEST(TestArchives, RealToolsReadWhatTheHelpersWrite) {
    TempDir dir;
    const std::vector<testbbs::ArchiveMember> members = {{"FILE_ID.DIZ", "Line one\r\nLine two\r\n"},
                                                         {"README.DOC", "readme\r\n"}};
    // A false result from the packer skips the check, so a host without that archiver does not
    // fail the test.
    if (testbbs::packZip(dir.file("A.ZIP"), members)) {
        EXPECT_NE(listing({"unzip", "-l", dir.file("A.ZIP")}).find("FILE_ID.DIZ"), std::string::npos);
    }
    if (testbbs::packArj(dir.file("A.ARJ"), members)) {
        EXPECT_NE(listing({"arj", "l", dir.file("A.ARJ")}).find("FILE_ID.DIZ"), std::string::npos);
    }
    // The LZH archive is written unconditionally; lha is needed only to read it back, and extracts
    // into the working directory, where the bytes are compared.
    testbbs::writeLzhArchive(dir.file("A.LZH"), members);
    if (testbbs::toolAvailable("lha")) {
        ChildOptions options;
        options.workingDirectory = dir.path();
        EXPECT_EQ(runChild({"lha", "x", dir.file("A.LZH"), "FILE_ID.DIZ"}, options).exitCode, 0);
        EXPECT_EQ(testbbs::readFile(dir.file("FILE_ID.DIZ")), members[0].bytes);
    }
}

TEST(TestArchives, JpegsHaveTheFramesTheyAreNamedFor) {
    TempDir dir;
    struct Case {
        testbbs::JpegKind kind;
        const char* frame;     // the first frame marker in the file
        bool jfif;
    };
    const Case cases[] = {{testbbs::JpegKind::Baseline, "\xFF\xC0", true},
                          {testbbs::JpegKind::Progressive, "\xFF\xC2", true},
                          {testbbs::JpegKind::JfifWithExifThumbnail, "\xFF\xC0", true},
                          {testbbs::JpegKind::ExifOnly, "\xFF\xC0", false}};
    for (const Case& c : cases) {
        const std::string path = dir.file("P.JPG");
        // Each round overwrites the same P.JPG. The skip leaves the whole test, not just this
        // case.
        if (!testbbs::writeJpeg(path, 300, 200, c.kind)) GTEST_SKIP() << "no JPEG encoder";
        std::string bytes = testbbs::readFile(path);
        SCOPED_TRACE(static_cast<int>(c.kind));
        EXPECT_EQ(bytes.substr(0, 2), "\xFF\xD8");
        // A JPEG starts with a two-byte start marker, then a segment's two-byte marker and
        // two-byte length, so the first segment's identifier is at offset 6.
        EXPECT_EQ(bytes.substr(6, 4) == "JFIF", c.jfif);
        std::size_t frame = bytes.find(c.frame);
        ASSERT_NE(frame, std::string::npos);
        bool exif = c.kind == testbbs::JpegKind::JfifWithExifThumbnail || c.kind == testbbs::JpegKind::ExifOnly;
        EXPECT_EQ(bytes.find("Exif") != std::string::npos, exif);
        // The first frame a naive scan meets is the thumbnail's 160x120, the picture's comes later.
        unsigned height = static_cast<unsigned char>(bytes[frame + 5]) * 256u + static_cast<unsigned char>(bytes[frame + 6]);
        // After the frame marker come two length bytes and one precision byte, which puts the
        // height at +5 and +6, high byte first. A height of 200 is stored as 0x00 0xC8: 0 x 256 +
        // 200.
        EXPECT_EQ(height, exif ? 120u : 200u);
    }
}

// Each test gets its own freshly made demo tree, so one test may alter it without affecting the
// next. The maker's exit code is asserted in SetUp, and a fatal failure there keeps the test body
// from running on a half-made tree.
class DemoBbs : public ::testing::Test {
protected:
    void SetUp() override {
        ChildOptions options;
        options.timeoutSeconds = 120;
        ChildResult made = runChild({BW_MAKE_DEMO, demo.file("demo"), BW_HELP_FILE}, options);
        ASSERT_EQ(made.exitCode, 0) << made.output;
    }
    std::string path(const std::string& relative) const { return demo.file("demo/" + relative); }
    // The demo sits in a subdirectory of this one, which leaves room beside it for directories the
    // maker did not create.
    TempDir demo;
};

TEST_F(DemoBbs, HoldsEnoughAreasAndTheKindsOfFilesTheManagerShows) {
    EXPECT_EQ(std::filesystem::file_size(path("c/LORA/CONFIG.DAT")), 7618u);
    auto sysfile = std::filesystem::file_size(path("c/LORA/SYSFILE.DAT"));
    EXPECT_EQ(sysfile % 640, 0u);
    // The file is a plain run of 640-byte area records, so 32 areas need at least 20480 bytes.
    EXPECT_GE(sysfile / 640, 32u);

    std::string settings = testbbs::readFile(path("run/BRINDLEW.CFG"));
    EXPECT_LT(settings.find("Drive C: "), settings.find("LoraConfig C:\\LORA\\CONFIG.DAT"));
    // The archiver rows the README recommends.
    for (const char* keyword : {"unZIP unzip -C\r\n", "\nZIP zip\r\n", "ARJ arj\r\n", "LZH jlha\r\n", "JPG-View ",
                                "ArchiveShell ",
                                "AllFilesList ", "NewFilesList ", "NewFilesDays 7", "MaxLevel Sysop"})
        EXPECT_NE(settings.find(keyword), std::string::npos) << keyword;
    if (std::filesystem::exists(BW_HELP_FILE)) {
        EXPECT_EQ(testbbs::readFile(path("run/BRINDLEW.HLP")), testbbs::readFile(BW_HELP_FILE));
    }

    // The demo's archives are looked into only where the matching archiver is installed, and the
    // picture only where cjpeg is.
    if (testbbs::toolAvailable("zip")) {
        EXPECT_NE(listing({"unzip", "-l", path("c/FILES/UTIL/PKTOOLS.ZIP")}).find("FILE_ID.DIZ"), std::string::npos);
    }
    if (testbbs::toolAvailable("arj")) {
        EXPECT_NE(listing({"arj", "l", path("c/FILES/UTIL/ARJTOOLS.ARJ")}).find("FILE_ID.DIZ"), std::string::npos);
    }
    if (testbbs::toolAvailable("cjpeg")) {
        EXPECT_TRUE(std::filesystem::exists(path("c/FILES/PICS/SUNSET.JPG")));
    }
    // Listed but absent, and present but unlisted.
    std::string pictures = testbbs::readFile(path("c/FILES/PICS/FILES.BBS"));
    EXPECT_NE(pictures.find("LOST.JPG"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path("c/FILES/PICS/LOST.JPG")));
    EXPECT_EQ(testbbs::readFile(path("c/FILES/UTIL/FILES.BBS")).find("NEWTOOL.ZIP"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(path("c/LISTS/HAMRADIO.BBS")));
}

TEST_F(DemoBbs, IsReplacedByTheNextRunButAForeignDirectoryIsNot) {
    // This file is not part of the demo: if the second run merged into the old tree instead of
    // replacing it, the file would survive.
    testbbs::writeFile(path("c/STALE.TXT"), "old");
    ChildOptions options;
    options.timeoutSeconds = 120;
    ASSERT_EQ(runChild({BW_MAKE_DEMO, demo.file("demo")}, options).exitCode, 0);
    EXPECT_FALSE(std::filesystem::exists(path("c/STALE.TXT")));

    // A directory the maker did not produce must be refused with a non-zero exit code and its
    // contents left untouched, so a mistyped target costs no data.
    testbbs::writeFile(demo.file("mine/precious.txt"), "keep");
    EXPECT_NE(runChild({BW_MAKE_DEMO, demo.file("mine")}, options).exitCode, 0);
    EXPECT_EQ(testbbs::readFile(demo.file("mine/precious.txt")), "keep");
}

TEST_F(DemoBbs, TheProgramWritesItsListsFromIt) {
    RunOptions options;
    // The run starts in the directory that holds the demo's BRINDLEW.CFG.
    options.workingDirectory = path("run");
    RunResult run = runBinary({"FileList"}, options);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(std::filesystem::exists(path("c/LISTS/ALLFILES.TXT"))) << run.output;
    std::string all = testbbs::readFile(path("c/LISTS/ALLFILES.TXT"));
    EXPECT_NE(all.find("README.TXT"), std::string::npos);
    EXPECT_EQ(all.find("SECRET.TXT"), std::string::npos);  // its area is above MaxLevel
}

// Every .ZIP, .ARJ and .LZH of the demo is a real archive: Check Archives
// reports the faults the demo plants on purpose (those the README names) and
// nothing else.
TEST_F(DemoBbs, CheckArchivesFindsOnlyThePlantedFaults) {
    RunOptions options;
    options.workingDirectory = path("run");
    options.timeoutSeconds = 300;
    const RunResult run = runBinary({"Check", "Archives"}, options);
    EXPECT_EQ(run.exitCode, 3) << run.output;
    std::vector<std::string> found;
    // Parsing starts at this heading, so nothing printed earlier can be taken for a fault.
    std::size_t from = run.output.find("Entering command-line processing mode.\n\n");
    ASSERT_NE(from, std::string::npos) << run.output;
    std::istringstream lines(run.output.substr(from));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string kind, areaWord;
        int area = 0;
        // A fault line begins with a kind, the word area and a number; other lines are passed
        // over. The kind is not checked against a list, so an unexpected one still lands in found
        // and fails the comparison.
        if (!(words >> kind >> areaWord >> area) || areaWord != "area" || kind == "area") continue;
        const std::size_t name = line.find("]: ");
        // The search starts at the name, so an " is " inside the bracketed text before it does no
        // harm. A line like "missing area 3 [...]: LOST.JPG is ..." becomes "missing 3 LOST.JPG";
        // a nolist line keeps only its area number.
        const std::size_t is = line.find(" is ", name);
        found.push_back(kind + " " + std::to_string(area) +
                        (kind == "nolist" ? "" : " " + line.substr(name + 3, is - name - 3)));
    }
    std::vector<std::string> planted = {"unlisted 2 UNLISTED.TXT", "missing 3 LOST.JPG", "missing 9 OLDGAME1.ZIP",
                                        "missing 9 OLDGAME2.ZIP", "missing 9 OLDTOOL.ARJ", "missing 9 OLDTEXT.TXT",
                                        "nolist 11", "unlisted 11 ORPHAN1.TXT", "unlisted 11 ORPHAN2.TXT"};
    // These files exist in the demo only when their tool was there to make them, so the
    // expectation follows the host.
    if (testbbs::toolAvailable("arj")) planted.push_back("unlisted 2 FRESH.ARJ");
    if (testbbs::toolAvailable("zip")) planted.push_back("unlisted 2 NEWTOOL.ZIP");
    if (std::filesystem::exists(path("c/FILES/PICS/NEWPIC.JPG"))) planted.push_back("unlisted 3 NEWPIC.JPG");
    // Every seventeenth upload of the big area is listed off-line.
    for (int i = 17; i <= 400; i += 17) {
        char name[32];
        // For i = 17, 17 x 7919 = 134623, and the remainder 34623 gives UPL34623.ZIP. The formula
        // has to match the demo maker's own naming. 7919 shares no factor with 100000, so no two
        // uploads get the same name.
        std::snprintf(name, sizeof name, "UPL%05d.ZIP", (i * 7919) % 100000);
        planted.push_back(std::string("missing 15 ") + name);
    }
    // Both lists are sorted because the report's order differs from the order above; comparing
    // whole vectors still catches a fault reported twice.
    std::sort(found.begin(), found.end());
    std::sort(planted.begin(), planted.end());
    EXPECT_EQ(found, planted) << run.output;
}

}  // namespace
}  // namespace bw::test
