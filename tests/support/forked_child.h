#pragma once
// Runs a piece of a test in a forked child: the way to make the host refuse
// for real (a file-size limit, another user) while the tests run as root.
#include <sys/types.h>

#include <functional>
#include <string>

namespace bw::test {

struct ChildLimits {
    bool unprivileged = false;  // run as nobody: the host refuses deletes and touches
    long fileSizeLimit = -1;    // RLIMIT_FSIZE in bytes, -1 none; a write past it fails with EFBIG
};

// Runs `body` in a forked child under `limits` and returns what it returned.
// "SKIP" when an unprivileged child cannot be had; "exception: ..." when the
// body threw; a child that did not exit normally adds a line saying so.
std::string inChild(const std::function<std::string()>& body, ChildLimits limits = {});

// The process id of a child that has ended and been reaped: the id of a
// writer that is gone (until the system gives it to another process).
pid_t endedProcessId();

}  // namespace bw::test
