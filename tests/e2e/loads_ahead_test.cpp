// FileList over a BBS big enough that areas are loaded ahead on threads: the
// lists and the console lines must be those of a run on one thread, byte for
// byte, whatever the number of threads; a small BBS starts no thread at all.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"
#include "support/threads_started.h"
#include "testbbs/test_bbs.h"

namespace {

using bw::testbbs::AreaSpec;
using bw::testbbs::TestBbs;

// Generates a BBS, runs the real binary's FileList over it, and compares what it prints and the
// two lists it writes with those of a run on one thread. makeBbs must come first, since the runs
// read and write inside that BBS; a later run overwrites the lists, so an Outcome holds copies
// taken right after its own run. Faults, kills and thread counts come from strace, and the checks
// that need it are skipped where it is not installed. areaBlocks and notesBeneathAreas split the
// outputs by area number, so that a changed area can be matched with its note.
const std::string kStrace = "/usr/bin/strace";

struct Outcome {
    int exitCode = -1;
    std::string console;
    std::string allFiles;
    std::string newFiles;
};

class LoadsAhead : public ::testing::Test {
protected:
    // Areas of every kind, side by side: sizes from none to more than the
    // table holds, lists that are missing, unreadable or elsewhere,
    // excluded and CD-ROM areas, files missing from disk and new ones.
    void makeBbs(TestBbs& bbs, int areaCount) {
        std::vector<AreaSpec> areas;
        for (int i = 1; i <= areaCount; ++i) {
            // The last three fields repeat with periods 3, 7 and 11, so the values meet in many
            // combinations: area 77 has both the 100 and the 1.
            AreaSpec area{"Area " + std::to_string(i), static_cast<std::int16_t>(i),
                          "C:\\FILES\\A" + std::to_string(i) + "\\", "", static_cast<std::uint16_t>(i % 3),
                          static_cast<std::uint8_t>(i % 7 == 0 ? 100 : 0), static_cast<std::uint8_t>(i % 11 == 0)};
            // The periods 13, 17 and 19 of the unusual lists never meet in a BBS of up to 220
            // areas, since the smallest product is 13 * 17 = 221. An area therefore has at most
            // one of these peculiarities.
            if (i % 17 == 0) area.fileListPath = "C:\\LISTS\\A" + std::to_string(i) + ".BBS";
            areas.push_back(area);
        }
        bbs.writeAreas(areas);
        bw::testbbs::makeDirectories(bbs.host("C:\\LISTS\\"));
        // New files need a date relative to the run: NewFilesDays is 10, and a fixed date would
        // soon fall outside it, as the 1999 dates below do.
        const std::time_t today = std::time(nullptr);
        for (const AreaSpec& area : areas) {
            const int i = area.number;
            if (i % 13 == 0) continue;  // no list at all
            if (i % 19 == 0) {
                // Something that is no list takes its name.
                bw::testbbs::makeDirectories(bbs.host(area.downloadPath) + "FILES.BBS");
                continue;
            }
            // Area 30 goes past the 2048 entries the table holds, and area 40 stays below that.
            // The others get 0 to 60 files: area 5 gets 35, and area 61 gets none, because 61 * 7
            // is a multiple of 61.
            const int files = i == 30 ? 2100 : i == 40 ? 1500 : (i * 7) % 61;
            // The literal is split after \x0E because the c of "coloured" is a hex digit and would
            // be read as part of the escape.
            std::vector<std::string> lines = {" -- area " + std::to_string(i) + " \x16\x01\x0E" "coloured --"};
            for (int f = 0; f < files; ++f) {
                const std::string name = "F" + std::to_string(f) + ".ZIP";
                lines.push_back(name + " File " + std::to_string(f) + " of area " + std::to_string(i) +
                                (f % 5 == 0 ? std::string(60, 'd') : std::string()));
                if (f % 4 == 1) lines.push_back(" >and a second line \xB0\xB1\xB2");
                if (f % 9 == 3) continue;  // listed, not on disk
                // Odd files lie on disk in lower case while the list names them in capitals, so
                // finding them takes a match that ignores case. For f = 1 the list says F1.ZIP and
                // the disk holds f1.zip, 1 byte long and dated 2 February 1999. Days stop at 28 so
                // that they exist in every month.
                const std::string onDisk = f % 2 == 0 ? name : "f" + std::to_string(f) + ".zip";
                bbs.writeAreaFile(area, onDisk, std::string(static_cast<std::size_t>(f % 37), 'x'),
                                  f % 3 == 0 ? today : bw::testbbs::localNoon(1999, 1 + f % 12, 1 + f % 28));
            }
            bbs.writeList(area, lines);
        }
        bbs.writeSettings({"AllFilesList C:\\LISTS\\ALLFILES.TXT", "NewFilesList C:\\LISTS\\NEWFILES.TXT",
                           "MaxLevel Normal", "NewFilesDays 10"});
    }

    Outcome fileList(TestBbs& bbs, const std::string& options) {
        bw::test::RunOptions run;
        run.workingDirectory = bbs.runDirectory();
        std::vector<std::string> arguments = {"FileList"};
        // An empty string stands for FileList without an option; pushed as it is, it would still
        // reach the program as an argument.
        if (!options.empty()) arguments.push_back(options);
        const auto result = bw::test::runBinary(arguments, run);
        return {result.exitCode, result.output, bw::testbbs::readFile(bbs.host("C:\\LISTS\\ALLFILES.TXT")),
                bw::testbbs::readFile(bbs.host("C:\\LISTS\\NEWFILES.TXT"))};
    }

    // FileList with strace's options (following every thread).
    Outcome fileListUnderStrace(TestBbs& bbs, const std::vector<std::string>& straceOptions) {
        // The trace goes to /dev/null and -qq silences strace's own messages, so that neither
        // mixes with the console output compared with a plain run.
        std::vector<std::string> command = {kStrace, "-f", "-qq", "-o", "/dev/null"};
        command.insert(command.end(), straceOptions.begin(), straceOptions.end());
        command.insert(command.end(), {"--", BW_BINARY, "FileList"});
        bw::test::ChildOptions child;
        child.workingDirectory = bbs.runDirectory();
        // LeakSanitizer does not work under ptrace, which strace uses, and would make a sanitized
        // build fail at its exit.
        child.environment = {"ASAN_OPTIONS=detect_leaks=0"};
        const auto result = bw::test::runChild(command, child);
        return {result.exitCode, result.output, bw::testbbs::readFile(bbs.host("C:\\LISTS\\ALLFILES.TXT")),
                bw::testbbs::readFile(bbs.host("C:\\LISTS\\NEWFILES.TXT"))};
    }

    // How many threads a FileList run started.
    int threadsStarted(TestBbs& bbs, const std::string& options, std::vector<std::string> launcher = {}) {
        std::vector<std::string> words = {"FileList"};
        if (!options.empty()) words.push_back(options);
        return bw::test::threadsStartedBy(words, bbs.runDirectory(), 0, std::move(launcher));
    }

    // How many writes a FileList run makes (to the lists and the console).
    int writesMade(TestBbs& bbs) {
        bw::test::TempDir traceDir;
        const std::string trace = traceDir.file("trace");
        bw::test::ChildOptions child;
        child.workingDirectory = bbs.runDirectory();
        child.environment = {"ASAN_OPTIONS=detect_leaks=0"};
        EXPECT_EQ(
            bw::test::runChild({kStrace, "-f", "-qq", "-o", trace, "-e", "trace=write", BW_BINARY, "FileList"}, child)
                .exitCode,
            0);
        std::ifstream in(trace);
        int writes = 0;
        for (std::string line; std::getline(in, line);)
            if (line.find("write(") != std::string::npos) ++writes;
        return writes;
    }
};

TEST_F(LoadsAhead, TheListsAndTheConsoleAreThoseOfOneThread) {
    TestBbs bbs;
    makeBbs(bbs, 220);
    const Outcome one = fileList(bbs, "Threads:1");
    ASSERT_EQ(one.exitCode, 0);
    // The fixture holds what it should: a big area, off-line files, new ones.
    ASSERT_NE(one.console.find("   30 - Area 30"), std::string::npos);
    // Area 30 lists 2100 files, of which the 2048 that fit remain.
    ASSERT_NE(one.console.find("2048 file(s)"), std::string::npos);
    ASSERT_NE(one.console.find("(list cut"), std::string::npos);
    // Area 40 has a heading line and 1500 entries, 1501 together; its 375 second lines are not in
    // that number.
    ASSERT_NE(one.console.find("1501 file(s)"), std::string::npos);
    ASSERT_NE(one.console.find("(excluded)"), std::string::npos);
    ASSERT_NE(one.console.find("FILES.BBS cannot be read"), std::string::npos);
    ASSERT_NE(one.allFiles.find("Off-Line"), std::string::npos);
    ASSERT_NE(one.newFiles.find("Area# 1 - Area 1"), std::string::npos);
    // The empty string leaves the number of threads to the program. The last option is in lower
    // case, so its name has to be accepted that way too.
    for (const std::string options : {"", "Threads:2", "Threads:8", "threads:64"}) {
        const Outcome many = fileList(bbs, options);
        EXPECT_EQ(many.exitCode, 0) << options;
        EXPECT_EQ(many.console, one.console) << options;
        // Comparing inside EXPECT_TRUE keeps a failure short; EXPECT_EQ would print both lists.
        EXPECT_TRUE(many.allFiles == one.allFiles) << options << ": ALLFILES.TXT differs";
        EXPECT_TRUE(many.newFiles == one.newFiles) << options << ": NEWFILES.TXT differs";
    }
    // Threads the system refuses are done without.
    if (::access(kStrace.c_str(), X_OK) == 0) {
        // The first refusal hits each thread asked for. The second lets one start and refuses from
        // the caller's second call on, so the run has to go on with fewer threads than it wanted.
        for (const std::string refusal : {"clone3:error=EAGAIN", "clone3:error=EAGAIN:when=2+"}) {
            const Outcome refused = fileListUnderStrace(bbs, {"-e", "trace=clone3", "-e", "inject=" + refusal});
            EXPECT_EQ(refused.exitCode, 0) << refusal;
            EXPECT_EQ(refused.console, one.console) << refusal;
            EXPECT_TRUE(refused.allFiles == one.allFiles && refused.newFiles == one.newFiles) << refusal;
        }
    }
}

// Each area's part of a list, by its "Area# N - " header; the closing
// totals are left out.
std::map<int, std::string> areaBlocks(std::string list) {
    // Without a total, rfind returns npos and min keeps the list whole.
    list.resize(std::min(list.size(), list.rfind(" A total of ")));
    std::map<int, std::string> blocks;
    const std::string mark = " Area# ";
    // Text before the first header belongs to no block. After the last header next is npos, so the
    // length is far too large and substr stops at the end of the string. atoi ends at the blank
    // after the number: " Area# 12 - " gives 12.
    for (std::size_t at = list.find(mark); at != std::string::npos;) {
        const std::size_t next = list.find(mark, at + 1);
        blocks[std::atoi(list.c_str() + at + mark.size())] = list.substr(at, next - at);
        at = next;
    }
    return blocks;
}

// What the console said beneath each area's line.
std::map<int, std::string> notesBeneathAreas(const std::string& console) {
    std::map<int, std::string> notes;
    std::istringstream in(console);
    int area = 0;
    for (std::string line; std::getline(in, line);) {
        // The number of an area is right-aligned in five columns, so "   30 - Area 30" has its
        // dash part at position 5. The length is tested first because compare throws when the
        // position lies past the end. A note has blanks there, so it falls through to the second
        // test and goes to the area read last.
        if (line.size() > 8 && line.compare(5, 3, " - ") == 0) area = std::atoi(line.c_str());
        else if (line.rfind("        (", 0) == 0) notes[area] += line + "\n";
    }
    return notes;
}

TEST_F(LoadsAhead, WhatALoadingThreadCouldNotExamineIsToldBeneathItsArea) {
    if (::access(kStrace.c_str(), X_OK) != 0) GTEST_SKIP() << "strace is not installed";
    TestBbs bbs;
    makeBbs(bbs, 220);
    const Outcome whole = fileList(bbs, "Threads:1");
    ASSERT_EQ(whole.exitCode, 0);
    // Every 25th directory read of each thread fails: areas loaded on
    // any thread lose their files' sizes and dates.
    const Outcome hurt = fileListUnderStrace(
        bbs, {"-e", "trace=getdents64", "-e", "inject=getdents64:error=EIO:when=25+25"});
    EXPECT_EQ(hurt.exitCode, 0);
    const auto wholeBlocks = areaBlocks(whole.allFiles);
    const auto hurtBlocks = areaBlocks(hurt.allFiles);
    // An area lost from the second list has to stop the test here, before at() throws on it below.
    ASSERT_EQ(hurtBlocks.size(), wholeBlocks.size());
    const auto notes = notesBeneathAreas(hurt.console);
    int differing = 0;
    for (const auto& [area, block] : wholeBlocks) {
        // A note without a difference is accepted; a difference without a note is not.
        if (hurtBlocks.at(area) == block) continue;
        ++differing;
        // An area without notes yields npos, which fails the check where at() would throw.
        EXPECT_NE(notes.count(area) ? notes.at(area).find("cannot all be examined: Input/output error")
                                    : std::string::npos,
                  std::string::npos)
            << "area " << area << " is listed otherwise without a word";
    }
    // Had no fault changed a block, the loop would have passed without checking anything.
    EXPECT_GE(differing, 2) << "the faults hardly landed";
}

TEST_F(LoadsAhead, AThreadedRunKilledAnywhereLeavesThePreviousListsOrTheWholeNewOnes) {
    if (::access(kStrace.c_str(), X_OK) != 0) GTEST_SKIP() << "strace is not installed";
    TestBbs bbs;
    makeBbs(bbs, 220);
    const Outcome previous = fileList(bbs, "");
    ASSERT_EQ(previous.exitCode, 0);
    bw::testbbs::writeFile(bbs.host("C:\\FILES\\A5\\F1.ZIP"), std::string(4321, 'n'));
    const Outcome next = fileList(bbs, "");
    ASSERT_NE(next.allFiles, previous.allFiles);
    const std::string all = bbs.host("C:\\LISTS\\ALLFILES.TXT"), news = bbs.host("C:\\LISTS\\NEWFILES.TXT");
    // Killed while the threads load (their stats), while the lists are
    // written (early, halfway and late: the count of a run under the
    // sanitizers varies a little with the writes of their own), and while
    // they are put in place.
    const int writes = writesMade(bbs);
    ASSERT_GT(writes, 6);
    const std::vector<std::string> points = {"newfstatat:when=40",
                                             "newfstatat:when=700",
                                             "newfstatat:when=2500",
                                             "write:when=3",
                                             "write:when=" + std::to_string(writes / 2),
                                             "write:when=" + std::to_string(writes * 3 / 4),
                                             "fsync:when=1",
                                             "rename:when=1",
                                             "rename:when=2"};
    for (const std::string& point : points) {
        bw::testbbs::writeFile(all, previous.allFiles);
        bw::testbbs::writeFile(news, previous.newFiles);
        const std::string call = point.substr(0, point.find(':'));
        const Outcome killed = fileListUnderStrace(
            bbs, {"-e", "trace=" + call, "-e", "inject=" + call + ":signal=KILL" + point.substr(point.find(':'))});
        EXPECT_NE(killed.exitCode, 0) << point << ": the run was not killed";
        EXPECT_TRUE(killed.allFiles == previous.allFiles || killed.allFiles == next.allFiles) << point;
        EXPECT_TRUE(killed.newFiles == previous.newFiles || killed.newFiles == next.newFiles) << point;
    }
}

// Four areas of 2048 entries: some 3.5 MB of all-files list, enough for a
// threaded run to sync it on the side. The files are off-line.
void makeBbsOfABigList(TestBbs& bbs) {
    std::vector<AreaSpec> areas;
    for (std::int16_t i = 1; i <= 4; ++i)
        areas.push_back({"Area " + std::to_string(i), i, "C:\\FILES\\A" + std::to_string(i) + "\\", ""});
    bbs.writeAreas(areas);
    bw::testbbs::makeDirectories(bbs.host("C:\\LISTS\\"));
    for (const AreaSpec& area : areas) {
        bw::testbbs::makeDirectories(bbs.host(area.downloadPath));
        std::vector<std::string> lines;
        for (int f = 0; f < 2048; ++f) lines.push_back("F" + std::to_string(f) + ".ZIP " + std::string(400, 'd'));
        bbs.writeList(area, lines);
    }
    bbs.writeSettings({"AllFilesList C:\\LISTS\\ALLFILES.TXT", "NewFilesList C:\\LISTS\\NEWFILES.TXT"});
}

TEST_F(LoadsAhead, ThreadsStartOnlyWhereTheyPay) {
    if (::access(kStrace.c_str(), X_OK) != 0) GTEST_SKIP() << "strace is not installed";
    TestBbs small;
    makeBbs(small, 12);
    EXPECT_EQ(threadsStarted(small, ""), 0) << "a BBS of a dozen small areas is scanned on one thread";

    TestBbs big;
    makeBbs(big, 120);
    EXPECT_EQ(threadsStarted(big, "Threads:1"), 0);
    EXPECT_EQ(threadsStarted(big, "Threads:3"), 2);
    if (std::thread::hardware_concurrency() > 1) {
        EXPECT_GE(threadsStarted(big, ""), 1);
    }
    // A run held to one processor does not share it out.
    if (::access("/usr/bin/taskset", X_OK) == 0) {
        EXPECT_EQ(threadsStarted(big, "", {"/usr/bin/taskset", "-c", "0"}), 0);
    }
    // Threads:N bounds every thread of the run, even where the list is big
    // enough for a run that chooses its own threads to sync it on the side.
    TestBbs bigList;
    makeBbsOfABigList(bigList);
    EXPECT_EQ(threadsStarted(bigList, "Threads:2"), 1);
    EXPECT_EQ(threadsStarted(bigList, "Threads:1"), 0);
}

}  // namespace

// A threaded run syncs a large list's data on the side as it writes it: a
// failure there is the list's failure, told as such, and the previous list
// stays. (Its final sync is another call, which the injection leaves alone.)
TEST_F(LoadsAhead, AListWhoseSyncOnTheSideFailsIsNotPutInPlace) {
    if (::access(kStrace.c_str(), X_OK) != 0) GTEST_SKIP() << "strace is not installed";
    if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one processor: the run makes no thread";
    TestBbs bbs;
    makeBbsOfABigList(bbs);
    const std::string all = bbs.host("C:\\LISTS\\ALLFILES.TXT");
    bw::testbbs::writeFile(all, "the previous list\r\n");
    const Outcome failed = fileListUnderStrace(bbs, {"-e", "trace=fdatasync", "-e", "inject=fdatasync:error=EIO"});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_NE(failed.console.find("Unable to write the all-files list"), std::string::npos) << failed.console;
    EXPECT_NE(failed.console.find(": Input/output error\n"), std::string::npos) << failed.console;
    EXPECT_EQ(failed.allFiles, "the previous list\r\n");
    // Without the failure the same run puts the list in place.
    const Outcome whole = fileList(bbs, "");
    EXPECT_EQ(whole.exitCode, 0);
    EXPECT_GT(whole.allFiles.size(), 3u << 20);
}
