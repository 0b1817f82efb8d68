// Check over a BBS big enough that its areas are checked ahead on threads:
// the report (text and JSON), its counts and its exit code must be those of
// one thread, byte for byte, whatever the number of threads, on a tree with
// every kind of finding, copies across areas and directories two areas
// share among them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/faulty_bbs.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"
#include "support/threads_started.h"
#include "testbbs/test_bbs.h"

namespace {

using bw::testbbs::TestBbs;

const std::string kStrace = "/usr/bin/strace";

bw::test::RunResult check(const TestBbs& bbs, std::vector<std::string> words) {
    words.insert(words.begin(), "Check");
    bw::test::RunOptions options;
    options.workingDirectory = bbs.runDirectory();
    return bw::test::runBinary(words, options);
}

// How many threads a Check run started.
int threadsStarted(const TestBbs& bbs, std::vector<std::string> words) {
    words.insert(words.begin(), "Check");
    return bw::test::threadsStartedBy(words, bbs.runDirectory(), 3);
}

class CheckThreads : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        bbs_ = new TestBbs;
        bw::test::writeBigFaultyBbs(*bbs_);
        bbs_->writeSettings();
    }
    static void TearDownTestSuite() {
        delete bbs_;
        bbs_ = nullptr;
    }
    static TestBbs* bbs_;
};

TestBbs* CheckThreads::bbs_ = nullptr;

TEST_F(CheckThreads, TheReportIsThatOfOneThread) {
    const std::vector<std::vector<std::string>> wordings = {{}, {"Json"}, {"Archives"}, {"NoCD", "Json"}};
    for (const std::vector<std::string>& words : wordings) {
        std::vector<std::string> alone = words;
        alone.push_back("Threads:1");
        const bw::test::RunResult one = check(*bbs_, alone);
        ASSERT_EQ(one.exitCode, 3);
        if (words.empty()) {
            // The tree holds what it should: every kind of finding, the
            // copies across areas, and no temporary twice.
            for (const std::string kind : {"missing    ", "unlisted   ", "empty      ", "badname    ", "cut        ",
                                           "nodir      ", "nolist     ", "unreadable ", "temporary  ", "duplicate  "})
                EXPECT_NE(one.output.find("\n" + kind), std::string::npos) << kind << one.output;
            EXPECT_NE(one.output.find("temporary  area 101 [Filler 1]: "), std::string::npos);
            EXPECT_EQ(one.output.find("temporary  area 199 "), std::string::npos) << "filler 1's directory is its";
            EXPECT_EQ(one.output.find("temporary  area 9 "), std::string::npos) << "the clean area's directory is its";
            EXPECT_NE(one.output.find("total      34 of 34 areas checked: "), std::string::npos) << one.output;
        }
        if (words == std::vector<std::string>{"Archives"}) {
            EXPECT_NE(one.output.find("\nbadarchive "), std::string::npos) << one.output;
        }
        for (const std::string threads : {"", "Threads:2", "Threads:4", "threads:16"}) {
            std::vector<std::string> many = words;
            if (!threads.empty()) many.push_back(threads);
            const bw::test::RunResult run = check(*bbs_, many);
            EXPECT_EQ(run.exitCode, one.exitCode) << threads;
            EXPECT_TRUE(run.output == one.output) << "Check " << testing::PrintToString(many)
                                                  << " differs from one thread";
        }
    }
}

// Without threads the test above would prove nothing.
TEST_F(CheckThreads, ABigBbsIsCheckedOnThreadsAndThreads1OnOne) {
    if (::access(kStrace.c_str(), X_OK) != 0) GTEST_SKIP() << "strace is not installed";
    EXPECT_GE(threadsStarted(*bbs_, {}), 1);
    EXPECT_EQ(threadsStarted(*bbs_, {"Threads:1"}), 0);
}

}  // namespace
