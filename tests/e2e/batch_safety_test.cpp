// The command-line mode where its surroundings fail it: standard output
// closed by a pager that quit, an archiver that cannot pack, a list that
// cannot be read.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/atomic_file.h"
#include "support/forked_child.h"
#include "support/run_binary.h"
#include "testbbs/test_bbs.h"

namespace {

using bw::testbbs::readFile;

class BatchSafety : public ::testing::Test {
protected:
    void SetUp() override {
        bbs.writeAreas({utilities, broken});
        bbs.writeList(utilities, {"ONE.ZIP The first", "TWO.ZIP The second"});
        bbs.writeAreaFile(utilities, "ONE.ZIP", "1111", bw::testbbs::localNoon(1999, 1, 2));
        bbs.writeAreaFile(utilities, "TWO.ZIP", "22", bw::testbbs::localNoon(1999, 1, 3));
        settings({});
    }
    void settings(const std::vector<std::string>& extra) {
        std::vector<std::string> lines = {"AllFilesList C:\\LISTS\\ALLFILES.TXT", "NewFilesList C:\\LISTS\\NEWFILES.TXT"};
        lines.insert(lines.end(), extra.begin(), extra.end());
        bbs.writeSettings(lines);
        bw::testbbs::makeDirectories(bbs.host("C:\\LISTS\\"));
    }
    bw::test::RunResult run(const std::vector<std::string>& arguments) {
        bw::test::RunOptions options;
        options.workingDirectory = bbs.runDirectory();
        return bw::test::runBinary(arguments, options);
    }
    std::string all() const { return bbs.host("C:\\LISTS\\ALLFILES.TXT"); }

    bw::testbbs::TestBbs bbs;
    bw::testbbs::AreaSpec utilities{"Utilities", 1, "C:\\FILES\\UTIL\\", "", 0, 0, 0};
    bw::testbbs::AreaSpec broken{"Broken", 2, "C:\\FILES\\BROKEN\\", "", 0, 0, 0};
};

// A list that cannot be read is named on its area's console line, and the
// run goes on with the other areas; the other lines stay as they were.
TEST_F(BatchSafety, AnUnreadableListIsToldOnItsConsoleLine) {
    bw::testbbs::makeDirectories(bbs.host("C:\\FILES\\BROKEN\\FILES.BBS"));
    const auto result = run({"FileList"});
    EXPECT_EQ(result.exitCode, 0);
    const std::string output = result.output;
    const auto brokenLine = output.find("    2 - Broken");
    ASSERT_NE(brokenLine, std::string::npos) << output;
    EXPECT_EQ(output.substr(output.find('\n', brokenLine) + 1),
              "        (FILES.BBS cannot be read: Is a directory; the area is listed without files)\n")
        << output;
    EXPECT_NE(output.find("    1 - Utilities" + std::string(50, ' ') + "2 file(s)\n"), std::string::npos) << output;
    EXPECT_NE(readFile(all()).find("ONE.ZIP"), std::string::npos);
}

// A list that is no file (a FIFO no one writes to, a link to /dev/zero) or a
// sparse file of 40 GB: FileList and Check tell it under its area and go on
// with the next; nothing waits, nothing reads without bound.
TEST_F(BatchSafety, AListThatIsNoFileOrEndlessIsToldAndNeverWaitedFor) {
    const std::string list = bbs.host("C:\\FILES\\BROKEN\\FILES.BBS");
    bw::testbbs::makeDirectories(bbs.host("C:\\FILES\\BROKEN\\"));
    const struct {
        const char* name;
        std::function<void()> make;
        std::string fileListTells, checkTells;
    } cases[] = {
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(list.c_str(), 0644), 0); }, "FILES.BBS cannot be read: It is a FIFO, not a file",
         "It is a FIFO, not a file"},
        {"/dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", list); },
         "FILES.BBS cannot be read: It is a device, not a file", "It is a device, not a file"},
        {"sparse 40 GB", [&] { bw::testbbs::writeFile(list, ""); std::filesystem::resize_file(list, 40ull << 30); },
         "(list cut: FILES.BBS holds more than fits; only what fitted is listed)",
         "the list C:\\FILES\\BROKEN\\FILES.BBS (" + list +
             ") is cut when loaded: it is longer than 64 MB, more than any list that loads whole"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(list);
        c.make();
        const auto listed = run({"FileList"});
        EXPECT_EQ(listed.exitCode, 0);
        EXPECT_NE(listed.output.find(c.fileListTells), std::string::npos) << listed.output;
        EXPECT_NE(listed.output.find("    1 - Utilities"), std::string::npos) << listed.output;
        const auto checked = run({"Check"});
        EXPECT_NE(checked.output.find(c.checkTells), std::string::npos) << checked.output;
        EXPECT_EQ(checked.output.find("bad_alloc"), std::string::npos) << checked.output;
        EXPECT_EQ(checked.exitCode, 3) << "a finding";
    }
}

// What a save killed between its renames left beside a list: Check names
// it, the nightly run removes it; a temporary of a live writer and a file
// that only looks like one stay.
TEST_F(BatchSafety, StrandedTemporariesAreNamedByCheckAndRemovedByFileList) {
    const std::string directory = bbs.host("C:\\FILES\\UTIL\\");
    const pid_t ended = bw::test::endedProcessId();
    const std::string stranded = bw::platform::temporaryNameFor(directory, "FILES.BBS", ended);
    const std::string live = bw::platform::temporaryNameFor(directory, "FILES.BAK", 1);
    const std::string lookalike = directory + ".FILES.BBS.bw-tmp-" + std::to_string(ended) + "-upload-ABCDEF";
    for (const std::string& path : {stranded, live, lookalike}) bw::testbbs::writeFile(path, "half");
    const std::string strandedName = std::filesystem::path(stranded).filename().string();

    const auto checked = run({"Check"});
    EXPECT_EQ(checked.exitCode, 3);
    EXPECT_NE(checked.output.find("temporary  area 1 [Utilities]: " + strandedName +
                                  " is a temporary file an interrupted write left; the next FileList removes it\n"),
              std::string::npos)
        << checked.output;
    EXPECT_EQ(checked.output.find(std::filesystem::path(live).filename().string()), std::string::npos) << checked.output;
    EXPECT_TRUE(std::filesystem::exists(stranded)) << "Check writes nothing";

    const auto listed = run({"FileList"});
    EXPECT_EQ(listed.exitCode, 0);
    EXPECT_NE(listed.output.find("        (1 temporary file(s) an interrupted write left behind removed)\n"),
              std::string::npos)
        << listed.output;
    EXPECT_FALSE(std::filesystem::exists(stranded));
    EXPECT_TRUE(std::filesystem::exists(live));
    EXPECT_TRUE(std::filesystem::exists(lookalike));
    EXPECT_EQ(run({"Check"}).output.find("temporary  "), std::string::npos);
}

// The nightly run sweeps the directories it has read anyway from what it
// read: the area's directory as the load listed it where the host spells its
// names otherwise, the list's own directory as the path was resolved, or a
// listing of its own where it read none. Each way, what it removes and what
// it says is the same; Import too.
TEST(BatchSafetySweep, StrandedTemporariesGoWhicheverListingShowedThem) {
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    const struct {
        const char* what;
        const char* listPath;  // empty: FILES.BBS in the area's directory
        bool lowerCase;        // the area's files spelled in lower case on disk
        const char* sweptDirectory;
    } cases[] = {
        {"names on disk as listed", "", false, "C:\\FILES\\UTIL\\"},
        {"names on disk in lower case", "", true, "C:\\FILES\\UTIL\\"},
        {"a list in a directory of its own", "C:\\AREALIST\\UTIL.BBS", false, "C:\\AREALIST\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bw::testbbs::TestBbs bbs;
        const bw::testbbs::AreaSpec area{"Utilities", 1, "C:\\FILES\\UTIL\\", c.listPath, 0, 0, 0};
        bbs.writeAreas({area});
        bbs.writeList(area, {"ONE.ZIP The first", "TWO.ZIP The second"});
        bbs.writeAreaFile(area, c.lowerCase ? "one.zip" : "ONE.ZIP", "1111");
        bbs.writeAreaFile(area, c.lowerCase ? "two.zip" : "TWO.ZIP", "22");
        bbs.writeSettings({"AllFilesList C:\\LISTS\\ALLFILES.TXT", "NewFilesList C:\\LISTS\\NEWFILES.TXT"});
        bw::testbbs::makeDirectories(bbs.host("C:\\LISTS\\"));
        const std::string directory = bbs.host(c.sweptDirectory);
        bw::testbbs::makeDirectories(directory);
        const std::string stranded = bw::platform::temporaryNameFor(directory, "FILES.BBS", ended);
        const std::string live = bw::platform::temporaryNameFor(directory, "FILES.BAK", 1);
        const std::string lookalike = directory + ".FILES.BBS.bw-tmp-" + std::to_string(ended) + "-upload-ABCDEF";
        for (const std::string& path : {stranded, live, lookalike}) bw::testbbs::writeFile(path, "half");

        bw::test::RunOptions options;
        options.workingDirectory = bbs.runDirectory();
        const auto listed = bw::test::runBinary({"FileList"}, options);
        EXPECT_EQ(listed.exitCode, 0);
        EXPECT_NE(listed.output.find("    1 - Utilities"), std::string::npos) << listed.output;
        EXPECT_NE(listed.output.find("2 file(s)\n        (1 temporary file(s) an interrupted write left behind removed)\n"),
                  std::string::npos)
            << listed.output;
        EXPECT_FALSE(std::filesystem::exists(stranded));
        EXPECT_TRUE(std::filesystem::exists(live));
        EXPECT_TRUE(std::filesystem::exists(lookalike));
        const auto again = bw::test::runBinary({"FileList"}, options);
        EXPECT_EQ(again.output.find("temporary file(s)"), std::string::npos) << again.output;

        // Import sweeps the area's directory from the listing it reads for new uploads.
        if (*c.listPath != '\0') continue;
        bw::testbbs::writeFile(stranded, "half");
        const auto imported = bw::test::runBinary({"Import"}, options);
        EXPECT_EQ(imported.exitCode, 0) << imported.output;
        EXPECT_FALSE(std::filesystem::exists(stranded));
        EXPECT_TRUE(std::filesystem::exists(live));
        EXPECT_TRUE(std::filesystem::exists(lookalike));
    }
}

// Lists of the BBS's own user, rewritten by a nightly run as root, stay the
// BBS's: owner, group and mode as they were.
TEST_F(BatchSafety, TheNightlyListsKeepTheirOwners) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user takes root";
    const std::string news = bbs.host("C:\\LISTS\\NEWFILES.TXT");
    for (const std::string& path : {all(), news}) {
        bw::testbbs::writeFile(path, "old\r\n");
        ASSERT_EQ(::chown(path.c_str(), 1000, 1001), 0);
        ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    }
    ASSERT_EQ(run({"FileList"}).exitCode, 0);
    for (const std::string& path : {all(), news}) {
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 1000u) << path;
        EXPECT_EQ(st.st_gid, 1001u) << path;
        EXPECT_EQ(st.st_mode & 07777, 0640u) << path;
        EXPECT_NE(readFile(path), "old\r\n") << path;
    }
}

// Standard output whose reader is gone before the first byte: every write
// to it fails, and the run still writes both lists whole and ends normally.
TEST_F(BatchSafety, AClosedStandardOutputDoesNotStopTheRun) {
    ASSERT_EQ(run({"FileList"}).exitCode, 0);
    const std::string expected = readFile(all());
    std::filesystem::remove(all());

    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::close(fds[0]);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::dup2(fds[1], 1);
        if (::chdir(bbs.runDirectory().c_str()) != 0) ::_exit(126);
        ::execl(BW_BINARY, BW_BINARY, "FileList", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readFile(all()), expected);
}

// lhasa reads archives but cannot make them: the failure is told with the
// list's paths and the run ends with exit code 1; the list stays, unpacked
// and whole. (lhasa by its own name: the machine's lha may be another one.)
TEST_F(BatchSafety, AnArchiverThatFailsIsToldAndEndsTheRunWithOne) {
    if (::access("/usr/bin/lhasa", X_OK) != 0) GTEST_SKIP() << "lhasa is not installed";
    settings({"LZH lhasa"});
    const auto result = run({"FileList", "Compress:LZH"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.output.find("Packing the all-files list C:\\LISTS\\ALLFILES.TXT (" + all() +
                                 ") failed: the archiver ended with exit code "),
              std::string::npos)
        << result.output;
    EXPECT_NE(readFile(all()).find("ONE.ZIP"), std::string::npos);
}

}  // namespace
