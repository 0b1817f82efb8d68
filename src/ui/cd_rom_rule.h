#pragma once
// One rule for an area on a CD-ROM, told the same way by every command that
// keeps to it: nothing there is deleted, re-dated or removed in bulk, and a
// move from there is a copy.
#include <string>

namespace bw::ui {

// "Area 12 lies on a CD-ROM": why a command leaves such an area's files alone.
std::string cdRomReason(int areaNumber);

// What a move from such an area tells after its copy.
inline constexpr const char* kCdRomKeepsItsFiles = "a CD-ROM area keeps its files";

}  // namespace bw::ui
