#pragma once
// The one rule for an area on a CD-ROM, asked by every command that would
// change an area's files: nothing there is deleted or re-dated, nothing is
// received, its tagged entries are not removed in bulk (the list would name
// files that stay), and a move from there is a copy.
#include "bbs/area_record.h"

namespace bw {

enum class AreaChange {
    DeleteFiles,          // delete the tagged files
    RedateFiles,          // touch one file or the tagged ones
    RemoveTaggedEntries,  // take the tagged entries out of the list
    ReceiveFiles,         // be the destination of a copy or a move
    MoveFilesAway,        // be the source of a move (its files deleted after the copy)
};

// Whether `area` allows `change`: every change but on a CD-ROM area.
bool areaAllows(const AreaRecord& area, AreaChange change);

}  // namespace bw
