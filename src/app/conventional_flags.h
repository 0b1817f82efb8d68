#pragma once
// The flags every Unix program answers before anything else: --help and
// --version print on standard output and end the run without reading the
// settings, so a sysop can ask what the program is from any directory.
#include <optional>

namespace bw {

// The exit code when the first argument is one of the flags (the text has
// been printed), nothing otherwise.
std::optional<int> answerConventionalFlag(int argc, char** argv);

}  // namespace bw
