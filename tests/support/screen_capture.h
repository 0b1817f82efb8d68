#pragma once
// Reading the screen of a tmux session: its rows, and waiting for one of them.
#include <string>
#include <vector>

#include "support/text_lines.h"
#include "support/tmux_session.h"

namespace bw::test {

// The rows of a capture, top to bottom.
std::vector<std::string> screenLines(const std::string& screen);

// Screen row (1-based) of a capture; empty when the capture is shorter.
std::string screenRow(const std::string& screen, int number);

// Waits until screen row `number` holds `text`; true when it did in time.
bool waitForRow(const TmuxSession& tmux, int number, const std::string& text, int timeoutMs = 60000);

// Waits until `text` is nowhere on the screen; true when it went in time.
bool waitUntilGone(const TmuxSession& tmux, const std::string& text, int timeoutMs = 60000);

}  // namespace bw::test
