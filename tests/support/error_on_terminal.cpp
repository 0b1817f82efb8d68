/*
 * Lets a shell redirect the program's standard error to a pseudo-terminal by its device name,
 * while runChild captures standard output.
 */
#include "support/error_on_terminal.h"

#include <unistd.h>

#include <stdexcept>

#include "support/console_pty.h"

namespace bw::test {

ErrorOnTerminalRun runWithErrorOnTerminal(const std::string& commandLine, const std::string& workingDirectory) {
    ConsolePty pty(80, 25);
    const char* terminal = ::ttyname(pty.slave());
    if (terminal == nullptr) throw std::runtime_error("the test's terminal has no name to send standard error to");
    ChildOptions options;
    options.workingDirectory = workingDirectory;
    ErrorOnTerminalRun result;
    // The exec puts the program in the shell's place; commandLine stays unquoted so that the shell
    // splits it into words.
    result.run = runChild(
        {"/bin/sh", "-c", std::string("exec '") + BW_BINARY + "' " + commandLine + " 2>'" + terminal + "'"}, options);
    // Read only after the child has ended, so nothing it wrote comes later.
    result.shown = pty.takeOutput(200);
    return result;
}

}  // namespace bw::test
