#pragma once
// The two console conventions that every screen follows: the popup box and
// the yes/no question.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace bw::ui {

// Writes the lines one below the other at window column/row in `colors`.
void drawPopup(platform::Console& console, int column, int row, const std::vector<std::string>& lines, platform::ColorPair colors);

// "\xC9" + innerWidth x "\xCD" + "\xBB", and its bottom counterpart.
std::string boxTop(int innerWidth);
std::string boxBottom(int innerWidth);

// What a box that waits for one key, and asks nothing, says on its bottom border.
inline constexpr std::string_view kAnyKeyNote = " Press any key ";

// boxBottom with `note` centred in its run of ═, at least one ═ either side;
// the plain bottom border when the box is too narrow for it.
std::string boxBottomWithNote(int innerWidth, std::string_view note);

// `text` whole when it fits `room` columns, else cut to room - 1 and ended
// with the "more" mark, so that a long name never runs over a popup's text.
std::string fitWithMoreMark(std::string_view text, std::size_t room);

// Builds a box around text lines: top border, "║ text ║" lines, bottom border,
// every line padded to the widest (CP437 box bytes).
std::vector<std::string> boxLines(const std::vector<std::string>& texts);

enum class YesNoDefault { Yes, No };
// Reads one key and decides: "[Y/n]" takes Y or Enter as yes; "[y/N]" only Y.
bool askYesNo(platform::Console& console, YesNoDefault defaultAnswer);

// Where a popup stands, in window positions, for whoever clears it again.
struct PopupPlace {
    int column = 1;
    int row = 1;
    int width = 0;
    int height = 0;
};

// A message popup centred in the window that waits for a key, and says so
// on its bottom border (the box is made wide enough for the note).
PopupPlace showMessage(platform::Console& console, const std::vector<std::string>& texts, platform::ColorPair colors);

}  // namespace bw::ui
