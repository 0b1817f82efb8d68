#pragma once
// Edits kept when a run ends before the operator could save them (a hang-up,
// a termination, a terminal that went away): the table in the list's own
// format, in a file of its own in the operator's state directory, named
// after the list's host path. The next visit of the area offers it back.
// The area's directory is where uploads land: nothing there is ever taken
// for kept edits, removed as them or in their way.
//
// Its first line marks it as kept edits (an upload that happens to bear the
// name is never taken for them) and records the list on disk the edits were
// made to, so that what another program added to the list after the run
// ended can be told and taken in rather than saved over.
#include <optional>
#include <string>
#include <string_view>

#include "bbs/area_record.h"
#include "filelist/file_table.h"
#include "filelist/list_loader.h"
#include "filelist/list_on_disk.h"
#include "filelist/list_writer.h"
#include "platform/dos_path.h"
#include "platform/result.h"

namespace bw {

// Where earlier versions kept them: FILES.REC beside FILES.BBS, or
// FA<number>.REC beside a fileListPath (where the backup lies, with REC for
// BAK). Such a file is only ever an ordinary file of the area now.
std::string recoveryPathOf(const AreaRecord& area);

// The kept edits' host path for the area's list:
// <state directory>/<the list's host path, escaped>.kept.
platform::Result<std::string> keptEditsPathOf(const platform::DriveTable& drives, const AreaRecord& area);

// Writes the mark with `base` (the list on disk as the edits knew it) and
// entries 0..last under a temporary name, syncs it and renames it onto the
// recovery file, so that it is complete or absent. The state directory is
// made when missing. In place even when its directory's sync failed: the
// note says so then.
struct KeptEditsWritten {
    std::string note;  // why its directory could not be synced; empty when it was
};
platform::Result<KeptEditsWritten> writeRecoveryFile(const platform::DriveTable& drives, const AreaRecord& area,
                                                     const FileTable& table, int last, std::string_view noDescription,
                                                     const ListOnDisk& base);

// Whether anything at all bears the recovery file's name.
bool recoveryFileExists(const platform::DriveTable& drives, const AreaRecord& area);

// Whether the file of that name is kept edits (it bears the mark).
bool keptEditsExist(const platform::DriveTable& drives, const AreaRecord& area);

struct KeptEdits {
    LoadResult load;  // opened is false when the file could not be read or bears no mark
    ListOnDisk base;  // the list on disk the edits were made to
};

// Loads the kept edits into the table as the loader loads a list, sizes and
// dates from the area's directory.
KeptEdits loadRecoveryFile(const platform::DriveTable& drives, const AreaRecord& area,
                           std::string_view noDescription, FileTable& table);

// Worked when no recovery file is left; why not, as its reason.
platform::Result<> removeRecoveryFile(const platform::DriveTable& drives, const AreaRecord& area);

// The mark line (without its line end) for `base`, and `base` read back from
// the first line of a file's bytes; nullopt when that line is no mark.
std::string keptEditsMark(const ListOnDisk& base);
std::optional<ListOnDisk> baseOfKeptEdits(std::string_view firstLine);

}  // namespace bw
