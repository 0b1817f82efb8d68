#include "support/forked_child.h"

#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>

namespace bw::test {

std::string inChild(const std::function<std::string()>& body, ChildLimits limits) {
    int fds[2];
    if (::pipe(fds) != 0) return "pipe failed";
    // What the test has buffered must not be written twice.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return "fork failed";
    if (pid == 0) {
        ::close(fds[0]);
        std::string report;
        bool ready = true;
        if (limits.fileSizeLimit >= 0) {
            ::signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG instead of ending the process
            struct rlimit limit{static_cast<rlim_t>(limits.fileSizeLimit), static_cast<rlim_t>(limits.fileSizeLimit)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (limits.unprivileged) {
            // Without root there is no other user to become, and the
            // owner of the files may delete and re-date them.
            if (::geteuid() != 0 || ::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) {
                report = "SKIP";
                ready = false;
            }
        }
        if (ready) {
            try {
                report = body();
            } catch (const std::exception& e) {
                report = std::string("exception: ") + e.what();
            } catch (...) {
                report = "exception";
            }
        }
        (void)!::write(fds[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status)) report += "\nchild did not exit normally";
    return report;
}

pid_t endedProcessId() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    if (child > 0) ::waitpid(child, nullptr, 0);
    return child;
}

}  // namespace bw::test
