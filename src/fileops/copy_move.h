#pragma once
// Copy and move of one file into another file area: the file goes into the
// destination's directory with its date and time, and its entry (name and
// description) is appended to the destination's own list: its fileListPath,
// or FILES.BBS in its directory when it names none. A move is the same
// copy; deleting the source and removing its entry is the browser's work
// afterwards (its Delete, without asking), and only when this returned
// non-zero. Nothing here changes the source file, the source list or the
// table, except that a refused file is untagged.
#include <string>
#include <string_view>

#include "fileops/context.h"

namespace bw::fileops {

struct TransferRequest {
    Transfer operation = Transfer::Copy;
    int currentArea = 0;            // recordPosition of the area being browsed
    int destination = 0;            // recordPosition; 0: ask the operator
    std::string_view downloadPath;  // the current area's directory (DOS form)
    bool batchStep = false;         // one step of a walk over tagged files
};

// Copies the entry at `position` and returns where the caller stands:
//
//   copied (an entry of size 0 or less: only its entry appended)  area(destination)
//   no destination chosen                                          none
//   SYSFILE.DAT gone when the destination was asked                areaFileMissing
//   destination is the current area (after its message and a key)  none
//   refused, batch step                                            area(destination)
//   refused, single file                                           none
//
// Refused: a CD-ROM destination (told to the operator without a wait), a replacement the operator
// declined, and every copy that failed (the source cannot be read, the
// destination directory is missing, the destination is the source itself, a
// write or the list append failed). A failure is told to the operator; a partly written copy never appears (the copy is written under a
// temporary name in the destination directory and renamed when complete), and
// no entry is appended for it. A refused file is untagged, so a batch move
// never deletes it; a batch passes each result on as the next destination,
// so the operator chooses once, and stops at anything but an area.
//
// An existing file is found without regard to case, and a replacement
// overwrites that file only when the operator agrees.
Destination copyOrMoveFile(const Context& context, FileTable& table, int position,
                           const TransferRequest& request);

// The lines appended to the destination's list for an entry, each ending in
// CR LF: the name column as the list writer makes it (padded to 14, or one
// blank after a longer name) with the first description line, then " >" and
// each further line.
std::string formatAppendedEntry(std::string_view name, std::string_view description);

}  // namespace bw::fileops
