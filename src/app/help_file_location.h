#pragma once
// Where the program's help file is: beside the settings file (the current
// directory) when one is there, else in the share directory of the
// installation the program runs from.
#include <string>

namespace bw {

// The share directory of this installation: <prefix>/share/brindlewicket,
// the prefix taken from where the running program lies (<prefix>/bin), so
// an installation moved to another prefix still finds its files.
std::string installedShareDirectory();

// The help file's host path; the bare name when none is found, so that the
// viewer reports it missing under the name the sysop knows.
std::string locateHelpFile();

}  // namespace bw
