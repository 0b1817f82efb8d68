/*
 * Puts the area number into a reason that callers extend.
 */
#include "ui/cd_rom_rule.h"

namespace bw::ui {

std::string cdRomReason(int areaNumber) { return "Area " + std::to_string(areaNumber) + " lies on a CD-ROM"; }

}  // namespace bw::ui
