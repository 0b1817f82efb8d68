#pragma once
// One listed area's part of the two lists, made in one piece: its header,
// its entries' lines and its footer for the all-files list, and for the
// new-files list the same for its new entries, with the area's counts. The
// scan makes them on the thread that loaded the area, so that formatting
// goes on beside the loads and the scan's own thread only writes.
#include <cstdint>
#include <string>

#include "batch/list_entry.h"
#include "bbs/area_record.h"
#include "filelist/file_table.h"

namespace bw::batch {

struct ListTotals {
    std::uint64_t listedCount = 0;
    std::uint64_t listedSize = 0;
    std::uint64_t newCount = 0;  // CD-ROM areas included
    std::uint64_t newSize = 0;
};

struct AreaLines {
    std::string allFiles;
    std::string newFiles;  // empty when the area has no new entry for that list
    ListTotals totals;
};

// Makes the area's lines from its `entries` loaded entries in `table` (whose
// descriptions lose their colour codes), replacing what `lines` held.
void formatArea(const AreaRecord& area, int entries, const NewFileTest& test, FileTable& table, AreaLines& lines);

}  // namespace bw::batch
