#pragma once
// How a command tells that an area on a CD-ROM refused it (the rule itself is
// bbs/cd_rom_rule.h): each refusal in the same words.
#include <string>

#include "bbs/cd_rom_rule.h"

namespace bw::ui {

// "Area 12 lies on a CD-ROM": why a command leaves such an area's files alone.
std::string cdRomReason(int areaNumber);

// The whole message of a command that the area refused outright: the reason
// and what stays.
std::string cdRomRefusal(int areaNumber, AreaChange change);

// What a move from such an area tells after its copy.
inline constexpr const char* kCdRomKeepsItsFiles = "a CD-ROM area keeps its files";

}  // namespace bw::ui
