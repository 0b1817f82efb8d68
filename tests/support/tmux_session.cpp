#include "support/tmux_session.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/child_process.h"

namespace bw::test {

namespace {

const char* const kSession = "bw";

std::string directoryOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

// A tmux client for one command on our private server; -u because the
// screen's box characters only come back as UTF-8 when the client says it
// can take them, whatever the test's locale.
ChildResult tmux(const std::string& socket, std::vector<std::string> arguments) {
    std::vector<std::string> argv = {"tmux", "-u", "-S", socket};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    ChildOptions options;
    options.timeoutSeconds = 20;
    return runChild(argv, options);
}

void tmuxOrThrow(const std::string& socket, const std::vector<std::string>& arguments) {
    ChildResult result = tmux(socket, arguments);
    if (result.exitCode != 0) throw std::runtime_error("tmux " + arguments.front() + " failed");
}

std::string temporaryBase() {
    // A socket path must stay short (about 100 bytes), so a long TMPDIR is passed over.
    const char* tmp = std::getenv("TMPDIR");
    std::string base = (tmp != nullptr && *tmp != '\0' && std::strlen(tmp) < 60) ? tmp : "/tmp";
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base;
}

}  // namespace

std::string shellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

TmuxSession::TmuxSession(const std::string& command, const std::string& workingDirectory, int columns, int rows,
                         HangUps hangUps) {
    std::string pattern = temporaryBase() + "/bw-tmux-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error(std::string("cannot create a tmux directory: ") + std::strerror(errno));
    socket_ = pattern + "/sock";
    exitFile_ = pattern + "/exit";

    // Our own configuration instead of the user's: no status line (the pane
    // is the whole 80x25), and the pane stays after its program ends so the
    // last screen can still be read; without its "Pane is dead" line, which
    // would scroll a screen whose cursor ended on the last row.
    const std::string config = pattern + "/tmux.conf";
    {
        std::ofstream out(config);
        out << "set -g remain-on-exit on\n"
               "set -g remain-on-exit-format ''\n"
               "set -g status off\n"
               "set -g history-limit 100\n";
    }

    // Ignored hang-ups are ignored by the pane's shell too, not only by the
    // command: that shell leads the terminal's session, and when a leader
    // ends after a hang-up the kernel sends SIGCONT to the group that had
    // the terminal. The sanitizers' leak check at a program's exit stops the
    // program to read it; a SIGCONT then leaves the check waiting for ever.
    // A leader that lives until the command has ended sends it too late to harm.
    const std::string ignoring = hangUps == HangUps::Ignored ? "trap '' HUP; " : "";
    // Kept edits go to a state directory beside the run directory (a test
    // BBS's own), never to the home of whoever runs the tests.
    const std::string stateHome = std::filesystem::path(workingDirectory).parent_path().string() + "/state";
    const std::string script = ignoring + "LANG=C.UTF-8; LC_ALL=C.UTF-8; XDG_STATE_HOME=" + shellQuote(stateHome) +
                               "; export LANG LC_ALL XDG_STATE_HOME; unset TMUX; cd " +
                               shellQuote(workingDirectory) + " && (\n" + command + "\n)\ncode=$?\necho $code > " +
                               shellQuote(exitFile_ + ".tmp") + " && mv " + shellQuote(exitFile_ + ".tmp") + " " +
                               shellQuote(exitFile_) + "\n";
    tmuxOrThrow(socket_, {"-f", config, "new-session", "-d", "-s", kSession, "-x", std::to_string(columns), "-y",
                          std::to_string(rows), "-c", workingDirectory, "/bin/sh", "-c", script});
}

TmuxSession::~TmuxSession() {
    tmux(socket_, {"kill-server"});
    std::error_code ignored;
    std::filesystem::remove_all(directoryOf(socket_), ignored);
}

void TmuxSession::sendKeys(const std::vector<std::string>& keys) {
    std::vector<std::string> arguments = {"send-keys", "-t", kSession};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    tmuxOrThrow(socket_, arguments);
}

void TmuxSession::sendLiteral(const std::string& text) { tmuxOrThrow(socket_, {"send-keys", "-t", kSession, "-l", text}); }

std::string TmuxSession::capture(bool withColours) const {
    std::vector<std::string> arguments = {"capture-pane", "-p", "-t", kSession};
    if (withColours) arguments.push_back("-e");
    ChildResult result = tmux(socket_, arguments);
    return result.output;
}

std::string TmuxSession::paneTitle() const {
    std::string title = tmux(socket_, {"display-message", "-p", "-t", kSession, "#{pane_title}"}).output;
    if (!title.empty() && title.back() == '\n') title.pop_back();
    return title;
}

bool TmuxSession::waitFor(const std::string& text, int timeoutMs) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (capture().find(text) != std::string::npos) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

int TmuxSession::waitForExit(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        std::ifstream in(exitFile_);
        int code = -1;
        if (in && (in >> code)) return code;
        if (std::chrono::steady_clock::now() >= deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

void TmuxSession::closeTerminal() { tmux(socket_, {"kill-server"}); }

void TmuxSession::resize(int columns, int rows) {
    tmuxOrThrow(socket_, {"resize-window", "-t", kSession, "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

bool tmuxAvailable() {
    ChildOptions options;
    options.timeoutSeconds = 10;
    ChildResult result = runChild({"tmux", "-V"}, options);
    return result.exitCode == 0;
}

}  // namespace bw::test
