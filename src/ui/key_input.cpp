/*
 * Combines one or two console reads into a single key press, a first code of 0 announcing that the
 * second read holds an extended key's code.
 */
#include "ui/key_input.h"

namespace bw::ui {

KeyPress readKeyPress(platform::Console& console) {
    KeyPress press;
    press.code = console.readKey();
    if (press.code == 0) {
        press.extended = true;
        press.code = console.readKey();
    } else if (press.code >= 'a' && press.code <= 'z') {
        // 'a' - 'A' is 32, so 'q' (113) becomes 'Q' (81); extended codes take the other branch and
        // are never folded.
        press.code -= 'a' - 'A';
    }
    return press;
}

}  // namespace bw::ui
