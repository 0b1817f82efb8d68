/*
 * Keeps one status line on standard error by returning to its start for each update, and blanks it
 * with as many spaces as the last text took.
 */
#include "batch/terminal_progress.h"

#include <unistd.h>

#include <cstdio>

namespace bw::batch {

TerminalProgress::TerminalProgress(std::string doing)
    : doing_(std::move(doing)), shown_(::isatty(STDERR_FILENO) == 1) {}

TerminalProgress::~TerminalProgress() { clear(); }

void TerminalProgress::show(int n, int total) {
    if (!shown_) return;
    const std::string line = "\r" + doing_ + " " + std::to_string(n) + " of " + std::to_string(total) + " ";
    width_ = line.size() - 1;  // the carriage return takes no column
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

void TerminalProgress::clear() {
    // A width of 0 means nothing is showing, so the destructor writes nothing after an explicit
    // clear().
    if (!shown_ || width_ == 0) return;
    std::fputs(("\r" + std::string(width_, ' ') + "\r").c_str(), stderr);
    std::fflush(stderr);
    width_ = 0;
}

}  // namespace bw::batch
