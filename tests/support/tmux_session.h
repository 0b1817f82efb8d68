#pragma once
// Drives the real binary in a real terminal: a detached tmux session of 80x25.
#include <string>
#include <vector>

namespace bw::test {

class TmuxSession {
public:
    // Starts `command` (run through sh) in `workingDirectory`; a private tmux
    // server socket per session keeps tests apart. The pane has TERM as tmux
    // sets it and a UTF-8 locale; it stays on screen after the command ends.
    // The command runs in a subshell, so `exec` and `exit` in it are fine.
    // XDG_STATE_HOME is the directory "state" beside the working directory.
    // With HangUps::Ignored the pane's shell and all it starts ignore SIGHUP,
    // as under nohup: closing the terminal then ends nothing by a signal.
    enum class HangUps { End, Ignored };
    TmuxSession(const std::string& command, const std::string& workingDirectory,
                int columns = 80, int rows = 25, HangUps hangUps = HangUps::End);
    ~TmuxSession();

    // tmux send-keys names ("Enter", "Escape", "Down", "F1", "M-t", "C-s", "Space") or literal text.
    void sendKeys(const std::vector<std::string>& keys);
    void sendLiteral(const std::string& text);
    // The screen as UTF-8 lines (capture-pane -p), or with colour escapes (-e).
    std::string capture(bool withColours = false) const;
    // The pane's title as the terminal's programs have set it (an OSC 0 or 2 sequence sets it).
    std::string paneTitle() const;
    // Waits until the screen holds `text` (UTF-8), up to timeoutMs; true when it did.
    // The waits allow a minute: the machine running the tests may be loaded,
    // and a wait whose condition comes returns at once.
    bool waitFor(const std::string& text, int timeoutMs = 60000) const;
    // Waits until the program in the pane has ended; returns its exit code, or -1.
    int waitForExit(int timeoutMs = 60000);
    void resize(int columns, int rows);
    // Closes the terminal under the program, as closing its window does: the
    // server goes, and with it the pane's terminal (its processes get SIGHUP
    // and then find the terminal gone). Nothing can be captured afterwards.
    void closeTerminal();

private:
    std::string socket_;
    std::string exitFile_;
};

// Whether tmux is installed (tests skip cleanly when it is not).
bool tmuxAvailable();

// `text` in single quotes for sh, for building the command of a session.
std::string shellQuote(const std::string& text);

}  // namespace bw::test
