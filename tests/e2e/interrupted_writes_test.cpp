// A save, a copy and the nightly lists, each killed at every file system
// call it makes, and each with every such call failing with EIO in turn
// (strace's fault injection). After each, what is on disk must be whole: the
// list the old or the new one, its backup the old list or the one before,
// the generated lists the previous or the complete new ones, a copy absent
// or complete, and any temporary file recognisable and removed by the next
// run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/atomic_file.h"
#include "support/child_process.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"
#include "testbbs/test_bbs.h"

namespace {

namespace fs = std::filesystem;
using bw::testbbs::readFile;
using bw::testbbs::writeFile;

const std::string kStrace = "/usr/bin/strace";

// The calls through which a file's bytes or names change, or through which
// the program learns what is there.
const std::set<std::string> kFileCalls = {
    "openat", "open",   "creat",      "read",      "write",     "pread64",   "pwrite64", "fsync",
    "fdatasync", "close", "link",     "linkat",    "rename",    "renameat",  "renameat2", "unlink",
    "unlinkat", "newfstatat", "fstat", "lstat",    "stat",      "statx",     "fchmod",   "getdents64",
    "ftruncate", "utimensat", "lseek", "readlink", "readlinkat"};

struct Point {
    std::string call;
    int ordinal = 0;  // the ordinal-th call of that name in the whole run
    bool afterOutput = false;  // made once the output's directory had been touched
};

std::string orNone(const std::string& path) { return fs::exists(path) ? readFile(path) : std::string("<none>"); }

// How every run here is started: in `workingDirectory`, without the leak
// check (a run killed in the middle leaves its memory to the system).
bw::test::ChildOptions childIn(const std::string& workingDirectory = {}) {
    bw::test::ChildOptions options;
    options.workingDirectory = workingDirectory;
    options.environment = {"ASAN_OPTIONS=detect_leaks=0"};
    return options;
}

// Runs `argv` once under strace and returns the file calls it made between
// the harness's marks (or in the whole run without marks).
std::vector<Point> callsOf(const std::vector<std::string>& argv, const std::string& workingDirectory,
                           const std::vector<std::string>& straceOptions = {},
                           const std::string& outputMarker = "/LISTS") {
    bw::test::TempDir traceDir;
    const std::string trace = traceDir.file("trace");
    std::vector<std::string> command = {kStrace, "-qq", "-o", trace};
    command.insert(command.end(), straceOptions.begin(), straceOptions.end());
    command.push_back("--");
    command.insert(command.end(), argv.begin(), argv.end());
    bw::test::runChild(command, childIn(workingDirectory));
    std::ifstream in(trace);
    std::map<std::string, int> seen;
    std::vector<Point> points;
    const bool marked = readFile(trace).find("write(-1, \"begin") != std::string::npos;
    // Without marks, from the program's first look at its settings on.
    bool inside = false;
    std::set<int> pipes;  // the sanitizers test memory through a pipe of their own
    bool touchedOutput = false;
    for (std::string line; std::getline(in, line);) {
        const auto paren = line.find('(');
        if (paren == std::string::npos || line.rfind("---", 0) == 0 || line.rfind("+++", 0) == 0) continue;
        const std::string call = line.substr(0, paren);
        const int ordinal = ++seen[call];
        const int firstArgument = std::atoi(line.c_str() + paren + 1);
        if (call == "pipe2" || call == "pipe") {
            int a = -1, b = -1;
            if (std::sscanf(line.c_str() + paren + 1, "[%d, %d]", &a, &b) == 2) pipes.insert({a, b});
            continue;
        }
        const bool onPipe = (call == "write" || call == "read" || call == "close") && pipes.contains(firstArgument);
        if (call == "close") pipes.erase(firstArgument);
        if (marked ? line.rfind("write(-1, \"begin", 0) == 0 : line.find("BRINDLEW.CFG") != std::string::npos)
            inside = true;
        if (line.rfind("write(-1, \"end", 0) == 0) inside = false;
        if (line.find(outputMarker) != std::string::npos) touchedOutput = true;
        if (inside && !onPipe && kFileCalls.contains(call) && line.rfind("write(-1,", 0) != 0)
            points.push_back({call, ordinal, touchedOutput});
    }
    return points;
}

// The ordinal (among the calls of its name) of the first traced call whose
// line holds `text`, 0 when none does.
int ordinalOfCallWith(const std::vector<std::string>& argv, const std::string& call, const std::string& text,
                      const std::string& workingDirectory = {}) {
    bw::test::TempDir traceDir;
    const std::string trace = traceDir.file("trace");
    std::vector<std::string> command = {kStrace, "-qq", "-o", trace, "-e", "trace=" + call, "--"};
    command.insert(command.end(), argv.begin(), argv.end());
    bw::test::runChild(command, childIn(workingDirectory));
    std::ifstream in(trace);
    int ordinal = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(call + "(", 0) != 0) continue;
        ++ordinal;
        if (line.find(text) != std::string::npos) return ordinal;
    }
    return 0;
}

// Runs `work` for every point on a few threads; each gets its own index.
void forEachPoint(std::size_t count, const std::function<void(std::size_t)>& work) {
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> threads;
    // Few enough that the tests running beside these keep their pace.
    const unsigned workers = std::max(2u, std::min(4u, std::thread::hardware_concurrency() / 2));
    for (unsigned t = 0; t < workers; ++t) {
        threads.emplace_back([&] {
            for (std::size_t i; (i = next++) < count;) work(i);
        });
    }
    for (auto& thread : threads) thread.join();
}

std::vector<std::string> underStrace(const Point& point, bool kill, const std::vector<std::string>& argv,
                                     const std::vector<std::string>& straceOptions = {}) {
    const std::string when = ":when=" + std::to_string(point.ordinal);
    std::vector<std::string> command = {kStrace, "-qq", "-o", "/dev/null", "-e", "trace=" + point.call,
                                        "-e", "inject=" + point.call + (kill ? ":signal=KILL" : ":error=EIO") + when};
    command.insert(command.end(), straceOptions.begin(), straceOptions.end());
    command.push_back("--");
    command.insert(command.end(), argv.begin(), argv.end());
    return command;
}

// The hidden files in a directory; each must be a temporary file of ours.
std::vector<std::string> hiddenIn(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        const std::string name = entry.path().filename().string();
        if (name.front() == '.') names.push_back(name);
    }
    return names;
}

std::string strangers(const std::string& directory) {
    std::string found;
    for (const auto& name : hiddenIn(directory))
        if (!bw::platform::isTemporaryName(name)) found += " " + name;
    return found;
}

// What the points left, for the report: each outcome and how often.
void report(const std::string& what, const std::map<std::string, int>& outcomes) {
    std::ostringstream text;
    for (const auto& [state, count] : outcomes) text << "  " << state << ": " << count << "\n";
    std::printf("%s\n%s", what.c_str(), text.str().c_str());
}

// One run of a sweep: killed at its point's call, or that call failing with EIO.
struct Job {
    Point point;
    bool kill = false;
    std::string where() const { return point.call + "#" + std::to_string(point.ordinal) + (kill ? " killed" : " EIO"); }
};

// Every call fails in turn; kills start where the output is first touched,
// since a run killed before that cannot have changed it (or, with
// `killEverywhere`, at every call).
std::vector<Job> jobsOf(const std::vector<Point>& points, bool killEverywhere = false) {
    std::vector<Job> jobs;
    for (const Point& point : points) {
        jobs.push_back({point, false});
        if (killEverywhere || point.afterOutput) jobs.push_back({point, true});
    }
    return jobs;
}

// Does every job on a few threads; `one` runs and judges a job and gives
// what it left, which is reported under `what` with how often it came.
void sweep(const std::string& what, const std::vector<Job>& jobs, const std::function<std::string(const Job&)>& one) {
    std::mutex lock;
    std::map<std::string, int> outcomes;
    forEachPoint(jobs.size(), [&](std::size_t i) {
        const std::string outcome = std::string(jobs[i].kill ? "killed" : "EIO") + " -> " + one(jobs[i]);
        std::lock_guard<std::mutex> guard(lock);
        outcomes[outcome]++;
    });
    report(what, outcomes);
}

class InterruptedWrites : public ::testing::Test {
protected:
    void SetUp() override {
        if (::access(kStrace.c_str(), X_OK) != 0) GTEST_SKIP() << "strace is not installed";
    }

};

// --- The save -------------------------------------------------------------

const std::string kOldList = "OLD.ZIP       The old list\r\n >its second line\r\n TWO.ZIP comment\r\n";
const std::string kBefore = "BEFORE.ZIP    The backup before\r\n";

void makeSaveTree(const std::string& root) {
    writeFile(root + "/AREA/FILES.BBS", kOldList);
    writeFile(root + "/AREA/FILES.BAK", kBefore);
}

std::string saveState(const std::string& root, const std::string& newList) {
    const std::string list = orNone(root + "/AREA/FILES.BBS");
    const std::string backup = orNone(root + "/AREA/FILES.BAK");
    const std::string l = list == kOldList ? "old" : list == newList ? "new" : "BROKEN";
    const std::string b = backup == kBefore ? "before" : backup == kOldList ? "old" : "BROKEN";
    return "FILES.BBS " + l + ", FILES.BAK " + b;
}

// Sweeps the save; `straceOptions` go into every run (the traced one too).
void sweepSave(const std::string& what, const std::vector<std::string>& straceOptions, const std::string& spared) {
    bw::test::TempDir reference;
    makeSaveTree(reference.path());
    const bw::test::ChildOptions options = childIn();
    ASSERT_EQ(bw::test::runChild({BW_FILE_HARNESS, "save", reference.path()}, options).exitCode, 0);
    const std::string newList = readFile(reference.file("AREA/FILES.BBS"));
    ASSERT_NE(newList, kOldList);

    bw::test::TempDir traced;
    makeSaveTree(traced.path());
    std::vector<Point> points = callsOf({BW_FILE_HARNESS, "save", traced.path()}, "", straceOptions);
    // A call that the options already tamper with cannot take a second injection.
    std::erase_if(points, [&](const Point& p) { return p.call == spared; });
    ASSERT_GE(points.size(), 10u) << "the trace shows too few calls of the save";
    const std::set<std::string> allowed = {"FILES.BBS old, FILES.BAK before", "FILES.BBS new, FILES.BAK before",
                                           "FILES.BBS new, FILES.BAK old"};

    sweep(what + ": " + std::to_string(points.size()) + " calls", jobsOf(points, true), [&](const Job& job) {
        const bool kill = job.kill;
        bw::test::TempDir tree;
        makeSaveTree(tree.path());
        const auto run = bw::test::runChild(
            underStrace(job.point, kill, {BW_FILE_HARNESS, "save", tree.path()}, straceOptions), options);
        const std::string state = saveState(tree.path(), newList);
        const std::string where = job.where();
        const std::string left = strangers(tree.file("AREA"));
        const std::size_t temporaries = hiddenIn(tree.file("AREA")).size();
        // The save says what it did: success only with the new list in place.
        const bool toldSuccess = run.exitCode == 0 && run.output.rfind("saved", 0) == 0;
        // The next save finds whatever this one left and removes it.
        const bool cleaned =
            temporaries == 0 || (bw::test::runChild({BW_FILE_HARNESS, "save", tree.path()}, options).exitCode == 0 &&
                                 hiddenIn(tree.file("AREA")).empty());
        EXPECT_TRUE(allowed.contains(state)) << where << ": " << state;
        EXPECT_EQ(left, "") << where;
        if (toldSuccess) {
            EXPECT_EQ(state, "FILES.BBS new, FILES.BAK old") << where;
        }
        if (!kill && run.exitCode != 0 && run.exitCode != 3) ADD_FAILURE() << where << " ended with " << run.exitCode;
        EXPECT_TRUE(cleaned) << where;
        return state + (temporaries ? ", a temporary file left (removed by the next save)" : "") +
               (!kill ? (toldSuccess ? ", told saved" : ", told failed") : "");
    });
}

TEST_F(InterruptedWrites, ASaveKilledOrFailingAtEveryCallLeavesWholeLists) { sweepSave("save", {}, ""); }

// Where the file system has no unnamed files the save writes under a
// temporary name of its own; the same sweep, with O_TMPFILE refused.
TEST_F(InterruptedWrites, ASaveWithoutUnnamedFilesLeavesWholeListsToo) {
    bw::test::TempDir traced;
    makeSaveTree(traced.path());
    const int unnamed = ordinalOfCallWith({BW_FILE_HARNESS, "save", traced.path()}, "openat", "O_TMPFILE");
    ASSERT_GT(unnamed, 0);
    sweepSave("save without O_TMPFILE", {"-e", "inject=openat:error=EOPNOTSUPP:when=" + std::to_string(unnamed)},
              "openat");
}

// A save whose owner, mode or directory sync fails says so with the cause:
// before the rename the list and its backup stay as they were; after it the
// save says the list is saved, but not for sure.
TEST_F(InterruptedWrites, AFailedOwnerModeOrDirectorySyncIsToldWithItsCause) {
    const struct {
        const char* injection;
        bool givenAway;  // the list belongs to another user, so the save must give the new one to it
        std::string told;
        std::string state;
    } cases[] = {
        {"inject=fchmod:error=EPERM", false,
         "failed: Cannot create a new C:\\AREA\\FILES.BBS (@): it cannot be given the mode 0640 (Operation not permitted)",
         "FILES.BBS old, FILES.BAK before"},
        {"inject=fchown:error=EPERM", true,
         "failed: Cannot create a new C:\\AREA\\FILES.BBS (@): it cannot be given the owner 1000:1000 of the file it "
         "replaces (Operation not permitted)",
         "FILES.BBS old, FILES.BAK before"},
        {"inject=fsync:error=EIO:when=2+", false,
         "failed: C:\\AREA\\FILES.BBS (@) was saved, but its directory could not be synced: Input/output error",
         "FILES.BBS new, FILES.BAK old"},
    };
    const bw::test::ChildOptions options = childIn();
    bw::test::TempDir reference;
    makeSaveTree(reference.path());
    ASSERT_EQ(bw::test::runChild({BW_FILE_HARNESS, "save", reference.path()}, options).exitCode, 0);
    const std::string newList = readFile(reference.file("AREA/FILES.BBS"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.injection);
        if (c.givenAway && ::geteuid() != 0) continue;
        bw::test::TempDir tree;
        makeSaveTree(tree.path());
        const std::string list = tree.file("AREA/FILES.BBS");
        ASSERT_EQ(::chmod(list.c_str(), 0640), 0);
        if (c.givenAway) {
            ASSERT_EQ(::chown(list.c_str(), 1000, 1000), 0);
        }
        const auto run = bw::test::runChild({kStrace, "-qq", "-o", "/dev/null", "-e", c.injection, "--",
                                             BW_FILE_HARNESS, "save", tree.path()},
                                            options);
        EXPECT_EQ(run.exitCode, 3);
        // The list is named as the BBS knows it and where it lies on the host.
        std::string told = c.told;
        told.replace(told.find('@'), 1, list);
        EXPECT_EQ(run.output, told + "\n");
        EXPECT_EQ(saveState(tree.path(), newList), c.state);
        EXPECT_EQ(hiddenIn(tree.file("AREA")), std::vector<std::string>{});
    }
}

// A directory that cannot be read while the save finds the list in it (its
// name on disk in another case) is told as that, never taken for a list that
// is gone, nor as a list changed by another program: nothing is written.
TEST_F(InterruptedWrites, ADirectoryReadErrorDuringTheSaveIsToldAsSuch) {
    auto makeTree = [](const std::string& root) {
        writeFile(root + "/AREA/files.bbs", kOldList);
        writeFile(root + "/AREA/files.bak", kBefore);
    };
    bw::test::TempDir traced;
    makeTree(traced.path());
    const std::vector<Point> points = callsOf({BW_FILE_HARNESS, "save", traced.path()}, "");
    const auto firstRead =
        std::find_if(points.begin(), points.end(), [](const Point& p) { return p.call == "getdents64"; });
    ASSERT_NE(firstRead, points.end()) << "the save reads no directory";
    bw::test::TempDir tree;
    makeTree(tree.path());
    const bw::test::ChildOptions options = childIn();
    const auto run = bw::test::runChild(
        {kStrace, "-qq", "-o", "/dev/null", "-e", "trace=getdents64", "-e",
         "inject=getdents64:error=EIO:when=" + std::to_string(firstRead->ordinal) + "+", "--", BW_FILE_HARNESS, "save",
         tree.path()},
        options);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.output, "failed: Cannot tell where C:\\AREA\\FILES.BBS is: the directory " + tree.path() +
                              "/AREA cannot be read: Input/output error\n");
    EXPECT_EQ(readFile(tree.file("AREA/files.bbs")), kOldList);
    EXPECT_EQ(readFile(tree.file("AREA/files.bak")), kBefore);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(tree.file("AREA"))) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"files.bak", "files.bbs"}));
}

// --- The copy -------------------------------------------------------------

const std::string kSource = std::string(3000, 'c');
const std::string kDestinationList = "OTHER.ZIP     Already here\r\n";

void makeCopyTree(const std::string& root) {
    bw::testbbs::AreaSpec source{"Source", 1, "C:\\SRC\\", "", 0, 0, 0};
    bw::testbbs::AreaSpec destination{"Destination", 2, "C:\\DST\\", "", 0, 0, 0};
    bw::testbbs::writeSysfile(root + "/LORA/SYSFILE.DAT", {source, destination});
    writeFile(root + "/SRC/FILES.BBS", "BIG.ZIP       The file to copy\r\n");
    writeFile(root + "/SRC/BIG.ZIP", kSource);
    writeFile(root + "/DST/FILES.BBS", kDestinationList);
}

// A copy into a list that ends in an end byte rewrites the list without it
// (an entry behind it would never be read); an upload processor appends a
// line while the new list waits for its rename (held back by strace). The
// line is carried over into the new list, behind the copy's entry.
TEST_F(InterruptedWrites, ALineAppendedWhileACopyRewritesTheListIsCarriedOver) {
    bw::test::TempDir tree;
    makeCopyTree(tree.path());
    writeFile(tree.file("DST/FILES.BBS"), kDestinationList + "\x1A");
    const std::string late = "LATE.ZIP      Uploaded during the copy\r\n";
    const bw::test::ChildOptions options = childIn();
    bw::test::ChildResult run;
    std::thread copier([&] {
        run = bw::test::runChild({kStrace, "-qq", "-o", "/dev/null", "-e", "trace=rename", "-e",
                                  "inject=rename:delay_enter=1500000:when=1", "--", BW_FILE_HARNESS, "copy",
                                  tree.path()},
                                 options);
    });
    bool appended = false;
    for (int attempt = 0; attempt < 3000 && !appended; ++attempt) {
        for (const auto& name : hiddenIn(tree.file("DST"))) {
            if (name.rfind(".FILES.BBS", 0) != 0) continue;
            std::ofstream list(tree.file("DST/FILES.BBS"), std::ios::binary | std::ios::app);
            list << late;
            appended = true;
        }
        if (!appended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    copier.join();
    ASSERT_TRUE(appended) << "the list was never rewritten";
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(readFile(tree.file("DST/FILES.BBS")),
              kDestinationList + "BIG.ZIP       The file to copy\r\n" + late);
    EXPECT_EQ(readFile(tree.file("DST/BIG.ZIP")), kSource);
    EXPECT_EQ(hiddenIn(tree.file("DST")), std::vector<std::string>{});
}

TEST_F(InterruptedWrites, ACopyKilledOrFailingAtEveryCallLeavesNoPartialFile) {
    const bw::test::ChildOptions options = childIn();
    bw::test::TempDir reference;
    makeCopyTree(reference.path());
    ASSERT_EQ(bw::test::runChild({BW_FILE_HARNESS, "copy", reference.path()}, options).exitCode, 0);
    const std::string listWithEntry = readFile(reference.file("DST/FILES.BBS"));
    ASSERT_EQ(readFile(reference.file("DST/BIG.ZIP")), kSource);

    bw::test::TempDir traced;
    makeCopyTree(traced.path());
    const std::vector<Point> points = callsOf({BW_FILE_HARNESS, "copy", traced.path()}, "", {}, "/DST");
    ASSERT_GE(points.size(), 10u);
    // The output is the destination.
    const std::vector<Job> jobs = jobsOf(points);
    sweep("copy: " + std::to_string(points.size()) + " calls, " + std::to_string(jobs.size()) + " runs", jobs,
          [&](const Job& job) {
        const bool kill = job.kill;
        bw::test::TempDir tree;
        makeCopyTree(tree.path());
        const auto run = bw::test::runChild(underStrace(job.point, kill, {BW_FILE_HARNESS, "copy", tree.path()}), options);
        const std::string copy = orNone(tree.file("DST/BIG.ZIP"));
        const std::string list = orNone(tree.file("DST/FILES.BBS"));
        const std::string c = copy == "<none>" ? "no copy" : copy == kSource ? "whole copy" : "BROKEN copy";
        const std::string l = list == kDestinationList ? "list as it was" : list == listWithEntry ? "entry added" : "BROKEN list";
        const std::string where = job.where();
        const std::string left = strangers(tree.file("DST"));
        const std::size_t temporaries = hiddenIn(tree.file("DST")).size();
        // The next copy (of a file that is not there yet) removes what this one left.
        bool cleaned = true;
        if (temporaries != 0) {
            fs::remove(tree.file("DST/BIG.ZIP"));
            writeFile(tree.file("DST/FILES.BBS"), kDestinationList);
            cleaned = bw::test::runChild({BW_FILE_HARNESS, "copy", tree.path()}, options).exitCode == 0 &&
                      hiddenIn(tree.file("DST")).empty();
        }
        EXPECT_NE(c, "BROKEN copy") << where;
        EXPECT_NE(l, "BROKEN list") << where;
        // An entry never stands for a copy that is not there.
        if (l == "entry added") {
            EXPECT_EQ(c, "whole copy") << where;
        }
        if (run.exitCode == 0) {
            EXPECT_EQ(c + ", " + l, "whole copy, entry added") << where;
        }
        EXPECT_EQ(left, "") << where;
        EXPECT_TRUE(cleaned) << where;
        return c + ", " + l + (temporaries ? ", a temporary file left (removed by the next copy)" : "") +
               (!kill ? (run.exitCode == 0 ? ", told copied" : ", told failed") : "");
    });
}

// --- The nightly lists ------------------------------------------------------

std::string lastLine(const std::string& text) {
    const auto end = text.size() >= 2 ? text.rfind("\r\n", text.size() - 3) : std::string::npos;
    return end == std::string::npos ? text : text.substr(end + 2);
}

// A generated list as it stands: the previous one, the complete new one,
// another complete one (its closing block at its end), or broken.
std::string classify(const std::string& list, const std::string& previous, const std::string& complete) {
    if (list == previous) return "previous";
    if (list == complete) return "new";
    if (list.find("\r\n A total of ") != std::string::npos && lastLine(list) == lastLine(complete) &&
        list.substr(0, 80) == complete.substr(0, 80))
        return "whole, other contents";
    return "BROKEN";
}

class NightlyTree {
public:
    NightlyTree() {
        bw::testbbs::AreaSpec utilities{"Utilities", 1, "C:\\FILES\\UTIL\\", "", 0, 0, 0};
        bbs.writeAreas({utilities});
        bbs.writeList(utilities, {"ONE.ZIP The first", "TWO.ZIP The second"});
        bbs.writeAreaFile(utilities, "ONE.ZIP", "1111", bw::testbbs::localNoon(1999, 1, 2));
        bbs.writeAreaFile(utilities, "TWO.ZIP", "22", bw::testbbs::localNoon(1999, 1, 3));
        bbs.writeSettings({"AllFilesList C:\\LISTS\\ALLFILES.TXT", "NewFilesList C:\\LISTS\\NEWFILES.TXT"});
        writeFile(all(), "the previous all-files list\r\n");
        writeFile(fresh(), "the previous new-files list\r\n");
    }
    std::string all() const { return bbs.host("C:\\LISTS\\ALLFILES.TXT"); }
    std::string fresh() const { return bbs.host("C:\\LISTS\\NEWFILES.TXT"); }
    std::string lists() const { return bbs.host("C:\\LISTS\\"); }
    bw::testbbs::TestBbs bbs;
};

TEST_F(InterruptedWrites, TheNightlyListsKilledOrFailingAtEveryCallAreThePreviousOrTheWholeNewOnes) {
    NightlyTree reference;
    ASSERT_EQ(bw::test::runChild({BW_BINARY, "FileList"}, childIn(reference.bbs.runDirectory())).exitCode, 0);
    const std::string newAll = readFile(reference.all());
    const std::string newFresh = readFile(reference.fresh());

    NightlyTree traced;
    const std::vector<Point> points = callsOf({BW_BINARY, "FileList"}, traced.bbs.runDirectory());
    ASSERT_GE(points.size(), 10u);

    // The output is the lists' directory.
    const std::vector<Job> jobs = jobsOf(points);
    ASSERT_GE(jobs.size(), points.size() + 10);

    sweep("nightly lists: " + std::to_string(points.size()) + " calls, " + std::to_string(jobs.size()) + " runs",
          jobs, [&](const Job& job) {
        const bool kill = job.kill;
        NightlyTree tree;
        const bw::test::ChildOptions here = childIn(tree.bbs.runDirectory());
        const auto run = bw::test::runChild(underStrace(job.point, kill, {BW_BINARY, "FileList"}), here);
        const std::string all = orNone(tree.all());
        const std::string fresh = orNone(tree.fresh());
        const std::string a = classify(all, "the previous all-files list\r\n", newAll);
        const std::string n = classify(fresh, "the previous new-files list\r\n", newFresh);
        const std::string where = job.where();
        const std::string left = strangers(tree.lists());
        const std::size_t temporaries = hiddenIn(tree.lists()).size();
        // The next run removes what this one left.
        const bool cleaned = temporaries == 0 || (bw::test::runChild({BW_BINARY, "FileList"}, here).exitCode == 0 &&
                                                  hiddenIn(tree.lists()).empty());
        EXPECT_NE(a, "BROKEN") << where << "\n" << run.output;
        EXPECT_NE(n, "BROKEN") << where << "\n" << run.output;
        // Other contents come only from a run that met an input it could not read.
        if (kill) {
            EXPECT_NE(a, "whole, other contents") << where;
            EXPECT_NE(n, "whole, other contents") << where;
        }
        const bool told = run.output.find("cannot be read") != std::string::npos ||
                          run.output.find("cannot all be examined") != std::string::npos ||
                          run.output.find("Unable to") != std::string::npos;
        // Lists that differ from a whole run's are written only with a word
        // on the console about what could not be read.
        if ((a + n).find("other") != std::string::npos) {
            EXPECT_TRUE(told) << where << "\n" << run.output;
        }
        EXPECT_EQ(left, "") << where;
        EXPECT_TRUE(cleaned) << where;
        return "all-files " + a + ", new-files " + n +
               (temporaries ? ", a temporary file left (removed by the next run)" : "") +
               (!kill ? ", exit code " + std::to_string(run.exitCode) : "") +
               ((a + n).find("other") != std::string::npos ? (told ? ", told" : ", not told (" + where + ")") : "");
    });
}

// What could not be read is said beneath its area's line, and the run goes
// on: a listed file whose stat fails shows as off-line, an area directory
// that cannot be opened leaves all its files off-line.
TEST_F(InterruptedWrites, AFileOrDirectoryThatCannotBeExaminedIsTold) {
    const struct {
        std::string call, text;
    } cases[] = {{"newfstatat", "\"ONE.ZIP\""}, {"openat", "FILES/UTIL/\""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call + " " + c.text);
        NightlyTree tree;
        const std::string here = tree.bbs.runDirectory();
        const int ordinal = ordinalOfCallWith({BW_BINARY, "FileList"}, c.call, c.text, here);
        ASSERT_GT(ordinal, 0);
        const auto run =
            bw::test::runChild(underStrace({c.call, ordinal}, false, {BW_BINARY, "FileList"}), childIn(here));
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_NE(run.output.find("\n        (the area's files cannot all be examined: Input/output error; those are "
                                  "listed as off-line)\n"),
                  std::string::npos)
            << run.output;
        EXPECT_NE(readFile(tree.all()).find("ONE.ZIP"), std::string::npos);
    }
}

}  // namespace

// --- Import -----------------------------------------------------------------

const std::string kImportedList = "OLD.ZIP       Listed before\r\n >its second line\r\n";
const std::string kImportedBefore = "BEFORE.ZIP    The backup before\r\n";

class ImportTree {
public:
    ImportTree() {
        const bw::testbbs::AreaSpec uploads{"Uploads", 1, "C:\\FILES\\UP\\", "", 0, 0, 0};
        bbs.writeAreas({uploads});
        bbs.writeSettings();
        writeFile(area() + "FILES.BBS", kImportedList);
        writeFile(area() + "FILES.BAK", kImportedBefore);
        const std::time_t old = bw::testbbs::localNoon(2024, 3, 1);
        bbs.writeAreaFile(uploads, "OLD.ZIP", "old", old);
        bbs.writeAreaFile(uploads, "NEW.TXT", "a new upload", old);
        bbs.writeAreaFile(uploads, "ZZZ.TXT", "another new upload", old);
    }
    std::string area() const { return bbs.host("C:\\FILES\\UP\\"); }
    bw::testbbs::TestBbs bbs;
};

// An Import that adds two entries to one area, killed at every file system
// call once it has touched the area's directory, and with every call failing
// in turn: the list is the old one or the old one with both entries, the
// backup the one before or the old list; it says it added only what stands
// in the list, and the next run leaves no temporary behind.
TEST_F(InterruptedWrites, AnImportKilledOrFailingAtEveryCallLeavesWholeLists) {
    ImportTree reference;
    ASSERT_EQ(bw::test::runChild({BW_BINARY, "Import"}, childIn(reference.bbs.runDirectory())).exitCode, 0);
    const std::string newList = readFile(reference.area() + "FILES.BBS");
    ASSERT_EQ(newList, kImportedList + "NEW.TXT       <No description available>\r\n"
                                       "ZZZ.TXT       <No description available>\r\n");

    ImportTree traced;
    const std::vector<Point> points = callsOf({BW_BINARY, "Import"}, traced.bbs.runDirectory(), {}, "/FILES/UP");
    ASSERT_GE(points.size(), 10u);
    const std::vector<Job> jobs = jobsOf(points);
    const std::set<std::string> allowed = {"FILES.BBS old, FILES.BAK before", "FILES.BBS new, FILES.BAK before",
                                           "FILES.BBS new, FILES.BAK old"};

    sweep("import: " + std::to_string(points.size()) + " calls, " + std::to_string(jobs.size()) + " runs", jobs,
          [&](const Job& job) {
        const bool kill = job.kill;
        ImportTree tree;
        const bw::test::ChildOptions here = childIn(tree.bbs.runDirectory());
        const auto run = bw::test::runChild(underStrace(job.point, kill, {BW_BINARY, "Import"}), here);
        const std::string list = orNone(tree.area() + "FILES.BBS");
        const std::string backup = orNone(tree.area() + "FILES.BAK");
        const std::string oneOfThem = [&] {
            for (const char* name : {"NEW.TXT", "ZZZ.TXT"}) {
                if (list == kImportedList + std::string(name) + "       <No description available>\r\n") return "one";
            }
            return "BROKEN";
        }();
        const std::string state = std::string("FILES.BBS ") +
                                  (list == kImportedList ? "old" : list == newList ? "new" : oneOfThem) +
                                  ", FILES.BAK " +
                                  (backup == kImportedBefore ? "before" : backup == kImportedList ? "old" : "BROKEN");
        const std::string where = job.where();
        const std::string left = strangers(tree.area());
        const std::size_t temporaries = hiddenIn(tree.area()).size();
        const bool toldAdded = run.exitCode == 0 && run.output.find("2 files added to 1 area") != std::string::npos;
        const bool cleaned = temporaries == 0 || (bw::test::runChild({BW_BINARY, "Import"}, here).exitCode == 0 &&
                                                  hiddenIn(tree.area()).empty());
        // A file that could not be examined is named, and the run ends with 1;
        // the other is added.
        if (state == "FILES.BBS one, FILES.BAK old") {
            EXPECT_TRUE(!kill && run.exitCode == 1 && run.output.find(": cannot be examined: ") != std::string::npos)
                << where << "\n" << run.output;
        } else {
            EXPECT_TRUE(allowed.contains(state)) << where << ": " << state << "\n" << run.output;
        }
        // Nothing added is told as such, or the run ends with 1 and says why.
        if (!kill && run.exitCode == 0 && state == "FILES.BBS old, FILES.BAK before") ADD_FAILURE() << where << "\n" << run.output;
        if (toldAdded) {
            EXPECT_EQ(state, "FILES.BBS new, FILES.BAK old") << where;
        }
        if (!kill && run.exitCode != 0 && run.exitCode != 1) ADD_FAILURE() << where << " ended with " << run.exitCode;
        EXPECT_EQ(left, "") << where;
        EXPECT_TRUE(cleaned) << where;
        return state + (temporaries ? ", a temporary file left (removed by the next run)" : "") +
               (!kill ? ", exit code " + std::to_string(run.exitCode) : "");
    });
}
