#pragma once
// The two console conventions that every screen follows: the popup box and
// the yes/no question.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace bw::platform {

// Writes the lines one below the other at window column/row in `colors`.
void drawPopup(Console& console, int column, int row, const std::vector<std::string>& lines, ColorPair colors);

// Builds a box around text lines: top border, "║ text ║" lines, bottom border,
// every line padded to the widest (CP437 box bytes).
std::vector<std::string> boxLines(const std::vector<std::string>& texts);

enum class YesNoDefault { Yes, No };
// Reads one key and decides: "[Y/n]" takes Y or Enter as yes; "[y/N]" only Y.
bool askYesNo(Console& console, YesNoDefault defaultAnswer);

// A message popup centred in the window that waits for a key.
void showMessage(Console& console, const std::vector<std::string>& texts, ColorPair colors);

}  // namespace bw::platform
