#pragma once
// Forks and waits for a child program with its standard output captured; the
// plumbing under runBinary and the tmux driver.
#include <string>
#include <vector>

namespace bw::test {

struct ChildOptions {
    std::string workingDirectory;           // empty: the test's own
    std::vector<std::string> environment;   // NAME=VALUE entries added to (or replacing in) the test's
    long fileSizeLimit = -1;                // RLIMIT_FSIZE for the child, -1 none
    int timeoutSeconds = 60;                // then the child's process group is killed
    bool stdinFromNull = true;
};

struct ChildResult {
    int exitCode = -1;     // -1 when it did not exit normally
    int signal = 0;        // the signal that ended it, 0 none
    bool timedOut = false;
    std::string output;    // standard output
};

// argv[0] is the program's path (not searched in PATH unless it holds no '/').
ChildResult runChild(const std::vector<std::string>& argv, const ChildOptions& options);

}  // namespace bw::test
