#include "fileops/copy_move.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "bbs/cd_rom_rule.h"
#include "filelist/list_grammar.h"
#include "filelist/list_entry_update.h"
#include "platform/dos_path.h"
#include "platform/file_handle.h"
#include "platform/files.h"
#include "platform/interruption.h"

namespace bw::fileops {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kCopyBuffer = 1024;

// Writes the copy unnamed (or under a temporary name) and puts it in place
// of `target` only when every byte has been written, synced and dated.
platform::Result<> copyContents(const Context& context, std::FILE* source, const std::string& target,
                                std::time_t lastWrite, std::string& syncProblem) {
    // What a copy killed halfway left in this directory goes first.
    const auto slash = target.find_last_of('/');
    platform::removeStrandedTemporaries(slash == std::string::npos ? "." : target.substr(0, slash + 1));
    platform::AtomicFile out(target);
    if (auto opened = out.open(); !opened) return opened;
    char buffer[kCopyBuffer];
    long long total = 0;
    std::size_t got = 0;
    do {
        // A hang-up, a termination or Ctrl-C ends the copy within a block;
        // the unfinished copy goes with `out`.
        platform::answerNotedSignal();
        got = std::fread(buffer, 1, sizeof buffer, source);
        if (got > 0) {
            if (auto written = out.write(std::string_view(buffer, got)); !written) return written;
        }
        total += static_cast<long long>(got);
        context.theOperator.showBytesProcessed(total);
    } while (got == sizeof buffer);
    // A signal that broke the read is the cause, not the read.
    platform::answerNotedSignal();
    if (std::ferror(source)) return platform::failure("reading the file failed");
    if (auto finished = out.finish(); !finished) return finished;
    // A copy that lost its date is still a whole copy; the date is kept where the host allows.
    (void)out.setLastWrite(lastWrite);
    const platform::Result<> committed = out.commit();
    if (!committed && out.committed()) syncProblem = "the copy's directory could not be synced: " + committed.reason();
    return out.committed() ? platform::Result<>() : committed;
}

}  // namespace

std::string formatAppendedEntry(std::string_view name, std::string_view description) {
    std::string out;
    appendFileEntry(out, name, description);
    return out;
}

Destination copyOrMoveFile(const Context& context, FileTable& table, int position,
                           const TransferRequest& request) {
    Operator& theOperator = context.theOperator;
    Destination chosen = Destination::area(request.destination);
    if (request.destination == 0) chosen = theOperator.chooseDestination(request.currentArea);
    if (!chosen.isArea() || chosen.recordPosition <= 0) {
        return chosen.areaFileIsMissing() ? chosen : Destination::none();
    }
    const int destination = chosen.recordPosition;
    if (destination == request.currentArea) {
        theOperator.tellSameArea(request.operation);
        return Destination::none();
    }

    if (!holdsPosition(table, position)) return request.batchStep ? chosen : Destination::none();
    FileRecord& record = table[position];
    const std::string verb = request.operation == Transfer::Move ? "move" : "copy";
    auto refuse = [&]() {
        untag(record);
        return request.batchStep ? chosen : Destination::none();
    };
    auto fail = [&](const std::string& reason) {
        theOperator.tellFailure({"Unable to " + verb + " " + record.name + ".", reason});
        return refuse();
    };

    // Only a file with a size is copied; an entry of size 0 or less (an empty
    // file, or one missing from the disk) has its entry appended alone.
    const bool copyFile = record.size > 0;
    std::optional<std::string> source;
    platform::FileHandle sourceFile;
    std::time_t lastWrite = 0;
    std::string sourceProblem;
    if (copyFile) {
        source = locateAreaFile(context.settings, request.downloadPath, record.name);
        if (!source) {
            sourceProblem = "The file is not in the area's directory.";
        } else {
            if (auto info = platform::statFile(*source)) lastWrite = info->lastWrite;
            sourceFile = platform::FileHandle::open(*source, "rb");
            if (!sourceFile) sourceProblem = "The file cannot be read: " + platform::lastErrorText() + ".";
        }
    }

    const AreaRecord target = readAreaRecord(context.bbs, destination);
    if (!areaAllows(target, AreaChange::ReceiveFiles)) {
        theOperator.tellDestinationOnCdRom(record.name, target.number);
        return refuse();
    }
    if (!sourceProblem.empty()) return fail(sourceProblem);

    const auto directory = hostDirectoryOf(context.settings, target.downloadPath);
    std::error_code code;
    if (!directory || !fs::is_directory(*directory, code)) {
        if (!directory && !target.downloadPath.empty()) {
            return fail("The destination directory " + target.downloadPath +
                        " is on a drive that has no Drive line in BRINDLEW.CFG.");
        }
        return fail("The destination directory " + platform::withHostPath(target.downloadPath, directory.value_or("")) +
                    " does not exist.");
    }

    // The entry goes into the list the BBS and the loader read for that
    // area: one appended to a FILES.BBS that a fileListPath overrides would
    // be lost with its description.
    const std::string listDos = listPathOf(target);
    const auto listPath = platform::hostPath(context.settings.drives, listDos);
    if (!listPath) return fail("The destination list " + listDos + " is on a drive without a mapping.");

    const auto existing = platform::findInDirectory(*directory, record.name);
    // Two areas may share a directory; replacing the file with itself and then
    // deleting the source would lose it.
    if (copyFile && existing && fs::equivalent(*source, *existing, code)) {
        return fail("The destination directory holds this very file.");
    }
    if (existing) {
        FileFacts there;
        if (const auto info = platform::statFile(*existing)) there = {info->size, info->lastWrite};
        const FileFacts arriving{copyFile ? record.size : 0, lastWrite};
        if (!theOperator.askReplace(record.name, there, arriving)) return refuse();
    }

    theOperator.showTransferStarted(request.operation, record.name, record.size);
    const std::string copyPath = existing ? *existing : platform::joinHostPath(*directory, record.name);
    // A copy in place whose directory could not be synced is listed all the
    // same (unlisted, it would be lost to the BBS), and told.
    std::string syncProblem;
    if (copyFile) {
        if (const auto copied = copyContents(context, sourceFile.get(), copyPath, lastWrite, syncProblem); !copied)
            return fail("Writing the copy failed: " + copied.reason() + ".");
    }
    sourceFile.close();  // a read stream: nothing to lose in its close

    // A file the destination already lists gets that entry updated, not a second one.
    const std::string entryLines = formatAppendedEntry(record.name, record.description);
    const auto entered = putEntryIntoList(*listPath, record.name, entryLines);
    if (entered && !entered->unsure.empty() && syncProblem.empty()) syncProblem = listDos + ": " + entered->unsure;
    if (!entered) {
        // A new copy without its entry would lie unlisted in the area.
        if (copyFile && !existing) (void)platform::removeFile(copyPath);
        return fail("Adding its entry to " + platform::withHostPath(listDos, *listPath) + " failed: " + entered.reason() +
                    ".");
    }
    if (!syncProblem.empty()) {
        theOperator.tellFailure({"The copy of " + record.name + " and its entry are in place, but a power cut could "
                                 "still undo them: " + syncProblem + "."});
    }
    return chosen;
}

}  // namespace bw::fileops
