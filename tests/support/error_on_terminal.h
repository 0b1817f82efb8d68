#pragma once
// The real binary run with its standard error on a terminal of 80 x 25 and
// its standard output a pipe, as a command-line run whose output goes to a
// log while someone watches the terminal: what reached each.
#include <string>

#include "support/child_process.h"

namespace bw::test {

struct ErrorOnTerminalRun {
    ChildResult run;    // the exit code and standard output
    std::string shown;  // what standard error put on the terminal
};

// `commandLine` (the words after the program, as a shell reads them) run in
// `workingDirectory`.
ErrorOnTerminalRun runWithErrorOnTerminal(const std::string& commandLine, const std::string& workingDirectory);

}  // namespace bw::test
