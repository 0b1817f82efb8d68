#pragma once
#include "app/settings.h"

namespace bw {

// Prints the banner, reads BRINDLEW.CFG from the current directory and then
// CONFIG.DAT. Returns 0 on success, 1 after printing the failure's message on
// standard output (the caller adds "Exiting with error-level 1...").
int loadSettings(Settings& settings);

// One settings line applied to `settings` (used by loadSettings, and by tests).
// Returns false with *message set when the line is fatal (LoraConfig that
// names no file, a value too long for its field).
bool applySettingsLine(Settings& settings, std::string_view line, std::string* message);

}  // namespace bw
