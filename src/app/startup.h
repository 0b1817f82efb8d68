#pragma once

namespace bw {

// The whole run: banner, settings, allocation, then the interactive manager
// (no arguments) or the command-line mode. Returns the exit code.
int runProgram(int argc, char** argv);

}  // namespace bw
