#pragma once
// External programs run through the command interpreter; the program waits for
// each and ignores its exit status.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace bw::platform {

class CommandRunner {
public:
    virtual ~CommandRunner() = default;
    // Runs one command line on the operator's terminal and waits for it.
    // Returns the exit status (or -1).
    virtual int run(const std::string& commandLine) = 0;
    // Runs one command line that needs no operator and waits for it: it gets
    // no terminal at all (a session of its own, standard input, output and
    // error on the null device), so the screen stays as it is and a question
    // it asks meets the end of its input at once. Returns the exit status (or -1).
    virtual int runUnattended(const std::string& commandLine) = 0;

    // An unattended run held to a place and a size: it starts in
    // `directory`, and no file it writes may grow past `fileSizeLimit` bytes
    // (a write beyond fails, and the program with it). A hang-up, a
    // termination or an interrupt while it runs ends it at once, and the run
    // ends with that Interruption. The default runs it as runUnattended.
    struct Confinement {
        std::string directory;
        std::uint64_t fileSizeLimit = 0;  // 0: no limit
    };
    virtual int runConfined(const std::string& commandLine, const Confinement& confinement) {
        (void)confinement;
        return runUnattended(commandLine);
    }

    // A run that needs no operator but whose output is the program's own (a
    // nightly job's log): it starts in `directory`, reads nothing (standard
    // input on the null device, no controlling terminal), writes where the
    // program writes, and has a session and process group of its own. A
    // hang-up, a termination or an interrupt while it runs ends that group
    // at once, and the run ends with that Interruption. The default runs it
    // as run(), where it stands.
    virtual int runInDirectory(const std::string& commandLine, const std::string& directory) {
        (void)directory;
        return run(commandLine);
    }
};

// /bin/sh -c; `before` and `after` hand the terminal over and take it back
// (an unattended run leaves the terminal where it is and calls neither).
class ShellCommandRunner : public CommandRunner {
public:
    std::function<void()> before;
    std::function<void()> after;
    int run(const std::string& commandLine) override;
    int runUnattended(const std::string& commandLine) override;
    int runConfined(const std::string& commandLine, const Confinement& confinement) override;
    int runInDirectory(const std::string& commandLine, const std::string& directory) override;
};

// A word quoted for /bin/sh: 'it'\''s' style; every byte is kept literally.
std::string shellQuote(std::string_view word);

// The host's null device (what " > NUL" means).
const char* nullDevice();

}  // namespace bw::platform
