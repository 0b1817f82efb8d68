#pragma once
// brindlewicket Import: every area's uploads that its list does not name are
// added to it, each with its FILE_ID.DIZ as O adds them in the manager.
#include <string_view>

#include "core/environment.h"

namespace bw::batch {

constexpr int kImportDone = 0;
constexpr int kImportFailed = 1;     // an area could not be read or written
constexpr int kImportUsageError = 2;  // as kUsageErrorExit

// Whether the words after "Import" ask for JSON on standard output.
bool importWantsJson(std::string_view rest);

// Runs Import with the words after the command word.
int runImportCommand(Environment& env, std::string_view rest);

}  // namespace bw::batch
