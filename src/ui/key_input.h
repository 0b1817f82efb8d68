#pragma once
// One key press as the screens compare it: an ordinary key's code with a-z
// folded to upper case, or an extended key's scan code.
#include "platform/console.h"

namespace bw::ui {

struct KeyPress {
    bool extended = false;
    int code = 0;
};

// Reads a whole key press (both halves of an extended key).
KeyPress readKeyPress(platform::Console& console);

constexpr int kKeyEnter = 13;
constexpr int kKeyEscape = 27;

}  // namespace bw::ui
