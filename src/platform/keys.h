#pragma once
// The keyboard as the program sees it: the PC's key codes. An ordinary key is
// its code (a letter, Enter, a Ctrl letter ...); an extended key is a scan
// code. A device delivers an extended key as kExtendedPrefix followed by the
// scan code; Console::readKey puts the two halves together, and nothing else
// has to know that they come apart.

namespace bw::platform {

// What a device sends ahead of an extended key's scan code.
constexpr int kExtendedPrefix = 0;

struct KeyPress {
    bool extended = false;
    int code = 0;

    bool operator==(const KeyPress&) const = default;

    // The same key with a-z taken as A-Z, for commands chosen by a letter of either case.
    constexpr KeyPress upperCase() const {
        if (!extended && code >= 'a' && code <= 'z') return KeyPress{false, code - ('a' - 'A')};
        return *this;
    }
    constexpr bool is(int ordinaryCode) const { return !extended && code == ordinaryCode; }
    constexpr bool isScan(int scanCode) const { return extended && code == scanCode; }
};

constexpr KeyPress ordinaryKey(int code) { return KeyPress{false, code}; }
constexpr KeyPress extendedKey(int scanCode) { return KeyPress{true, scanCode}; }

// Ordinary keys that are no printable character.
namespace key {
constexpr int CtrlA = 1, CtrlB = 2, CtrlC = 3, CtrlD = 4, CtrlE = 5, CtrlF = 6, CtrlG = 7, CtrlH = 8, CtrlI = 9,
              CtrlJ = 10, CtrlK = 11, CtrlL = 12, CtrlM = 13, CtrlN = 14, CtrlO = 15, CtrlP = 16, CtrlQ = 17,
              CtrlR = 18, CtrlS = 19, CtrlT = 20, CtrlU = 21, CtrlV = 22, CtrlW = 23, CtrlX = 24, CtrlY = 25,
              CtrlZ = 26;
constexpr int Backspace = CtrlH, Tab = CtrlI, Enter = CtrlM, Esc = 27;
// Ctrl with a letter of either case.
constexpr int ctrl(int letter) { return letter & 0x1F; }
}  // namespace key

// PC scan codes of the extended keys.
namespace scan {
constexpr int CtrlAt = 3;  // Ctrl-Space / Ctrl-@
constexpr int AltBackspace = 14, ShiftTab = 15, AltEnter = 28, AltTab = 165;
constexpr int AltLeftBracket = 26, AltRightBracket = 27;

// The letter keys with Alt, in the keyboard's rows.
constexpr int AltQ = 16, AltW = 17, AltE = 18, AltR = 19, AltT = 20, AltY = 21, AltU = 22, AltI = 23, AltO = 24,
              AltP = 25;
constexpr int AltA = 30, AltS = 31, AltD = 32, AltF = 33, AltG = 34, AltH = 35, AltJ = 36, AltK = 37, AltL = 38;
constexpr int AltZ = 44, AltX = 45, AltC = 46, AltV = 47, AltB = 48, AltN = 49, AltM = 50;
// The digit row with Alt.
constexpr int Alt1 = 120, Alt2 = 121, Alt3 = 122, Alt4 = 123, Alt5 = 124, Alt6 = 125, Alt7 = 126, Alt8 = 127,
              Alt9 = 128, Alt0 = 129, AltMinus = 130, AltEquals = 131;

// The cursor block, alone, with Ctrl and with Alt.
constexpr int Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79, Down = 80, PgDn = 81;
constexpr int Ins = 82, Del = 83;
constexpr int CtrlLeft = 115, CtrlRight = 116, CtrlEnd = 117, CtrlPgDn = 118, CtrlHome = 119, CtrlPgUp = 132,
              CtrlUp = 141, CtrlDown = 145, CtrlIns = 146, CtrlDel = 147;
constexpr int AltHome = 151, AltUp = 152, AltPgUp = 153, AltLeft = 155, AltRight = 157, AltEnd = 159,
              AltDown = 160, AltPgDn = 161, AltIns = 162, AltDel = 163;

// The function keys, alone and with Shift, Ctrl and Alt.
constexpr int F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66, F9 = 67, F10 = 68,
              F11 = 133, F12 = 134;
constexpr int ShiftF1 = 84, ShiftF2 = 85, ShiftF3 = 86, ShiftF4 = 87, ShiftF5 = 88, ShiftF6 = 89, ShiftF7 = 90,
              ShiftF8 = 91, ShiftF9 = 92, ShiftF10 = 93, ShiftF11 = 135, ShiftF12 = 136;
constexpr int CtrlF1 = 94, CtrlF2 = 95, CtrlF3 = 96, CtrlF4 = 97, CtrlF5 = 98, CtrlF6 = 99, CtrlF7 = 100,
              CtrlF8 = 101, CtrlF9 = 102, CtrlF10 = 103, CtrlF11 = 137, CtrlF12 = 138;
constexpr int AltF1 = 104, AltF2 = 105, AltF3 = 106, AltF4 = 107, AltF5 = 108, AltF6 = 109, AltF7 = 110,
              AltF8 = 111, AltF9 = 112, AltF10 = 113, AltF11 = 139, AltF12 = 140;
}  // namespace scan

}  // namespace bw::platform
