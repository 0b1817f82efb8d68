#pragma once
#include <string>
#include <string_view>

#include "core/settings.h"
#include "platform/result.h"

namespace bw {

// Prints the banner, reads BRINDLEW.CFG from the current directory and then
// CONFIG.DAT. A failure after printing its message on standard output, the
// message (as printed after the banner) its reason; the caller adds
// "Exiting with error-level 1...".
platform::Result<> loadSettings(Settings& settings);

// The same with the settings file at `settingsFile` (a host path) instead of
// BRINDLEW.CFG in the current directory. With `output` given, the banner and
// the messages are appended to it (CP437) instead of going to standard output.
platform::Result<> loadSettings(Settings& settings, const std::string& settingsFile, std::string* output);

// One settings line, without its line end, applied to `settings` (used by
// loadSettings, and by tests). A failure, its reason the message to print,
// when the line is fatal (LoraConfig that names no file, a value too long for
// its field, a Drive line that names no drive or no directory); the message
// names `lineNumber` when it is given (above 0).
platform::Result<> applySettingsLine(Settings& settings, std::string_view line, int lineNumber = 0);

}  // namespace bw
