#pragma once

namespace bw::platform {

// PC scan codes of the extended keys the program uses.
namespace scan {
constexpr int F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66, F9 = 67, F10 = 68;
constexpr int Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79, Down = 80, PgDn = 81;
constexpr int Ins = 82, Del = 83;
constexpr int AltT = 20, AltC = 46, AltM = 50, AltD = 32, AltR = 19, AltP = 25, AltI = 23, AltF = 33;
}  // namespace scan

}  // namespace bw::platform
