#include "batch/command_line_mode.h"

#include "batch/area_scan.h"
#include "batch/check_command.h"
#include "batch/command_options.h"
#include "batch/command_words.h"
#include "batch/import_command.h"
#include "batch/find_command.h"
#include "batch/list_blocks.h"
#include "batch/list_compression.h"
#include "batch/list_entry.h"
#include "batch/list_file.h"
#include "batch/loads_ahead.h"
#include <cstdio>

#include "platform/clock.h"
#include "platform/interruption.h"
#include "platform/std_output.h"

namespace bw::batch {
namespace {

constexpr int kCommandLineHelpTopic = 5;

NewFileTest todaysTest(const Settings& settings) {
    const platform::LocalDate date = platform::localDateOf(platform::currentTime());
    return NewFileTest{dayNumber(date.day, date.month, date.year - 1900), settings.newFilesDays};
}

// Scans the areas into the lists (when given) and packs them when asked.
// True when the run failed (told on standard output).
bool listAreas(Environment& env, const CommandLineOptions& options, const NewFileTest& test, std::string_view rest,
               ListFile* allFiles, ListFile* newFiles) {
    const ScanResult scan = scanAreas(env, options, test, allFiles, newFiles);

    if (!scan.areaFileMissing && !scan.areasUnread && scan.listedAreas == 0) {
        const std::string note = noAreaMatchedNote(rest);
        if (!note.empty()) platform::writeMessage(note);
    }

    bool packed = true;
    // Lists left as they were are not packed again.
    if (allFiles != nullptr && options.archiverRow != 0 && !scan.areaFileMissing && !scan.areasUnread) {
        packed = compressLists(env.settings, options.archiverRow, scan.totals.newCount, *allFiles, *newFiles,
                               env.commands);
    }
    platform::flushOutput();

    // Without SYSFILE.DAT the run saw no area at all: a failure for either command.
    return scan.areaFileMissing || scan.areasUnread || scan.areaFileCut || !packed;
}

// One plain line on standard error, on a line of its own after the console's.
void tellStopped(const std::string& line) {
    std::fflush(stdout);
    std::fputs(((platform::standardOutputIsTerminal() ? "\n" : "") + line + "\n").c_str(), stderr);
    std::fflush(stderr);
}

}  // namespace

int runCommandLineMode(Environment& env, const std::string& commandString, const HelpDisplay& showHelp) {
    if (isHelpRequest(commandString)) {
        if (showHelp) showHelp(kCommandLineHelpTopic);
        return 0;
    }

    // Every word is understood before anything is written.
    if (const std::optional<std::string> refusal = refuseCommandLine(commandString, env.settings)) {
        tellRefusal(*refusal);
        return kUsageErrorExit;
    }

    const CommandWordSplit split = splitCommandWord(commandString);
    // Check and Find only read and report: a signal ends them at once.
    if (commandOf(split.word) == Command::Check) {
        const platform::EndingSignals ending("Check was stopped", "; nothing was changed.");
        return runCheckCommand(env, split.rest);
    }
    if (commandOf(split.word) == Command::Find) {
        const platform::EndingSignals ending("Find was stopped", "; nothing was changed.");
        return runFindCommand(env, split.rest);
    }
    // The others answer a signal between their steps, and at once while an
    // archiver runs, so that what they leave is whole.
    const platform::InterruptionSignals signals;
    if (commandOf(split.word) == Command::ImportUploads) return runImportCommand(env, split.rest);

    platform::writeMessage("Entering command-line processing mode.\n\n");
    platform::flushOutput();
    const NewFileTest test = todaysTest(env.settings);

    CommandLineOptions options;
    options.command = commandOf(split.word);
    if (options.command == Command::None) {
        platform::writeMessage("\aGeneral failure! No command arguments entered.\n");
        platform::flushOutput();
        return kUsageErrorExit;
    }

    readOptions(split.rest, env.settings, options);
    if (!options.listCdAreas && !options.listOtherAreas) {
        platform::writeMessage("\aGeneral failure! You can't use the options 'CD' and 'NoCD' together.\n");
        platform::flushOutput();
        return kUsageErrorExit;
    }

    const Settings& settings = env.settings;
    ListFile allFiles({"all-files list", "AllFilesList"}, settings.allFilesList, settings.drives);
    ListFile newFiles({"new-files list", "NewFilesList"}, settings.newFilesList, settings.drives);
    const bool fileList = options.command == Command::FileList;
    if (fileList) {
        if (options.utf8) {
            allFiles.writeInUtf8();
            newFiles.writeInUtf8();
        }
        // Only a run that leaves the threads to the program syncs on the
        // side: one on one thread stays on one, and Threads:N uses N at most.
        if (options.threads == 0 && loadingThreadsFor(options.threads) > 0) {
            allFiles.syncAheadOnThread();
            newFiles.syncAheadOnThread();
        }
        const std::string header = listFileHeader();
        allFiles.create(header);
        newFiles.create(header);
    }
    const auto exitCode = [&] { return allFiles.failed() || newFiles.failed() ? 1 : 0; };
    const bool packing = fileList && options.archiverRow != 0;
    // Packed lists take their place with their archives, after both are packed.
    if (packing) {
        allFiles.holdUntilPublished();
        newFiles.holdUntilPublished();
    }

    try {
        return listAreas(env, options, test, split.rest, fileList ? &allFiles : nullptr,
                         fileList ? &newFiles : nullptr) ||
                       exitCode() != 0
                   ? 1
                   : 0;
    } catch (const platform::Interruption& stop) {
        // Neither list nor packed list has been put in place: the previous ones stay.
        allFiles.abandon();
        newFiles.abandon();
        platform::flushOutput();
        std::string line = std::string(fileList ? "FileList" : "BestDownload") + " was stopped (" + stop.what() + ")";
        if (fileList) line += packing ? "; the previous lists and packed lists are kept." : "; the previous lists are kept.";
        else line += ".";
        tellStopped(line);
        return stop.exitCode();
    }
}

}  // namespace bw::batch
