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
#include "platform/clock.h"
#include "platform/std_output.h"

namespace bw::batch {
namespace {

constexpr int kCommandLineHelpTopic = 5;

NewFileTest todaysTest(const Settings& settings) {
    const platform::LocalDate date = platform::localDateOf(platform::currentTime());
    return NewFileTest{dayNumber(date.day, date.month, date.year - 1900), settings.newFilesDays};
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
    if (commandOf(split.word) == Command::check) return runCheckCommand(env, split.rest);
    if (commandOf(split.word) == Command::importUploads) return runImportCommand(env, split.rest);
    if (commandOf(split.word) == Command::find) return runFindCommand(env, split.rest);

    platform::writeMessage("Entering command-line processing mode.\n\n");
    platform::flushOutput();
    const NewFileTest test = todaysTest(env.settings);

    CommandLineOptions options;
    options.command = commandOf(split.word);
    if (options.command == Command::none) {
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
    const bool fileList = options.command == Command::fileList;
    if (fileList) {
        if (options.utf8) {
            allFiles.writeInUtf8();
            newFiles.writeInUtf8();
        }
        const std::string header = listFileHeader();
        allFiles.create(header);
        newFiles.create(header);
    }
    const auto exitCode = [&] { return allFiles.failed() || newFiles.failed() ? 1 : 0; };

    const ScanResult scan =
        scanAreas(env, options, test, fileList ? &allFiles : nullptr, fileList ? &newFiles : nullptr);

    if (!scan.areaFileMissing && !scan.areasUnread && scan.listedAreas == 0) {
        const std::string note = noAreaMatchedNote(split.rest);
        if (!note.empty()) platform::writeMessage(note);
    }

    bool packed = true;
    // Lists left as they were are not packed again.
    if (fileList && options.archiverRow != 0 && !scan.areaFileMissing && !scan.areasUnread) {
        packed = compressLists(settings, options.archiverRow, scan.totals.newCount, allFiles, newFiles, env.commands);
    }
    platform::flushOutput();

    // Without SYSFILE.DAT the run saw no area at all: a failure for either command.
    if (scan.areaFileMissing || scan.areasUnread || scan.areaFileCut || !packed) return 1;
    return exitCode();
}

}  // namespace bw::batch
