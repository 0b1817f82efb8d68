// The nightly run and the import as cron runs them, cut short by a signal
// while their archiver takes its time, and the packed lists they put in
// place: the real binary, the real zip, real files.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/atomic_file.h"
#include "support/child_process.h"
#include "support/pid_file.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"
#include "support/tmux_session.h"
#include "testbbs/test_bbs.h"

namespace {

namespace fs = std::filesystem;
using bw::test::hasEnded;
using bw::test::shellQuote;
using bw::testbbs::readFile;
using bw::testbbs::writeFile;

// Every file and directory under `root` with its owner, mode and bytes.
std::map<std::string, std::string> snapshot(const std::string& root) {
    std::map<std::string, std::string> tree;
    for (const auto& item : fs::recursive_directory_iterator(root)) {
        struct stat st;
        ::lstat(item.path().c_str(), &st);
        std::string state = std::to_string(st.st_uid) + ":" + std::to_string(st.st_gid) + " " +
                            std::to_string(st.st_mode);
        if (S_ISREG(st.st_mode)) state += " " + readFile(item.path());
        tree[item.path().string()] = state;
    }
    return tree;
}

// No process of the group is left but ones that have ended.
bool groupHasEnded(pid_t group) {
    for (const auto& item : fs::directory_iterator("/proc")) {
        const std::string name = item.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream in(item.path() / "stat");
        std::string line;
        if (!std::getline(in, line)) continue;
        const auto close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream fields(line.substr(close + 2));
        std::string state, parent, pgrp;
        fields >> state >> parent >> pgrp;
        if (std::stol(pgrp) == group && state != "Z") return false;
    }
    return true;
}

// A process killed a moment ago takes a moment more to be gone.
template <class Test>
bool soon(Test test) {
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (test()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

pid_t groupOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    const auto close = line.rfind(')');
    std::istringstream fields(line.substr(close + 2));
    std::string state, parent, pgrp;
    fields >> state >> parent >> pgrp;
    return static_cast<pid_t>(std::stol(pgrp));
}

class NightlySignals : public ::testing::Test {
protected:
    void SetUp() override {
        bw::test::installHelpFile(bbs.runDirectory());
        bbs.writeAreas({utilities});
        bbs.writeList(utilities, {"ONE.ZIP The first", "TWO.ZIP The second"});
        bbs.writeAreaFile(utilities, "ONE.ZIP", std::string("PK\x03\x04", 4) + "one");
        bbs.writeAreaFile(utilities, "TWO.ZIP", "22");
        bw::testbbs::makeDirectories(lists());
        bw::testbbs::makeDirectories(tmp());
    }
    std::string lists() const { return bbs.host("C:\\LISTS\\"); }
    std::string tmp() const { return bbs.root() + "/tmp"; }
    std::string runFile(const std::string& name) const { return bbs.runDirectory() + "/" + name; }
    void settings(const std::vector<std::string>& extra) {
        std::vector<std::string> lines = {"AllFilesList C:\\LISTS\\ALLFILES.TXT", "NewFilesList C:\\LISTS\\NEWFILES.TXT"};
        lines.insert(lines.end(), extra.begin(), extra.end());
        bbs.writeSettings(lines);
    }
    // A program that leaves its process id in the run directory's file
    // "slow", takes a minute and would then run `then` with its words.
    void writeSlowProgram(const std::string& name, const std::string& then) {
        writeFile(runFile(name), "#!/bin/sh\necho $$ > " + shellQuote(runFile("slow.tmp")) + "; mv " +
                                     shellQuote(runFile("slow.tmp")) + " " + shellQuote(runFile("slow")) +
                                     "\nsleep 60\nexec " + then + " \"$@\"\n");
        ::chmod(runFile(name).c_str(), 0755);
    }
    pid_t slowProgram() const {
        for (int attempt = 0; attempt < 3000; ++attempt) {
            std::ifstream in(runFile("slow"));
            long pid = 0;
            if (in >> pid && pid > 0) return static_cast<pid_t>(pid);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return 0;
    }

    struct Stopped {
        int status = 0;
        double seconds = 0;  // from the signal to the end
        pid_t slowProgram = 0;
        pid_t slowGroup = 0;
        std::string err;
    };
    // Starts the program with `words`, sends `signal` once the slow program
    // runs, and waits for the end.
    Stopped runAndSignal(const std::vector<std::string>& words, int signal) {
        Stopped stopped;
        const std::string errFile = bbs.root() + "/err";
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (::chdir(bbs.runDirectory().c_str()) != 0) ::_exit(90);
            ::setenv("TMPDIR", tmp().c_str(), 1);
            ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
            const int null = ::open("/dev/null", O_RDWR);
            const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(null, STDIN_FILENO);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(err, STDERR_FILENO);
            std::vector<char*> argv = {const_cast<char*>(BW_BINARY)};
            for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
            argv.push_back(nullptr);
            ::execv(BW_BINARY, argv.data());
            ::_exit(91);
        }
        stopped.slowProgram = slowProgram();
        if (stopped.slowProgram > 0) stopped.slowGroup = groupOf(stopped.slowProgram);
        const auto sent = std::chrono::steady_clock::now();
        ::kill(pid, signal);
        ::waitpid(pid, &stopped.status, 0);
        stopped.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
        stopped.err = readFile(errFile);
        return stopped;
    }

    bw::testbbs::TestBbs bbs;
    bw::testbbs::AreaSpec utilities{"Utilities", 1, "C:\\FILES\\UTIL\\", "", 0, 0, 0};
};

// A hang-up, a termination or Ctrl-C while the packer runs: the packer's
// whole group ends, the run ends at once with 128 + the signal and one line
// on standard error, and every list and packed list is as it was, with
// nothing of the run left in the lists' directory or the temporary one.
TEST_F(NightlySignals, ASignalWhileTheListIsPackedEndsThePackerAndKeepsThePreviousLists) {
    writeSlowProgram("slowzip", "zip");
    settings({"ZIP ./slowzip"});
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        fs::remove(runFile("slow"));
        writeFile(lists() + "ALLFILES.zip", "last night's packed list");
        writeFile(lists() + "NEWFILES.zip", "last night's new files");
        writeFile(lists() + "ALLFILES.TXT", "an older list");
        const auto before = snapshot(bbs.root() + "/c");
        const Stopped stopped = runAndSignal({"FileList", "Compress:ZIP"}, signal);
        ASSERT_GT(stopped.slowProgram, 0);
        ASSERT_TRUE(WIFEXITED(stopped.status)) << stopped.status;
        EXPECT_EQ(WEXITSTATUS(stopped.status), 128 + signal);
        EXPECT_LT(stopped.seconds, 1.0);
        EXPECT_TRUE(soon([&] { return hasEnded(stopped.slowProgram) && groupHasEnded(stopped.slowGroup); }));
        EXPECT_EQ(snapshot(bbs.root() + "/c"), before);
        EXPECT_TRUE(fs::is_empty(tmp()));
        const char* word = signal == SIGTERM ? "terminated" : signal == SIGINT ? "interrupted" : "hang-up";
        EXPECT_NE(stopped.err.find(std::string("FileList was stopped (") + word +
                                   "); the previous lists and packed lists are kept.\n"),
                  std::string::npos)
            << stopped.err;
    }
}

// The same while an import's archiver runs: no archiver left, the list as it
// was, the archiver's directory gone.
TEST_F(NightlySignals, ASignalWhileTheImportsArchiverRunsEndsItAndChangesNothing) {
    writeSlowProgram("slowunzip", "unzip");
    settings({"unZIP ./slowunzip"});
    bbs.writeAreaFile(utilities, "NEW.ZIP", std::string("PK\x03\x04", 4) + "an archive",
                      bw::testbbs::localNoon(2024, 3, 1));
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        fs::remove(runFile("slow"));
        const auto before = snapshot(bbs.root() + "/c");
        const Stopped stopped = runAndSignal({"Import"}, signal);
        ASSERT_GT(stopped.slowProgram, 0);
        ASSERT_TRUE(WIFEXITED(stopped.status)) << stopped.status;
        EXPECT_EQ(WEXITSTATUS(stopped.status), 128 + signal);
        EXPECT_LT(stopped.seconds, 1.0);
        EXPECT_TRUE(soon([&] { return groupHasEnded(stopped.slowGroup); }));
        EXPECT_EQ(snapshot(bbs.root() + "/c"), before);
        EXPECT_TRUE(fs::is_empty(tmp()));
        EXPECT_NE(stopped.err.find(std::string("Import was stopped (") +
                                   (signal == SIGTERM ? "terminated" : "interrupted") +
                                   "); the lists hold what it had added by then.\n"),
                  std::string::npos)
            << stopped.err;
    }
}

// Check and Find only read: a signal ends them at once, with one line on
// standard error and 128 + the signal. strace holds back every read, so
// that the signal comes while they work.
TEST_F(NightlySignals, ASignalEndsAReadingRunAtOnceWithALineOnStandardError) {
    if (::access("/usr/bin/strace", X_OK) != 0) GTEST_SKIP() << "strace is not installed";
    settings({});
    const struct {
        std::vector<std::string> words;
        int signal;
        std::string line;
    } cases[] = {
        {{"Check"}, SIGTERM, "Check was stopped (terminated); nothing was changed.\n"},
        {{"Check"}, SIGINT, "Check was stopped (interrupted); nothing was changed.\n"},
        {{"Find", "ONE"}, SIGHUP, "Find was stopped (hang-up); nothing was changed.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto before = snapshot(bbs.root() + "/c");
        const std::string outFile = bbs.root() + "/out";
        const std::string errFile = bbs.root() + "/err";
        fs::remove(outFile);
        const pid_t tracer = ::fork();
        if (tracer == 0) {
            if (::chdir(bbs.runDirectory().c_str()) != 0) ::_exit(90);
            ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
            const int null = ::open("/dev/null", O_RDWR);
            const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(null, STDIN_FILENO);
            ::dup2(out, STDOUT_FILENO);
            ::dup2(err, STDERR_FILENO);
            std::vector<std::string> words = {"strace", "-qq", "-o", "/dev/null", "-e", "trace=read,getdents64",
                                              "-e", "inject=read,getdents64:delay_exit=100000", "--", BW_BINARY};
            words.insert(words.end(), c.words.begin(), c.words.end());
            std::vector<char*> argv;
            for (std::string& word : words) argv.push_back(word.data());
            argv.push_back(nullptr);
            ::execv("/usr/bin/strace", argv.data());
            ::_exit(91);
        }
        // The program has begun its command once it says so.
        for (int attempt = 0; attempt < 3000; ++attempt) {
            if (fs::exists(outFile) && readFile(outFile).find("Entering command-line") != std::string::npos) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_NE(readFile(outFile).find("Entering command-line"), std::string::npos);
        pid_t program = 0;
        std::ifstream children("/proc/" + std::to_string(tracer) + "/task/" + std::to_string(tracer) + "/children");
        children >> program;
        ASSERT_GT(program, 0);
        const auto sent = std::chrono::steady_clock::now();
        ::kill(program, c.signal);
        int status = 0;
        ASSERT_EQ(::waitpid(tracer, &status, 0), tracer);
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count(), 1.0);
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal);
        EXPECT_EQ(readFile(errFile), c.line);
        EXPECT_EQ(snapshot(bbs.root() + "/c"), before);
    }
}

// What a save killed between its renames left, beside the uploads and beside
// a list kept in another directory: Import removes both, as the nightly
// run does, even when it adds nothing; a live writer's temporary stays.
TEST_F(NightlySignals, ImportRemovesStrandedTemporariesBesideTheUploadsAndBesideTheList) {
    settings({});
    utilities.fileListPath = "C:\\LISTS\\UTIL.BBS";
    bbs.writeAreas({utilities});
    bbs.writeList(utilities, {"ONE.ZIP The first", "TWO.ZIP The second"});
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    const std::string besideList = bw::platform::temporaryNameFor(lists(), "UTIL.BBS", ended);
    const std::string besideUploads = bw::platform::temporaryNameFor(bbs.host(utilities.downloadPath), "X.ZIP", ended);
    const std::string live = bw::platform::temporaryNameFor(lists(), "UTIL.BAK", 1);
    for (const std::string& path : {besideList, besideUploads, live}) writeFile(path, "half");
    bw::test::RunOptions options;
    options.workingDirectory = bbs.runDirectory();
    const auto result = bw::test::runBinary({"Import"}, options);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_FALSE(fs::exists(besideList));
    EXPECT_FALSE(fs::exists(besideUploads));
    EXPECT_TRUE(fs::exists(live));
}

class PackedListOwners : public NightlySignals {
protected:
    void SetUp() override {
        if (::access("/usr/bin/zip", X_OK) != 0 || ::access("/usr/bin/unzip", X_OK) != 0)
            GTEST_SKIP() << "zip or unzip is not installed";
        NightlySignals::SetUp();
    }
    bw::test::RunResult run(const std::vector<std::string>& words) {
        bw::test::RunOptions options;
        options.workingDirectory = bbs.runDirectory();
        options.environment = {"TMPDIR=" + tmp()};
        return bw::test::runBinary(words, options);
    }
    static std::string ownerAndMode(const std::string& path) {
        struct stat st;
        if (::stat(path.c_str(), &st) != 0) return "<none>";
        char text[64];
        std::snprintf(text, sizeof text, "%u:%u %04o", static_cast<unsigned>(st.st_uid),
                      static_cast<unsigned>(st.st_gid), static_cast<unsigned>(st.st_mode & 07777));
        return text;
    }
    std::string member(const std::string& archive, const std::string& name) {
        bw::test::ChildOptions options;
        return bw::test::runChild({"unzip", "-p", archive, name}, options).output;
    }
};

// A packed list owned by the BBS's user stays the BBS's after a run as root,
// with the new list in it; a packed list made for the first time gets the
// mode a new file gets. The archiver leaves nothing behind.
TEST_F(PackedListOwners, APackedListKeepsItsOwnerGroupAndModeAndANewOneGetsTheUsualMode) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file another owner needs root";
    settings({"ZIP zip"});
    ASSERT_EQ(run({"FileList", "Compress:ZIP"}).exitCode, 0);
    const std::string all = lists() + "ALLFILES.zip";
    const std::string fresh = lists() + "NEWFILES.zip";
    const mode_t mask = ::umask(022);
    ::umask(mask);
    char usual[16];
    std::snprintf(usual, sizeof usual, "0:0 %04o", static_cast<unsigned>(0666 & ~mask));
    EXPECT_EQ(ownerAndMode(all), usual);
    EXPECT_EQ(ownerAndMode(fresh), usual);

    ASSERT_EQ(::chown(all.c_str(), 1000, 1000), 0);
    ASSERT_EQ(::chmod(all.c_str(), 0640), 0);
    ASSERT_EQ(::chown(fresh.c_str(), 1001, 1002), 0);
    ASSERT_EQ(::chmod(fresh.c_str(), 0604), 0);
    bbs.writeList(utilities, {"ONE.ZIP The first", "TWO.ZIP The second", "THREE.ZIP A third"});
    bbs.writeAreaFile(utilities, "THREE.ZIP", "333");
    const auto result = run({"FileList", "Compress:ZIP"});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(ownerAndMode(all), "1000:1000 0640");
    EXPECT_EQ(ownerAndMode(fresh), "1001:1002 0604");
    EXPECT_NE(member(all, "ALLFILES.TXT").find("THREE.ZIP"), std::string::npos);
    EXPECT_FALSE(fs::exists(lists() + "ALLFILES.TXT"));
    EXPECT_FALSE(fs::exists(lists() + "NEWFILES.TXT"));
    std::vector<std::string> left;
    for (const auto& item : fs::directory_iterator(lists())) left.push_back(item.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"ALLFILES.zip", "NEWFILES.zip"}));
    EXPECT_TRUE(fs::is_empty(tmp()));
}

// A packed list whose owner cannot be kept (another user's, in a directory
// an ordinary user may write) is not replaced: the failure is told with its
// cause, the previous packed list stays byte for byte, the new list is put
// beside it unpacked, and the run ends with 1.
TEST_F(PackedListOwners, APackedListWhoseOwnerCannotBeKeptStaysAndTheFailureIsTold) {
    if (::geteuid() != 0) GTEST_SKIP() << "running as another user needs root";
    settings({"ZIP zip"});
    ASSERT_EQ(run({"FileList", "Compress:ZIP"}).exitCode, 0);
    const std::string packed = readFile(lists() + "ALLFILES.zip");
    ASSERT_EQ(::chown((lists() + "ALLFILES.zip").c_str(), 1000, 1000), 0);
    // Everything the unprivileged run reads or writes is open to it.
    for (const auto& item : fs::recursive_directory_iterator(bbs.root())) {
        if (item.path() == lists() + "ALLFILES.zip") continue;
        ::chmod(item.path().c_str(), item.is_directory() ? 0777 : 0666);
    }
    ::chmod(bbs.root().c_str(), 0777);
    const std::string command = "cd " + shellQuote(bbs.runDirectory()) + " && TMPDIR=" + shellQuote(tmp()) + " exec " +
                                shellQuote(BW_BINARY) + " FileList Compress:ZIP";
    bw::test::ChildOptions options;
    const auto result = bw::test::runChild({"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "/bin/sh",
                                            "-c", command},
                                           options);
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_NE(result.output.find("Packing the all-files list C:\\LISTS\\ALLFILES.TXT (" + lists() +
                                 "ALLFILES.TXT) failed: the packed list ALLFILES.zip could not be put in place: it "
                                 "cannot be given the owner 1000:1000 of the file it replaces (Operation not "
                                 "permitted).\n"),
              std::string::npos)
        << result.output;
    EXPECT_EQ(readFile(lists() + "ALLFILES.zip"), packed);
    EXPECT_EQ(ownerAndMode(lists() + "ALLFILES.zip").substr(0, 9), "1000:1000");
    EXPECT_NE(readFile(lists() + "ALLFILES.TXT").find("ONE.ZIP"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(tmp()));
}

// Lists whose archive names are one and the same are packed into one
// archive, as the archiver does beside them: both are in it, the first time
// and when it is updated.
TEST_F(PackedListOwners, TwoListsPackedIntoOneArchiveAreBothInIt) {
    bbs.writeSettings({"AllFilesList C:\\LISTS\\FILES.TXT", "NewFilesList C:\\LISTS\\FILES.NEW", "ZIP zip"});
    for (const char* time : {"first", "again"}) {
        SCOPED_TRACE(time);
        const auto result = run({"FileList", "Compress:ZIP"});
        EXPECT_EQ(result.exitCode, 0) << result.output;
        EXPECT_NE(member(lists() + "FILES.zip", "FILES.TXT").find("ONE.ZIP"), std::string::npos);
        EXPECT_NE(member(lists() + "FILES.zip", "FILES.NEW").find("ONE.ZIP"), std::string::npos);
        EXPECT_FALSE(fs::exists(lists() + "FILES.TXT"));
        EXPECT_FALSE(fs::exists(lists() + "FILES.NEW"));
    }
    EXPECT_TRUE(fs::is_empty(tmp()));
}

// An archiver that fails leaves the previous packed list as it was; the new
// list is put in place unpacked, as before.
TEST_F(PackedListOwners, AFailedPackKeepsThePreviousPackedList) {
    writeFile(runFile("badzip"), "#!/bin/sh\necho 'half an archive' > \"$2.zip\"\nexit 12\n");
    ::chmod(runFile("badzip").c_str(), 0755);
    settings({"ZIP ./badzip"});
    writeFile(lists() + "ALLFILES.zip", "last night's packed list");
    const auto result = run({"FileList", "Compress:ZIP"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.output.find("failed: the archiver ended with exit code 12.\n"), std::string::npos)
        << result.output;
    EXPECT_EQ(readFile(lists() + "ALLFILES.zip"), "last night's packed list");
    EXPECT_NE(readFile(lists() + "ALLFILES.TXT").find("ONE.ZIP"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(tmp()));
}

}  // namespace
