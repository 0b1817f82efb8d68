#include "batch/command_line_mode.h"

namespace bw::batch {

// Placeholder until the command-line mode lands.
int runCommandLineMode(App&, const std::string&, const HelpDisplay&) { return 0; }

}  // namespace bw::batch
