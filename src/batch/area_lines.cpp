#include "batch/area_lines.h"

#include "batch/list_blocks.h"

namespace bw::batch {

void formatArea(const AreaRecord& area, int entries, const NewFileTest& test, FileTable& table, AreaLines& lines) {
    lines.allFiles.clear();
    lines.newFiles.clear();
    lines.totals = ListTotals{};
    const std::string header = areaHeader(area.number, area.name);
    // Room for every line at once, so that a big area's lines are not
    // copied again and again as they grow: each line adds at most its
    // indent and line end to its text, and an ordinary line holds some 40
    // characters of it (a description of many short lines only makes the
    // text grow once more).
    std::size_t room = 2 * header.size() + 256;
    for (int position = 0; position < entries; ++position) {
        const std::size_t text = table[position].description.size();
        room += table[position].name.size() + 33 + text + (text / 40 + 1) * 33;
    }
    lines.allFiles.reserve(room);
    lines.allFiles.append(header);
    bool newHeaderWritten = false;
    ListTotals& totals = lines.totals;
    for (int position = 0; position < entries; ++position) {
        const std::size_t newFrom = lines.newFiles.size();
        const ListEntryFacts entry = appendListEntry(table[position], area.cdRom(), test, lines.allFiles, lines.newFiles);
        const auto size = static_cast<std::uint64_t>(entry.size > 0 ? entry.size : 0);
        if (entry.onLine) {
            ++totals.listedCount;
            totals.listedSize += size;
        }
        if (entry.isNew) {
            ++totals.newCount;
            totals.newSize += size;
            if (!area.cdRom() && !newHeaderWritten) {
                // Whether the area has a new entry is known at its first one.
                lines.newFiles.insert(newFrom, header);
                newHeaderWritten = true;
            }
        }
    }
    lines.allFiles.append(allFilesAreaFooter(totals.listedCount, totals.listedSize));
    if (newHeaderWritten) lines.newFiles.append(newFilesAreaFooter(totals.newCount, totals.newSize));
}

}  // namespace bw::batch
