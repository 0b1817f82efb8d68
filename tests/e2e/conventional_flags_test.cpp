// The conventional flags and the first run's pointer, as a newcomer meets
// them: from a directory that holds no settings at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace {

using bw::test::RunResult;

// The tests pass a fresh temporary directory, so no settings file can be found there. The time
// limit bounds a run that waits for input instead of ending.
RunResult runIn(const std::string& directory, const std::vector<std::string>& arguments) {
    bw::test::RunOptions options;
    options.workingDirectory = directory;
    options.timeoutSeconds = 30;
    return bw::test::runBinary(arguments, options);
}

TEST(ConventionalFlags, HelpAndVersionNeedNoSettings) {
    bw::test::TempDir empty;
    const RunResult help = runIn(empty.path(), {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // rfind with position 0 matches only at the very start, so the usage text must come before
    // anything else, the banner included.
    EXPECT_EQ(help.output.rfind("Usage: brindlewicket", 0), 0u) << help.output;
    for (const char* word : {"FileList", "BestDownload", "NoCD", "Group:", "Compress:", "BRINDLEW.CFG",
                             "BRINDLEW.HLP", "Exit codes"}) {
        EXPECT_NE(help.output.find(word), std::string::npos) << word;
    }
    EXPECT_EQ(help.output.find("Unable to find"), std::string::npos) << "the settings were read";

    const RunResult version = runIn(empty.path(), {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // Equality, not a search: the version line stands alone, without the blank lines the banner
    // has around it in a command run.
    EXPECT_EQ(version.output, "Brindlewicket version 0.25\xC3\x9F\n");
}

// Only as the first word: later on they are words of the command line, and
// FileList takes no such word (the line that says so: command_line_refusal_test).
TEST(ConventionalFlags, AFlagBehindACommandWordIsAnOrdinaryWord) {
    bw::test::TempDir empty;
    const RunResult result = runIn(empty.path(), {"FileList", "--help"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.output, "");
}

TEST(ConventionalFlags, AFirstRunWithoutSettingsPointsToTheSampleOnStandardError) {
    bw::test::TempDir empty;
    bw::test::ChildOptions options;
    options.workingDirectory = empty.path();
    options.timeoutSeconds = 30;
    // The order of the redirections matters: standard error first takes over the captured output,
    // then standard output is thrown away. The other way round both would be lost.
    const bw::test::ChildResult errors =
        bw::test::runChild({"/bin/sh", "-c", std::string("exec '") + BW_BINARY + "' FileList 2>&1 >/dev/null"}, options);
    EXPECT_EQ(errors.exitCode, 1);
    // The first newline must be the last character, which means exactly one line. Empty output
    // would pass this line, as both sides wrap to the largest size, but the searches below reject
    // it.
    EXPECT_EQ(errors.output.find('\n'), errors.output.size() - 1) << "one line: " << errors.output;
    EXPECT_NE(errors.output.find("BRINDLEW.CFG"), std::string::npos) << errors.output;
    EXPECT_NE(errors.output.find("--help"), std::string::npos) << errors.output;
}

}  // namespace
