#pragma once
// The words each command of the command line takes, and the refusal of every
// other word. A typo in a crontab (Compres:ZIP, Group:abc, FileLsit) must end
// the run before anything is written, with one line that names the word,
// instead of passing for a night whose lists were written.
//
// Adding a command word: one row in kCommandWords (command_words.cpp) with
// the option words it takes. Adding an option word: one row in kOptionWords
// with the reader of its value, and its name in the rows of the commands
// that take it. The refusal needs nothing else; the command reads its words
// itself, knowing that every word it sees is one of its own.
#include <optional>
#include <string>
#include <string_view>

#include "core/settings.h"

namespace bw::batch {

// The exit code of a command line the program does not understand.
constexpr int kUsageErrorExit = 2;

// The one line (without its line end) that refuses `commandLine`, or nothing
// when every word is understood. This form judges what needs no settings:
// the command word, the words the command takes, the values that cannot be
// read. It is asked before the settings are read, so that a typo is told
// even where they are missing.
std::optional<std::string> refuseCommandLine(std::string_view commandLine);

// The same, and also what the settings decide: a Compress: type whose row in
// BRINDLEW.CFG is missing or names no program.
std::optional<std::string> refuseCommandLine(std::string_view commandLine, const Settings& settings);

// Writes the refusal on standard error, as a line of its own.
void tellRefusal(const std::string& line);

}  // namespace bw::batch
