#pragma once
// How many threads a run of the program started, counted from the clone
// calls strace saw: for the tests of when the runs share their work out.
// `launcher` goes before strace (taskset, say); the run must end with
// `expectedExit`.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace bw::test {

inline int threadsStartedBy(const std::vector<std::string>& words, const std::string& runDirectory, int expectedExit,
                            std::vector<std::string> launcher = {}) {
    TempDir traceDir;
    const std::string trace = traceDir.file("trace");
    std::vector<std::string> command = std::move(launcher);
    command.insert(command.end(), {"/usr/bin/strace", "-f", "-qq", "-o", trace, "-e", "trace=clone,clone3", BW_BINARY});
    command.insert(command.end(), words.begin(), words.end());
    ChildOptions child;
    child.workingDirectory = runDirectory;
    child.environment = {"ASAN_OPTIONS=detect_leaks=0"};
    EXPECT_EQ(runChild(command, child).exitCode, expectedExit);
    std::ifstream in(trace);
    int clones = 0;
    for (std::string line; std::getline(in, line);)
        if (line.find("clone") != std::string::npos && line.find("CLONE_THREAD") != std::string::npos) ++clones;
    return clones;
}

}  // namespace bw::test
