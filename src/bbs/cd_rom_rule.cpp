#include "bbs/cd_rom_rule.h"

namespace bw {

bool areaAllows(const AreaRecord& area, AreaChange change) {
    switch (change) {
        case AreaChange::deleteFiles:
        case AreaChange::redateFiles:
        case AreaChange::removeTaggedEntries:
        case AreaChange::receiveFiles:
        case AreaChange::moveFilesAway:
            return !area.cdRom();
    }
    return true;
}

}  // namespace bw
