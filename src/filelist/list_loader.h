#pragma once
// Reads an area's FILES.BBS into the file table, with sizes and dates from the
// area's directory (one directory scan per load). The list is read in pieces:
// a list of any size costs the table and one small buffer.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bbs/area_record.h"
#include "filelist/file_table.h"
#include "filelist/list_on_disk.h"
#include "platform/dos_path.h"
#include "platform/path_resolver.h"
#include "platform/result.h"

namespace bw {

struct LoadResult {
    int count = 0;        // entries at positions 0..count-1
    bool opened = false;  // the list could be opened
    bool cut = false;     // more than the table holds, or a description past 1535: never save it back
    // A failure with the reason when a list that exists could not be read;
    // it worked when the list was read or is absent.
    platform::Result<> listRead;
    ListOnDisk onDisk;       // the list as it was read, to tell later changes by other programs
    // Why listed files may be shown missing that are there (the area's
    // directory or a file in it could not be examined); empty when every
    // size and date is sure.
    std::string filesTrouble;
    // This program's temporary names in the area's directory, when the load
    // read that directory's names (it does so where a listed name is not
    // spelled as on the host): what an interrupted write left there can be
    // swept from these without reading the directory again.
    std::optional<std::vector<std::string>> temporaries;
};

// Called with each line number before that line is read (1 for the first);
// only called once the list has been opened.
using LineProgress = std::function<void(int lineNumber)>;

LoadResult loadFileList(const platform::DriveTable& drives, const AreaRecord& area,
                        std::string_view noDescription, FileTable& table,
                        const LineProgress& progress = {});

// Whether a load learns the list as it is on disk (onDisk: its identity and
// content, what a later save compares with): a caller that never writes the
// list back can leave that, and onDisk then tells nothing.
enum class DiskContent { Learn, Leave };

// Whether a load tells the temporaries of the area's directory only where it
// read the directory's names for its lookups anyway, or always, reading
// them through the directory it has open (for a run that sweeps them).
enum class AreaTemporaries { WhereListed, Always };

// The same through a resolver that keeps the directories it has read: for a
// pass over many areas (the command-line mode), not for an interactive
// session whose files change while it runs.
LoadResult loadFileList(platform::PathResolver& paths, const AreaRecord& area, std::string_view noDescription,
                        FileTable& table, const LineProgress& progress = {},
                        DiskContent content = DiskContent::Learn,
                        AreaTemporaries temporaries = AreaTemporaries::WhereListed);

// The parser on its own: classifies and stores the lines of `text` (a list's
// bytes) into the table; sizes and dates are left 0. Used by loadFileList.
LoadResult parseFileList(std::string_view text, std::string_view noDescription, FileTable& table,
                         const LineProgress& progress = {});

// Lines that another program added at the end of a list already loaded up
// to position `last`: stored behind it (a continuation line at their start
// continues entry `last`), with sizes and dates from `hostDirectory`. The
// result's count is the table's new entry count.
LoadResult parseAppendedLines(std::string_view text, std::string_view noDescription, FileTable& table, int last,
                              const std::string& hostDirectory);

}  // namespace bw
