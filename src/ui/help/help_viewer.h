#pragma once
// The help viewer: BRINDLEW.HLP, a topic index and 77-byte text records.
#include <string>

#include "core/settings.h"
#include "platform/console.h"

namespace bw::ui {

// Shows a topic in its box in the current window; topics 90 and above are
// shown without waiting for a key.
void showHelpTopic(platform::Console& console, const Settings& settings,
                   const std::string& helpFilePath, int topic);

// For a run without a terminal: the topic's text as plain lines on standard
// output. Returns false when the topic could not be read.
bool printHelpTopicPlain(const std::string& helpFilePath, int topic);

}  // namespace bw::ui
