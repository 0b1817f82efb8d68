/*
 * Runs a program in a forked child and gathers what it writes to standard output through a pipe
 * until that output ends or the time is up. Argument and environment arrays are laid out in the
 * parent, the child only rearranges its descriptors, directory and limits and then calls exec, and
 * the parent polls, reads and finally reaps it. Trouble before the fork, or in the fork itself, is
 * thrown; trouble in the child after it shows up as an exit code.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace bw::test {

namespace {

// Inherited entries whose name also occurs in extra are dropped and extra is appended whole, so an
// inherited PATH=/bin gives way to PATH=/tmp instead of standing beside it. Names are compared up
// to the first '='.
std::vector<std::string> mergedEnvironment(const std::vector<std::string>& extra) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string text = *entry;
        std::string name = text.substr(0, text.find('='));
        bool replaced = false;
        for (const std::string& e : extra)
            if (e.substr(0, e.find('=')) == name) replaced = true;
        if (!replaced) result.push_back(text);
    }
    for (const std::string& e : extra) result.push_back(e);
    return result;
}

// The result points into the given strings, which must outlive it and stay unchanged until exec.
// The closing null is the end mark that exec expects.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (std::string& s : strings) result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

// Between fork and exec only async-signal-safe calls: a message and _exit.
[[noreturn]] void childFailed(const char* what) {
    const char* reason = std::strerror(errno);
    (void)!::write(2, what, std::strlen(what));
    (void)!::write(2, ": ", 2);
    (void)!::write(2, reason, std::strlen(reason));
    (void)!::write(2, "\n", 1);
    ::_exit(127);
}

}  // namespace

ChildResult runChild(const std::vector<std::string>& argv, const ChildOptions& options) {
    if (argv.empty()) throw std::invalid_argument("runChild without a program");
    // Everything the child needs is built before the fork.
    std::vector<std::string> args = argv;
    std::vector<char*> argPointers = pointers(args);
    std::vector<std::string> env = mergedEnvironment(options.environment);
    std::vector<char*> envPointers = pointers(env);
    const bool searchPath = argv[0].find('/') == std::string::npos;

    int pipeFds[2];
    // Close-on-exec keeps the pipe's own descriptors out of the new program; the copy that dup2
    // makes as descriptor 1 does not carry the flag and survives.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");

    pid_t pid = ::fork();
    if (pid < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        throw std::runtime_error("fork failed");
    }
    // The child leads a process group of its own, so a timeout can also reach the processes it has
    // started.
    if (pid == 0) {
        ::setpgid(0, 0);
        if (::dup2(pipeFds[1], 1) < 0) childFailed("dup2");
        if (options.stdinFromNull) {
            int null = ::open("/dev/null", O_RDONLY);
            if (null < 0 || ::dup2(null, 0) < 0) childFailed("/dev/null");
        }
        if (!options.workingDirectory.empty() && ::chdir(options.workingDirectory.c_str()) != 0)
            childFailed("chdir");
        if (options.fileSizeLimit >= 0) {
            // Without ignoring SIGXFSZ the limit kills the child instead of
            // making its write fail, which is what the tests look at.
            ::signal(SIGXFSZ, SIG_IGN);
            struct rlimit limit;
            limit.rlim_cur = static_cast<rlim_t>(options.fileSizeLimit);
            limit.rlim_max = static_cast<rlim_t>(options.fileSizeLimit);
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) childFailed("setrlimit");
        }
        if (searchPath) {
            // execvp takes no environment argument: it uses environ, also for the PATH it
            // searches, so a PATH given in the options decides which program is found. The
            // parent's environ is untouched, since this is the child's copy.
            environ = envPointers.data();
            ::execvp(argPointers[0], argPointers.data());
        } else {
            ::execve(argPointers[0], argPointers.data(), envPointers.data());
        }
        // Reached only when exec has failed, because a successful one does not return; the caller
        // then sees exit code 127.
        childFailed(argPointers[0]);
    }
    ::setpgid(pid, pid);  // also from here, so the kill below cannot miss it
    ::close(pipeFds[1]);

    ChildResult result;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.timeoutSeconds);
    char buffer[4096];
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            result.timedOut = true;
            ::kill(-pid, SIGKILL);
            ::kill(pid, SIGKILL);
            std::fprintf(stderr, "child %s timed out after %d s and was killed\n", argv[0].c_str(),
                         options.timeoutSeconds);
            break;
        }
        struct pollfd fd = {pipeFds[0], POLLIN, 0};
        // The poll waits no longer than the time left, so a silent child cannot hold the loop past
        // the deadline: it returns 0 and the next round takes the timeout branch.
        int ready = ::poll(&fd, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // end of output: the child (and whatever it left) closed it
        result.output.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);

    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return result;
    }
    // Only one of the two applies: a child killed at the timeout keeps exitCode -1 and has signal
    // 9.
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    return result;
}

}  // namespace bw::test
