#pragma once
// Standard output for the banner, the start-up messages and the command-line
// mode. Texts are CP437; they reach the terminal in UTF-8.
#include <string_view>

namespace bw::platform {

// The program's own message text: controls (LF, BEL ...) stay controls.
void writeMessage(std::string_view cp437Text);
// Text from files (area names ...): every byte as its glyph.
void writeGlyphs(std::string_view cp437Text);
void flushOutput();
bool standardOutputIsTerminal();
// On a terminal: moves the cursor to `column` (1-based) of its current line,
// leaving what is written there in place.
void moveToColumn(int column);

// For a run whose standard output carries data for a script: from now on the
// banner and every message go to standard error instead (flushOutput too).
void routeMessagesToStandardError();
bool messagesGoToStandardError();

// A closed standard output (a pager quit early) becomes a failed write that
// is let go, instead of a signal that ends the program. Programs it starts
// still get the signal's default.
void keepRunningWhenOutputCloses();
bool outputClosingIsIgnored();

}  // namespace bw::platform
