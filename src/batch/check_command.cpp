/*
 * Takes the check from its command-line words to an exit code. The shared option reader fills the
 * area filters and the thread count, a second pass here picks out Archives and Json, and
 * checkAreas does the work. The finished report is built as one string, text or JSON, and written
 * to standard output in one go; the exit code then tells whether it holds findings.
 */
#include "batch/check_command.h"

#include <cstdio>
#include <string>

#include "batch/check_report.h"
#include "batch/check_scan.h"
#include "batch/command_options.h"
#include "batch/import_command.h"
#include "batch/terminal_progress.h"
#include "batch/find_command.h"
#include "platform/dos_path.h"
#include "platform/std_output.h"

namespace bw::batch {
namespace {

struct CheckWords {
    bool archives = false;
    bool json = false;
};

// Words are matched whole and without regard to case, in any order; others, such as the filters
// readOptions handles, are passed over.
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

// The last flush counts as much as the write: fwrite may only fill the buffer, so a full disk can
// show first at fflush. The flush stands before `written` in the test so that it runs even after a
// short write.
bool writeReport(const std::string& bytes) {
    std::fflush(stdout);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
    return std::fflush(stdout) == 0 && written;
}

}  // namespace

bool standardOutputIsData(std::string_view commandString) {
    const CommandWordSplit split = splitCommandWord(commandString);
    if (commandOf(split.word) == Command::ImportUploads) return importWantsJson(split.rest);
    if (commandOf(split.word) == Command::Find) return findWritesJson(commandString);
    return commandOf(split.word) == Command::Check && checkWords(split.rest).json;
}

int runCheckCommand(Environment& env, std::string_view rest) {
    platform::writeMessage("Entering command-line processing mode.\n\n");
    platform::flushOutput();

    CommandLineOptions filters;
    readOptions(rest, env.settings, filters);
    const CheckWords words = checkWords(rest);
    // With both flags off no area could pass the filters, since each is either a CD area or not.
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
    options.threads = filters.threads;

    std::optional<CheckReport> report;
    {
        TerminalProgress progress("Checking area");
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
    // No chosen area is still a success: the report has its total line, and the note leaves the
    // exit code alone.
    if (report->areas.empty()) {
        const std::string note = noAreaMatchedNote(rest);
        if (!note.empty()) {
            platform::writeMessage(note);
            platform::flushOutput();
        }
    }
    // Duplicates count here too, though they are in no area's own count.
    return report->findings.empty() ? kCheckClean : kCheckFound;
}

}  // namespace bw::batch
