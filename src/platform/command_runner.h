#pragma once
// External programs run through the command interpreter; the program waits for
// each and ignores its exit status.
#include <functional>
#include <string>
#include <string_view>

namespace bw::platform {

class CommandRunner {
public:
    virtual ~CommandRunner() = default;
    // Runs one command line and waits for it. Returns the exit status (or -1).
    virtual int run(const std::string& commandLine) = 0;
};

// /bin/sh -c; `before` and `after` hand the terminal over and take it back.
class ShellCommandRunner : public CommandRunner {
public:
    std::function<void()> before;
    std::function<void()> after;
    int run(const std::string& commandLine) override;
};

// A word quoted for /bin/sh: 'it'\''s' style; every byte is kept literally.
std::string shellQuote(std::string_view word);

// The host's null device (what " > NUL" means).
const char* nullDevice();

}  // namespace bw::platform
