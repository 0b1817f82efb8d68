#include "app/startup.h"

#include <unistd.h>

#include <csignal>
#include <new>
#include <optional>
#include <string>

#include "core/environment.h"
#include "core/session.h"
#include "core/settings_loader.h"
#include "app/conventional_flags.h"
#include "app/help_file_location.h"
#include "batch/check_command.h"
#include "batch/command_line_mode.h"
#include "batch/command_words.h"
#include "platform/command_runner.h"
#include "platform/console.h"
#include "platform/dos_path.h"
#include "platform/interruption.h"
#include "platform/std_output.h"
#include "platform/terminal.h"
#include "ui/help/closing_screen.h"
#include "ui/help/help_viewer.h"
#include "ui/interactive.h"
#include "ui/screen/main_frame.h"

namespace bw {
namespace {

constexpr char kExitingMessage[] = "Exiting with error-level 1...\n";
// As the table's own allocation says it.
constexpr char kOutOfMemoryMessage[] = "Niet genoeg geheugen voor file-description\n";
constexpr char kHelpFileName[] = "BRINDLEW.HLP";
constexpr int kClosingTopic = 91;

int fatalEnd() {
    platform::writeMessage(kExitingMessage);
    platform::flushOutput();
    return 1;
}

// The arguments after the program name, one blank between neighbours; held
// whole whatever their length.
std::string joinArguments(int argc, char** argv) {
    std::string joined;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) joined.push_back(' ');
        joined += argv[i];
    }
    return joined;
}

// A first run without usable settings: the program's own messages stay as
// they are on standard output, and one line on standard error tells a
// newcomer where to start.
void pointToTheSample() {
    const std::string hint = "brindlewicket: a commented sample of BRINDLEW.CFG is " + installedShareDirectory() +
                             "/BRINDLEW.CFG; brindlewicket --help tells where files are looked for.\n";
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, hint.data(), hint.size());
}

bool terminalAttached() { return ::isatty(STDIN_FILENO) == 1 && platform::standardOutputIsTerminal(); }

// The real screen: the terminal device and the console model it shows,
// started only when something is to be drawn.
class Screen {
public:
    Screen() { console_.attach(&device_); }
    ~Screen() { stop(); }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // A failure, with its reason, when there is no terminal to draw on. A
    // terminal without colours shows `plain` as normal text and the rest by role.
    platform::Result<> start(platform::ColorPair plain) {
        const int attribute = (plain.foreground & 0x0F) | ((plain.background & 0x07) << 4);
        device_.setPlainAttribute(static_cast<std::uint8_t>(attribute));
        return device_.start();
    }
    bool started() const { return device_.running(); }
    platform::Console& console() { return console_; }
    // Hands the terminal to an external program and takes it back.
    void suspend() { device_.suspend(); }
    void resume() { device_.resume(); }
    // Gives the terminal back with the console's last screen left readable on
    // it and the cursor where the console has it.
    void stop() {
        if (device_.running()) device_.stop(console_);
    }
    // Gives the terminal back as it was before the program, its last screen
    // not written onto it.
    void stopAsFound() { device_.stopAsFound(); }

private:
    platform::TerminalDevice device_;
    platform::Console console_;
};

void printPlainHelp(const std::string& helpFilePath, int topic) {
    if (!ui::printHelpTopicPlain(helpFilePath, topic)) {
        platform::writeMessage("Help topic " + std::to_string(topic) + " could not be read from " +
                               std::string(kHelpFileName) + ".\n");
    }
    platform::flushOutput();
}

int runCommandLine(Environment& env, const std::string& commandString) {
    Screen screen;
    const bool onTerminal = terminalAttached();

    auto startScreen = [&]() -> bool {
        if (screen.started()) return true;
        platform::flushOutput();
        if (!onTerminal || !screen.start(env.settings.defaultColor)) return false;
        screen.console().setCursorShape(platform::CursorShape::None);
        return true;
    };
    batch::HelpDisplay showHelp = [&](int topic) {
        if (startScreen()) {
            ui::drawMainFrame(screen.console(), env.settings, true);
            ui::showHelpTopic(screen.console(), env.settings, env.helpFilePath, topic);
        } else {
            printPlainHelp(env.helpFilePath, topic);
        }
    };

    int result = batch::runCommandLineMode(env, commandString, showHelp);
    platform::flushOutput();

    if (platform::equalsIgnoreCase(commandString, "Help")) {
        if (startScreen()) {
            ui::showClosingScreen(screen.console(), env.settings, env.helpFilePath);
        } else {
            printPlainHelp(env.helpFilePath, kClosingTopic);
        }
    }
    if (screen.started()) {
        screen.console().setCursorShape(platform::CursorShape::Normal);
        screen.stop();
    }
    return result;
}

int runInteractiveManager(Environment& env, platform::ShellCommandRunner& runner) {
    if (!terminalAttached()) {
        platform::writeMessage("Brindlewicket needs a terminal for the interactive manager.\n");
        return fatalEnd();
    }
    platform::flushOutput();
    Screen screen;
    if (const platform::Result<> started = screen.start(env.settings.defaultColor); !started) {
        platform::writeMessage("Brindlewicket could not start the terminal: " + started.reason() + ".\n");
        return fatalEnd();
    }
    platform::Console& console = screen.console();
    // Hidden from here to the end; the editor shows it while it runs.
    console.setCursorShape(platform::CursorShape::None);
    runner.before = [&screen] { screen.suspend(); };
    runner.after = [&screen] { screen.resume(); };
    Session session{env, console};
    int exitCode = 0;
    bool interrupted = false;
    {
        // From here a hang-up, a termination or Ctrl-C reaches the screens as
        // an interruption of their key read, and the browser keeps its edits.
        platform::InterruptionSignals interruptions;
        try {
            const int result = ui::runInteractive(session);
            // With SYSFILE.DAT missing the selector's three lines stay on the
            // screen as they are, without the closing screen.
            if (result == 0) ui::showClosingScreen(console, env.settings, env.helpFilePath);
            exitCode = result == 0 ? 0 : 1;
        } catch (const platform::Interruption& interruption) {
            // The terminal goes back as it was before the program: the
            // shell's own screen, and the closing note below its prompt line.
            exitCode = interruption.exitCode();
            interrupted = true;
        } catch (const std::bad_alloc&) {
            exitCode = 1;
            interrupted = true;
            if (session.closingNote.empty()) session.closingNote = "Brindlewicket ran out of memory and ends.\n";
        }
    }
    console.setCursorShape(platform::CursorShape::Normal);
    runner.before = nullptr;
    runner.after = nullptr;
    if (interrupted) {
        screen.stopAsFound();
    } else {
        screen.stop();
    }
    if (!session.closingNote.empty()) {
        platform::writeMessage(session.closingNote);
        platform::flushOutput();
    }
    return exitCode;
}

}  // namespace

int runProgram(int argc, char** argv) {
    // A file-size limit must turn into a failed write that is reported, not a
    // signal that kills the program halfway through a copy or a list.
    std::signal(SIGXFSZ, SIG_IGN);
    // Likewise a pager quit early: the lists are written whole all the same.
    platform::keepRunningWhenOutputCloses();
    if (const auto answered = answerConventionalFlag(argc, argv)) return *answered;
    // A command line it does not understand is refused before anything else,
    // settings or not; what only the settings can tell is judged once they are read.
    if (argc > 1) {
        if (const auto refusal = batch::refuseCommandLine(joinArguments(argc, argv))) {
            batch::tellRefusal(*refusal);
            return batch::kUsageErrorExit;
        }
    }
    // A report for scripts keeps its standard output to itself, the banner included.
    if (batch::standardOutputIsData(joinArguments(argc, argv))) platform::routeMessagesToStandardError();
    platform::ShellCommandRunner runner;
    Environment env(runner);
    if (!loadSettings(env.settings)) {
        const int code = fatalEnd();
        pointToTheSample();
        return code;
    }

    const std::string commandString = joinArguments(argc, argv);
    env.helpFilePath = locateHelpFile();

    if (argc > 1) {
        // The lists and the report are made from the areas' lists and never
        // edit one: the table's buffers grow with what the areas hold, and
        // a run over a few small areas does not first touch the megabytes
        // that editing the longest descriptions would need.
        try {
            env.table.allocateGrowing();
            return runCommandLine(env, commandString);
        } catch (const std::bad_alloc&) {
            // The lists written so far keep their previous versions.
            platform::writeMessage(kOutOfMemoryMessage);
            return fatalEnd();
        }
    }

    // The table is set aside whole now, so a machine short of memory fails
    // here and not in the middle of an area.
    if (!env.table.allocate()) return fatalEnd();
    return runInteractiveManager(env, runner);
}

}  // namespace bw
