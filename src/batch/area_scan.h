#pragma once
// The area scan of the command-line mode: every record of SYSFILE.DAT in
// order, a console line for each, and for FileList the two lists.
#include <cstdint>

#include "core/environment.h"
#include "batch/area_lines.h"
#include "batch/command_options.h"
#include "batch/list_entry.h"
#include "batch/list_file.h"
#include "bbs/area_record.h"

namespace bw::batch {

struct ScanResult {
    ListTotals totals;
    bool areaFileMissing = false;  // SYSFILE.DAT could not be opened
    bool areasUnread = false;      // a record of it could not be read: the lists are not written
    int listedAreas = 0;           // areas that passed the group, CD-ROM and level tests
    bool areaFileCut = false;      // it ends inside a record: the whole records are listed
};

// The lists are written only when both are given (FileList); they must have
// been created. Both are closed when the scan returns, or, when SYSFILE.DAT
// could not be read, dropped with the previous lists left in place.
ScanResult scanAreas(Environment& env, const CommandLineOptions& options, const NewFileTest& test, ListFile* allFiles,
                     ListFile* newFiles);

// Whether the area passes the group, CD-ROM and level tests.
bool areaIsListed(const AreaRecord& area, const CommandLineOptions& options, std::int32_t maxLevel);

}  // namespace bw::batch
