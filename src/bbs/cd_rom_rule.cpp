/*
 * Answers from bit 0 of the area's flags, the same for every listed change.
 */
#include "bbs/cd_rom_rule.h"

namespace bw {

bool areaAllows(const AreaRecord& area, AreaChange change) {
    switch (change) {
        case AreaChange::DeleteFiles:
        case AreaChange::RedateFiles:
        case AreaChange::RemoveTaggedEntries:
        case AreaChange::ReceiveFiles:
        case AreaChange::MoveFilesAway:
            return !area.cdRom();
    }
    // Reached only by a value outside the enumerators.
    return true;
}

}  // namespace bw
