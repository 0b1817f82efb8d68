/*
 * Wraps runChild for the program under test: the binary's path becomes argv[0], the options are
 * passed on one by one, and the child's outcome is copied back.
 */
#include "support/run_binary.h"

#include <filesystem>

#include "support/child_process.h"

namespace bw::test {

RunResult runBinary(const std::vector<std::string>& arguments, const RunOptions& options) {
    std::vector<std::string> argv;
    argv.push_back(BW_BINARY);
    argv.insert(argv.end(), arguments.begin(), arguments.end());

    ChildOptions child;
    child.workingDirectory = options.workingDirectory;
    child.environment = options.environment;
    child.fileSizeLimit = options.fileSizeLimit;
    child.timeoutSeconds = options.timeoutSeconds;
    ChildResult ran = runChild(argv, child);

    RunResult result;
    result.exitCode = ran.exitCode;
    result.output = std::move(ran.output);
    result.signal = ran.signal;
    result.timedOut = ran.timedOut;
    return result;
}

// Overwriting lets a test install into the same directory twice; any other failure to copy throws
// std::filesystem::filesystem_error.
void installHelpFile(const std::string& runDirectory) {
    std::filesystem::copy_file(BW_HELP_FILE, runDirectory + "/BRINDLEW.HLP",
                               std::filesystem::copy_options::overwrite_existing);
}

}  // namespace bw::test
