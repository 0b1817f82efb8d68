#pragma once
// The program started in a test so that the test can signal it: a shell
// writes its process id to the file "pid" of the run directory and then
// becomes the program (or the tracer the program runs under); and whether a
// process the test signalled has ended.
#include <sys/types.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "support/run_binary.h"
#include "support/tmux_session.h"

namespace bw::test {

// The command; `tracer` is a command line the program runs under ("strace
// ... "), empty for none.
inline std::string programCommandLeavingPid(const std::string& tracer = {}) {
    // The leak check of a sanitizer build cannot run under a tracer.
    const std::string environment = tracer.empty() ? "" : "ASAN_OPTIONS=detect_leaks=0 ";
    return "sh -c " + shellQuote("echo $$ > pid; " + environment + "exec " + tracer + shellQuote(BW_BINARY));
}

// Waits (a minute at most) until the file holds a whole line; its text, or
// empty when none came.
inline std::string waitForLineIn(const std::string& path) {
    for (int attempt = 0; attempt < 1200; ++attempt) {
        std::ifstream in(path);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!text.empty() && text.back() == '\n') return text;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return {};
}

// The process id written to the file, 0 when none came.
inline pid_t pidIn(const std::string& path) { return static_cast<pid_t>(std::stol("0" + waitForLineIn(path))); }

// Gone, or ended and waiting only to be reaped.
inline bool hasEnded(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return true;
    const auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

}  // namespace bw::test
