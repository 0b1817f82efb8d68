#pragma once
#include <functional>
#include <string>

#include "core/environment.h"

namespace bw::batch {

// Shows a help topic (the entry hands in the framed viewer on a terminal, or
// the plain printer otherwise).
using HelpDisplay = std::function<void(int topic)>;

// The command-line mode. Returns 0; 1 when a list could not be written or
// SYSFILE.DAT could not be read; 2 for a command line it does not understand
// (no command word it knows, or CD and NoCD together).
int runCommandLineMode(Environment& env, const std::string& commandString, const HelpDisplay& showHelp);

}  // namespace bw::batch
