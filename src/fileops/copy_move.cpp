#include "fileops/copy_move.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "filelist/list_grammar.h"
#include "fileops/listed_entry.h"
#include "platform/dos_path.h"
#include "platform/file_handle.h"
#include "platform/files.h"

namespace bw::fileops {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kCopyBuffer = 1024;

// Where the list's text ends and whether it needs a line end before an
// entry can be appended (see listTailOf).
struct ListTail {
    std::uintmax_t keep = 0;   // bytes before any trailing end bytes
    bool needsLineEnd = false;
    bool existed = false;
};

platform::Result<ListTail> examineListTail(const std::string& hostPath) {
    ListTail tail;
    std::error_code code;
    // Only "no such file" makes a new list; a list that cannot be examined
    // must not be taken for an empty one and cut down to nothing.
    const fs::file_status status = fs::status(hostPath, code);
    if (status.type() == fs::file_type::not_found) return tail;
    if (code) return platform::failure(code.message());
    tail.existed = true;
    const platform::FileHandle file = platform::FileHandle::open(hostPath, "rb");
    if (!file) return platform::failure(platform::lastErrorText());
    std::string bytes;
    if (std::fseek(file.get(), 0, SEEK_END) != 0) return platform::failure(platform::lastErrorText());
    const long size = std::ftell(file.get());
    if (size < 0) return platform::failure(platform::lastErrorText());
    // Trailing end bytes come one or a few; a long run is read in steps.
    long end = size;
    for (;;) {
        const long start = end > 256 ? end - 256 : 0;
        bytes.assign(static_cast<std::size_t>(end - start), '\0');
        if (std::fseek(file.get(), start, SEEK_SET) != 0 ||
            std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
            return platform::failure("cannot read the list");
        }
        if (const auto text = listTailOf(bytes)) {
            end = start + static_cast<long>(text->keep);
            tail.needsLineEnd = text->needsLineEnd;
            break;
        }
        end = start;
        if (start == 0) break;
    }
    tail.keep = static_cast<std::uintmax_t>(end);
    return tail;
}

platform::Result<> appendToList(const std::string& hostPath, const std::string& entry) {
    const auto tail = examineListTail(hostPath);
    if (!tail) return platform::failure(tail.reason());
    std::error_code code;
    const bool existed = tail->existed;
    if (existed && fs::file_size(hostPath, code) != tail->keep) {
        if (code) return platform::failure(code.message());
        fs::resize_file(hostPath, tail->keep, code);
        if (code) return platform::failure(code.message());
    }
    const std::string bytes = (tail->needsLineEnd ? std::string(kListLineEnd) : std::string()) + entry;
    platform::FileHandle file = platform::FileHandle::open(hostPath, "ab");
    std::string error;
    if (!file) {
        error = platform::lastErrorText();
    } else if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size() ||
               std::fflush(file.get()) != 0) {
        error = platform::lastErrorText();
    }
    if (file && !file.close() && error.empty()) error = platform::lastErrorText();
    if (error.empty()) return {};
    // Half an entry would read back as a different entry.
    if (existed)
        fs::resize_file(hostPath, tail->keep, code);
    else
        fs::remove(hostPath, code);
    return platform::failure(error);
}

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
        got = std::fread(buffer, 1, sizeof buffer, source);
        if (got > 0) {
            if (auto written = out.write(std::string_view(buffer, got)); !written) return written;
        }
        total += static_cast<long long>(got);
        context.theOperator.showBytesProcessed(total);
    } while (got == sizeof buffer);
    if (std::ferror(source)) return platform::failure("reading the file failed");
    if (auto finished = out.finish(); !finished) return finished;
    // A copy that lost its date is still a whole copy; the date is kept where the host allows.
    (void)out.setLastWrite(lastWrite);
    const platform::Result<> committed = out.commit();
    if (!committed && out.committed()) syncProblem = committed.reason();
    return out.committed() ? platform::Result<>() : committed;
}

}  // namespace

std::string formatAppendedEntry(std::string_view name, std::string_view description) {
    std::string out;
    appendFileEntry(out, name, description);
    return out;
}

Destination copyOrMoveFile(const Context& context, FileTable& table, int first, int row,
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

    const int position = entryPosition(table, first, row);
    if (position < 0) return request.batchStep ? chosen : Destination::none();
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
    if (target.cdRom()) {
        theOperator.tellDestinationOnCdRom(record.name, target.number);
        return refuse();
    }
    if (!sourceProblem.empty()) return fail(sourceProblem);

    const auto directory = hostDirectoryOf(context.settings, target.downloadPath);
    std::error_code code;
    if (!directory || !fs::is_directory(*directory, code)) {
        return fail("The destination directory " + target.downloadPath + " does not exist.");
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
    if (existing && !theOperator.askReplace(record.name)) return refuse();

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
    const auto listed = replaceListedEntry(*listPath, record.name, entryLines);
    platform::Result<> entered = listed ? platform::Result<>() : platform::failure(listed.reason());
    if (listed && *listed == ListedEntry::NotListed) entered = appendToList(*listPath, entryLines);
    if (!entered) {
        // A new copy without its entry would lie unlisted in the area.
        if (copyFile && !existing) (void)platform::removeFile(copyPath);
        return fail("Adding its entry to " + listDos + " failed: " + entered.reason() + ".");
    }
    if (!syncProblem.empty()) {
        theOperator.tellFailure({"The copy of " + record.name + " is in place, but its directory could not be synced: " +
                                 syncProblem + "."});
    }
    return chosen;
}

}  // namespace bw::fileops
