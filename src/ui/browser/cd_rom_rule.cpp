#include "ui/browser/cd_rom_rule.h"

namespace bw::ui {

std::string cdRomReason(int areaNumber) { return "Area " + std::to_string(areaNumber) + " lies on a CD-ROM"; }

std::string cdRomRefusal(int areaNumber, AreaChange change) {
    const std::string reason = cdRomReason(areaNumber);
    switch (change) {
        case AreaChange::DeleteFiles: return reason + ": its files are not deleted";
        case AreaChange::RedateFiles: return reason + ": its files keep their dates";
        case AreaChange::RemoveTaggedEntries: return reason + ": tagged entries stay; R removes one";
        // A copy or move tells these in its summary, beside what it did.
        case AreaChange::ReceiveFiles:
        case AreaChange::MoveFilesAway: break;
    }
    return reason;
}

}  // namespace bw::ui
