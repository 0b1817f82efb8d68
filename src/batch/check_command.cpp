#include "batch/check_command.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "batch/check_report.h"
#include "batch/check_scan.h"
#include "batch/command_options.h"
#include "platform/dos_path.h"
#include "platform/std_output.h"

namespace bw::batch {
namespace {

struct CheckWords {
    bool archives = false;
    bool json = false;
};

CheckWords checkWords(std::string_view rest) {
    CheckWords words;
    while (!rest.empty()) {
        const CommandWordSplit split = splitCommandWord(rest);
        if (platform::equalsIgnoreCase(split.word, "Archives")) words.archives = true;
        if (platform::equalsIgnoreCase(split.word, "Json")) words.json = true;
        rest = split.rest;
    }
    return words;
}

// "area n of N" on standard error while the report is made, when someone
// watches it there; a log or a pipe gets none of it.
class Progress {
public:
    Progress() : shown_(::isatty(STDERR_FILENO) == 1) {}
    ~Progress() { clear(); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void show(int n, int total) {
        if (!shown_) return;
        const std::string line = "\rChecking area " + std::to_string(n) + " of " + std::to_string(total) + " ";
        width_ = line.size() - 1;  // the carriage return takes no column
        std::fputs(line.c_str(), stderr);
        std::fflush(stderr);
    }

    void clear() {
        if (!shown_ || width_ == 0) return;
        std::fputs(("\r" + std::string(width_, ' ') + "\r").c_str(), stderr);
        std::fflush(stderr);
        width_ = 0;
    }

private:
    bool shown_;
    std::size_t width_ = 0;
};

bool writeReport(const std::string& bytes) {
    std::fflush(stdout);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
    return std::fflush(stdout) == 0 && written;
}

}  // namespace

bool standardOutputIsData(std::string_view commandString) {
    const CommandWordSplit split = splitCommandWord(commandString);
    return commandOf(split.word) == Command::check && checkWords(split.rest).json;
}

int runCheckCommand(Environment& env, std::string_view rest) {
    platform::writeMessage("Entering command-line processing mode.\n\n");
    platform::flushOutput();

    CommandLineOptions filters;
    readOptions(rest, env.settings, filters);
    const CheckWords words = checkWords(rest);
    if (!filters.listCdAreas && !filters.listOtherAreas) {
        platform::writeMessage("\aGeneral failure! You can't use the options 'CD' and 'NoCD' together.\n");
        platform::flushOutput();
        return kCheckUsageError;
    }
    CheckOptions options;
    options.listCdAreas = filters.listCdAreas;
    options.listOtherAreas = filters.listOtherAreas;
    options.groups = filters.groups;
    options.archives = words.archives;

    std::optional<CheckReport> report;
    {
        Progress progress;
        report = checkAreas(env, options, [&](int n, int total) { progress.show(n, total); });
    }
    if (!report) {
        platform::writeMessage("\aUnable to find the file-area description of LoraBBS!\n");
        platform::writeMessage("Please run Lora Setup, and re-configure your BBS.\n");
        platform::flushOutput();
        return kCheckFailed;
    }
    if (!writeReport(words.json ? reportJson(*report) : reportText(*report))) {
        platform::writeMessage("The report could not be written to standard output.\n");
        platform::flushOutput();
        return kCheckFailed;
    }
    if (report->areas.empty()) {
        const std::string note = noAreaMatchedNote(rest);
        if (!note.empty()) {
            platform::writeMessage(note);
            platform::flushOutput();
        }
    }
    return report->findings.empty() ? kCheckClean : kCheckFound;
}

}  // namespace bw::batch
