#pragma once
// "Checking area n of N" on standard error while a command works, when
// someone watches it there; a log or a pipe gets none of it.
#include <cstddef>
#include <string>

namespace bw::batch {

class TerminalProgress {
public:
    // `doing` starts the line: "Checking area", "Importing area".
    explicit TerminalProgress(std::string doing);
    ~TerminalProgress();
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    void show(int n, int total);
    // Takes the line away, so that what follows starts on a clean line.
    void clear();

private:
    std::string doing_;
    bool shown_;
    std::size_t width_ = 0;
};

}  // namespace bw::batch
