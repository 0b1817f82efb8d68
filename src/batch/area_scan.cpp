#include "batch/area_scan.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "batch/list_blocks.h"
#include "batch/loads_ahead.h"
#include "batch/records_ahead.h"
#include "filelist/list_loader.h"
#include "platform/atomic_file.h"
#include "platform/interruption.h"
#include "platform/path_resolver.h"
#include "platform/std_output.h"

namespace bw::batch {
namespace {

constexpr int kCountColumn = 68;

// The console line of one area. On a terminal the count is put at its column
// by moving the cursor; elsewhere (a log, a pipe) the line is padded to it and
// a long name cut there, so the file shows what the terminal would.
class AreaConsoleLine {
public:
    AreaConsoleLine() : terminal_(platform::standardOutputIsTerminal()) {}

    void begin(const AreaRecord& area) {
        char number[16];
        std::snprintf(number, sizeof number, "%5d - ", static_cast<int>(area.number));
        const std::string prefix = number;
        platform::writeMessage(prefix);
        if (terminal_) {
            platform::writeGlyphs(area.name);
            // The name stands while the list loads.
            platform::flushOutput();
            return;
        }
        const std::size_t room = kCountColumn - 1 > prefix.size() ? kCountColumn - 1 - prefix.size() : 0;
        const std::string_view name = std::string_view(area.name).substr(0, room);
        platform::writeGlyphs(name);
        const std::size_t used = prefix.size() + name.size();
        if (used < kCountColumn - 1) platform::writeMessage(std::string(kCountColumn - 1 - used, ' '));
    }

    void end(const std::string& text) {
        if (terminal_) platform::moveToColumn(kCountColumn);
        platform::writeMessage(text);
        // Someone watches a terminal; a log or a pipe gets the lines in
        // the stream's own pieces, not one write an area.
        if (terminal_) platform::flushOutput();
    }

private:
    bool terminal_;
};

// What an interrupted save or copy of this host left in `directory`, taken
// from a listing of it read already where there is one (the load's own, or
// the resolver's), so that a scan reads no directory twice.
int removeStrandedTemporariesIn(platform::PathResolver& paths, const std::string& directory,
                                const std::optional<std::vector<std::string>>& listed) {
    if (listed) return platform::removeStrandedTemporariesAmong(directory, *listed);
    if (const auto kept = paths.keptTemporaries(directory)) return platform::removeStrandedTemporariesAmong(directory, *kept);
    return platform::removeStrandedTemporaries(directory);
}

// What an interrupted save or copy of this host left in the area's
// directory and its list's, where its writer is gone.
int removeStrandedTemporariesOf(platform::PathResolver& paths, const AreaRecord& area, const LoadResult& loaded) {
    // Most areas: the load read the directory and found nothing to sweep.
    if (area.fileListPath.empty() && loaded.temporaries && loaded.temporaries->empty()) return 0;
    std::optional<std::string> directory;
    if (area.downloadPath.empty()) {
        directory = ".";
    } else if (auto host = paths.hostPath(area.downloadPath)) {
        directory = host->empty() ? std::string(".") : *host;
    }
    std::optional<std::string> listDirectory;
    if (!area.fileListPath.empty()) {
        if (auto list = paths.hostPath(area.fileListPath)) {
            const auto slash = list->find_last_of('/');
            listDirectory = slash == std::string::npos ? std::string(".") : list->substr(0, slash + 1);
        }
    }
    int removed = 0;
    // The load read the area's directory, where it read it at all.
    if (directory) removed += removeStrandedTemporariesIn(paths, *directory, loaded.temporaries);
    if (listDirectory && listDirectory != directory)
        removed += removeStrandedTemporariesIn(paths, *listDirectory, std::nullopt);
    return removed;
}

std::string fileCountText(int count) { return std::to_string(count) + " file(s)\n"; }

void writeArea(const AreaLines& lines, ListFile& allFiles, ListFile& newFiles, ListTotals& totals) {
    allFiles.write(lines.allFiles);
    newFiles.write(lines.newFiles);
    totals.listedCount += lines.totals.listedCount;
    totals.listedSize += lines.totals.listedSize;
    totals.newCount += lines.totals.newCount;
    totals.newSize += lines.totals.newSize;
}

}  // namespace

bool areaIsListed(const AreaRecord& area, const CommandLineOptions& options, std::int32_t maxLevel) {
    if (!options.groups.contains(area.group)) return false;
    if (area.cdRom() ? !options.listCdAreas : !options.listOtherAreas) return false;
    return static_cast<std::int32_t>(area.level) <= maxLevel;
}

ScanResult scanAreas(Environment& env, const CommandLineOptions& options, const NewFileTest& test, ListFile* allFiles,
                     ListFile* newFiles) {
    ScanResult result;
    const bool writeLists = allFiles != nullptr && newFiles != nullptr;
    if (writeLists) {
        allFiles->openForAppend();
        newFiles->openForAppend();
    }

    AreaFile areas(BbsLocation{env.settings.drives, env.settings.bbsDirectory}, AreaReading::InBlocks);
    if (!areas.isOpen()) {
        result.areaFileMissing = true;
        platform::writeMessage("\aUnable to find the file-area description of LoraBBS!\n");
        platform::writeMessage("Please run Lora Setup, and re-configure your BBS.\n");
        platform::flushOutput();
    }

    if (areas.isOpen() && !areas.lastRead()) {
        platform::writeMessage("        (SYSFILE.DAT cannot be read: " + areas.lastRead().reason() + "; no area is listed)\n");
        platform::flushOutput();
        result.areasUnread = true;
    }

    AreaConsoleLine console;
    // Areas lie side by side below a few directories: each is read once.
    platform::PathResolver paths(env.settings.drives);
    // Each area's lines are made where it was loaded, on the threads too.
    AfterLoad formatLines;
    if (writeLists) {
        formatLines = [&test](const AreaRecord& area, const LoadResult& loaded, FileTable& table, AreaLines& lines) {
            formatArea(area, loaded.count, test, table, lines);
        };
    }
    LoadsAhead loads(paths, env.settings.noDescription, loadingThreadsFor(options.threads), &env.table, std::move(formatLines));

    // The records are read ahead of the console as far as there is room for
    // their loads; the areas are still told and listed in their order.
    RecordsAhead records(areas, loads, [&](const AreaRecord& area) {
        return areaIsListed(area, options, env.settings.maxLevel);
    });
    while (std::optional<RecordsAhead::Record> next = records.next()) {
        const RecordsAhead::Record record = std::move(*next);
        // A hang-up, termination or Ctrl-C ends the run between two areas.
        platform::answerNotedSignal();
        if (!record.read) {
            // Nothing of the record is known, so no area can be named or listed.
            platform::writeMessage("        (record " + std::to_string(record.position) +
                                   " of SYSFILE.DAT cannot be read: " + record.read.reason() +
                                   "; that area is left out)\n");
            platform::flushOutput();
            result.areasUnread = true;
            continue;
        }
        const AreaRecord& area = record.area;
        console.begin(area);
        if (!record.wanted) {
            console.end("(excluded)\n");
            continue;
        }
        ++result.listedAreas;
        const LoadsAhead::Loaded loaded = loads.oldest();
        console.end(fileCountText(loaded.result.count));
        if (!loaded.result.listRead) {
            platform::writeMessage("        (FILES.BBS cannot be read: " + loaded.result.listRead.reason() +
                                   "; the area is listed without files)\n");
            platform::flushOutput();
        }
        if (!loaded.result.filesTrouble.empty()) {
            platform::writeMessage("        (the area's files cannot all be examined: " + loaded.result.filesTrouble +
                                   "; those are listed as off-line)\n");
            platform::flushOutput();
        }
        if (loaded.result.cut) {
            platform::writeMessage("        (list cut: FILES.BBS holds more than fits; only what fitted is listed)\n");
            platform::flushOutput();
        }
        if (writeLists) {
            writeArea(loaded.lines, *allFiles, *newFiles, result.totals);
        }
        if (const int removed = removeStrandedTemporariesOf(paths, area, loaded.result); removed > 0) {
            platform::writeMessage("        (" + std::to_string(removed) +
                                   " temporary file(s) an interrupted write left behind removed)\n");
            platform::flushOutput();
        }
        loads.release();
        loads.startIfWorthIt(records.left());
    }

    if (areas.trailingBytes() > 0) {
        platform::writeMessage("        (SYSFILE.DAT ends inside record " + std::to_string(areas.count() + 1) + ": its last " +
                               std::to_string(areas.trailingBytes()) +
                               " bytes are no whole record and are left out)\n");
        platform::flushOutput();
        result.areaFileCut = true;
    }

    if (writeLists && (result.areaFileMissing || result.areasUnread)) {
        // Lists made from a BBS that could not be read would drop its areas
        // from the downloads: the previous lists stay until a run reads it.
        allFiles->abandon();
        newFiles->abandon();
        platform::writeMessage("The lists are not written; the previous ones are kept.\n");
        platform::flushOutput();
    } else if (writeLists) {
        allFiles->write(closingBlock(result.totals.listedCount, result.totals.listedSize));
        newFiles->write(closingBlock(result.totals.newCount, result.totals.newSize));
        allFiles->close();
        newFiles->close();
    }
    return result;
}

}  // namespace bw::batch
