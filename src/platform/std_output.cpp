#include "platform/std_output.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/cp437.h"

namespace bw::platform {
namespace {

std::FILE* messageStream = nullptr;  // null: standard output

std::FILE* messages() { return messageStream != nullptr ? messageStream : stdout; }

// Output is always UTF-8 rather than whatever the C locale would make of it:
// the text is CP437 and only its Unicode form means the same everywhere.
void writeBytes(const std::string& bytes) {
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), messages());
}

}  // namespace

void writeMessage(std::string_view cp437Text) { writeBytes(cp437::messageToUtf8(cp437Text)); }

void writeGlyphs(std::string_view cp437Text) { writeBytes(cp437::glyphsToUtf8(cp437Text)); }

void flushOutput() { std::fflush(messages()); }

void routeMessagesToStandardError() {
    std::fflush(stdout);
    messageStream = stderr;
}

bool messagesGoToStandardError() { return messageStream == stderr; }

namespace {
bool brokenPipeIgnored = false;
}

void keepRunningWhenOutputCloses() {
    struct sigaction ignore{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction old{};
    if (sigaction(SIGPIPE, &ignore, &old) == 0 && old.sa_handler != SIG_IGN) brokenPipeIgnored = true;
}

bool outputClosingIsIgnored() { return brokenPipeIgnored; }

bool standardOutputIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

}  // namespace bw::platform
