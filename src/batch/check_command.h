#pragma once
// brindlewicket Check: the read-only health report over the areas.
#include <string_view>

#include "core/environment.h"

namespace bw::batch {

// Exit codes of the report.
constexpr int kCheckClean = 0;
constexpr int kCheckFailed = 1;
constexpr int kCheckFound = 3;
// A command line it cannot follow (CD with NoCD), as for the other commands.
constexpr int kCheckUsageError = 2;

// Whether the command line asks for a report whose standard output carries
// nothing but JSON (the banner and messages then go to standard error).
bool standardOutputIsData(std::string_view commandString);

// Runs the report with the options after the command word ("NoCD", "CD",
// "Group:", "Archives", "Json"); writes the report on standard output and
// the progress (on a terminal) on standard error.
int runCheckCommand(Environment& env, std::string_view options);

}  // namespace bw::batch
