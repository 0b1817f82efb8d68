#include "platform/std_output.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/cp437.h"

namespace bw::platform {
namespace {

// Output is always UTF-8 rather than whatever the C locale would make of it:
// the text is CP437 and only its Unicode form means the same everywhere.
void writeBytes(const std::string& bytes) {
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

}  // namespace

void writeMessage(std::string_view cp437Text) { writeBytes(cp437::messageToUtf8(cp437Text)); }

void writeGlyphs(std::string_view cp437Text) { writeBytes(cp437::glyphsToUtf8(cp437Text)); }

void flushOutput() { std::fflush(stdout); }

bool standardOutputIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

}  // namespace bw::platform
