#include "batch/area_scan.h"

#include <cstdio>
#include <string>

#include "batch/list_blocks.h"
#include "filelist/list_loader.h"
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
        platform::flushOutput();
    }

private:
    bool terminal_;
};

std::string fileCountText(int count) { return std::to_string(count) + " file(s)\n"; }

void writeArea(Environment& env, const AreaRecord& area, int entries, const NewFileTest& test, ListFile& allFiles,
               ListFile& newFiles, ListTotals& totals) {
    const std::string header = areaHeader(area.number, area.name);
    allFiles.write(header);
    bool newHeaderWritten = false;
    ListTotals areaTotals;
    for (int position = 0; position < entries; ++position) {
        std::string& allText = allFiles.appendTarget();
        std::string& newText = newFiles.appendTarget();
        const std::size_t newFrom = newText.size();
        const ListEntryFacts entry = appendListEntry(env.table[position], area.cdRom(), test, allText, newText);
        const auto size = static_cast<std::uint64_t>(entry.size > 0 ? entry.size : 0);
        if (entry.onLine) {
            ++areaTotals.listedCount;
            areaTotals.listedSize += size;
        }
        if (entry.isNew) {
            ++areaTotals.newCount;
            areaTotals.newSize += size;
            if (!area.cdRom() && !newHeaderWritten) {
                // Whether the area has a new entry is known at its first one.
                newText.insert(newFrom, header);
                newHeaderWritten = true;
            }
        }
        allFiles.appended();
        newFiles.appended();
    }
    allFiles.write(allFilesAreaFooter(areaTotals.listedCount, areaTotals.listedSize));
    if (newHeaderWritten) newFiles.write(newFilesAreaFooter(areaTotals.newCount, areaTotals.newSize));

    totals.listedCount += areaTotals.listedCount;
    totals.listedSize += areaTotals.listedSize;
    totals.newCount += areaTotals.newCount;
    totals.newSize += areaTotals.newSize;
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

    AreaFile areas(BbsLocation{env.settings.drives, env.settings.bbsDirectory});
    if (!areas.isOpen()) {
        result.areaFileMissing = true;
        platform::writeMessage("\aUnable to find the file-area description of LoraBBS!\n");
        platform::writeMessage("Please run Lora Setup, and re-configure your BBS.\n");
        platform::flushOutput();
    }

    if (areas.isOpen() && !areas.readError().empty()) {
        platform::writeMessage("        (SYSFILE.DAT cannot be read: " + areas.readError() + "; no area is listed)\n");
        platform::flushOutput();
        result.areasUnread = true;
    }

    AreaConsoleLine console;
    // Areas lie side by side below a few directories: each is read once.
    platform::PathResolver paths(env.settings.drives);
    for (int position = 1; position <= areas.count(); ++position) {
        const AreaRecord area = areas.read(position);
        if (!areas.readError().empty()) {
            // Nothing of the record is known, so no area can be named or listed.
            platform::writeMessage("        (record " + std::to_string(position) +
                                   " of SYSFILE.DAT cannot be read: " + areas.readError() +
                                   "; that area is left out)\n");
            platform::flushOutput();
            result.areasUnread = true;
            continue;
        }
        console.begin(area);
        if (!areaIsListed(area, options, env.settings.maxLevel)) {
            console.end("(excluded)\n");
            continue;
        }
        // The lists are made from the areas' lists; none is written back.
        const LoadResult loaded =
            loadFileList(paths, area, env.settings.noDescription, env.table, {}, DiskContent::leave);
        console.end(fileCountText(loaded.count));
        if (!loaded.unreadable.empty()) {
            platform::writeMessage("        (FILES.BBS cannot be read: " + loaded.unreadable +
                                   "; the area is listed without files)\n");
            platform::flushOutput();
        }
        if (!loaded.filesTrouble.empty()) {
            platform::writeMessage("        (the area's files cannot all be examined: " + loaded.filesTrouble +
                                   "; those are listed as off-line)\n");
            platform::flushOutput();
        }
        if (loaded.cut) {
            platform::writeMessage("        (list cut: FILES.BBS holds more than fits; only what fitted is listed)\n");
            platform::flushOutput();
        }
        if (writeLists) {
            writeArea(env, area, loaded.count, test, *allFiles, *newFiles, result.totals);
        }
    }

    if (writeLists) {
        allFiles->write(closingBlock(result.totals.listedCount, result.totals.listedSize));
        newFiles->write(closingBlock(result.totals.newCount, result.totals.newSize));
        allFiles->close();
        newFiles->close();
    }
    return result;
}

}  // namespace bw::batch
