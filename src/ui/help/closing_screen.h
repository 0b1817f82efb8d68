#pragma once
#include <string>

#include "core/settings.h"
#include "platform/console.h"

namespace bw::ui {

// The last screen of an interactive run (and of the command "Help"): help
// topic 91 in light grey on black, with the cursor left at column 1, row 22
// of the whole screen, so that the shell's prompt comes out below the text.
void showClosingScreen(platform::Console& console, const Settings& settings, const std::string& helpFilePath);

}  // namespace bw::ui
