#pragma once
// Runs the real program (BW_BINARY) as a child, the way a sysop or cron does.
#include <string>
#include <vector>

namespace bw::test {

struct RunResult {
    int exitCode = -1;     // -1 when it did not exit normally
    std::string output;    // standard output (stderr goes to the test's stderr)
    int signal = 0;        // the signal that ended it, 0 none
    bool timedOut = false; // killed after timeoutSeconds
};

struct RunOptions {
    std::string workingDirectory;
    std::vector<std::string> environment;  // extra NAME=VALUE entries
    long fileSizeLimit = -1;               // RLIMIT_FSIZE in bytes for the child, -1 none
    int timeoutSeconds = 60;
};

// `arguments` are the program's arguments (the binary's path is added in
// front); standard input is /dev/null.
RunResult runBinary(const std::vector<std::string>& arguments, const RunOptions& options);

// Puts the built BRINDLEW.HLP into `runDirectory`, where the program looks for it.
void installHelpFile(const std::string& runDirectory);

}  // namespace bw::test
