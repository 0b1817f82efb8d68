#pragma once
// brindlewicket Find: where a file is, over every area's list.
#include <string_view>

#include "core/environment.h"

namespace bw::batch {

// Exit codes of the search.
constexpr int kFindFound = 0;
constexpr int kFindFailed = 1;  // a list or SYSFILE.DAT could not be read (the others were searched)
constexpr int kFindUsageError = 2;
constexpr int kFindNothing = 3;

// Whether the command line asks for hits as JSON, so that standard output
// carries nothing else (the banner and messages go to standard error).
bool findWritesJson(std::string_view commandString);

// Runs the search with the words after the command word: the pattern, then
// "NoCD", "CD", "Group:" and "Json". The hits go to standard output; what
// could not be read is said among the messages.
int runFindCommand(Environment& env, std::string_view rest);

}  // namespace bw::batch
