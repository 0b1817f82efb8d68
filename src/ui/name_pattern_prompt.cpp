/*
 * Runs a small one-line editor in a popup over the browser. Each pass of the loop repaints the
 * whole field from the text, places the cursor and then handles one key, so the screen needs no
 * separate update after an edit. Enter and Esc are the two ways out, and both pass through the
 * same restoring of cursor and colours.
 */
#include "ui/name_pattern_prompt.h"

#include <vector>

#include "platform/keys.h"
#include "ui/browser_view.h"
#include "ui/popup.h"
#include "ui/screen_layout.h"

namespace bw::ui {

namespace {

constexpr int kBoxRow = 10;

// Leaves out control codes and DEL (127) but lets 128 to 255 through, so that every accepted code
// fits the single char it is stored in.
bool printable(platform::KeyPress key) { return !key.extended && key.code >= 32 && key.code != 127 && key.code < 256; }

}  // namespace

std::optional<std::string> askForNamePattern(BrowserState& s, std::string_view label, std::string_view remembered) {
    std::string text(remembered.substr(0, kNamePatternLength));
    bool proposal = !text.empty();
    const std::string prompt = std::string(label) + " ";
    const int fieldWidth = static_cast<int>(kNamePatternLength);
    const std::vector<std::string> frame =
        boxLines({prompt + std::string(kNamePatternLength, ' ')});
    const int boxWidth = static_cast<int>(frame.front().size());
    const int windowWidth = s.console.windowRight() - s.console.windowLeft() + 1;
    // With the label "Find:" the prompt is 6 wide and the box 6 + 40 + 4 = 50; in a 78-column
    // window it starts at column 28 / 2 + 1 = 15. The field then starts at 15 + 2 + 6 = 23, the 2
    // being the border and the blank after it.
    const int column = windowWidth > boxWidth ? (windowWidth - boxWidth) / 2 + 1 : 1;
    const int fieldColumn = column + 2 + static_cast<int>(prompt.size());

    // The browser goes first, since the box has to lie on top of it.
    redrawBrowser(s);
    drawPopup(s.console, column, kBoxRow, frame, s.settings.popupColor);
    std::optional<std::string> answer;
    for (;;) {
        s.console.setColors(s.settings.popupColor);
        s.console.gotoXY(fieldColumn, kBoxRow + 1);
        s.console.writeGlyphs(fitToWidth(text, fieldWidth));
        // The cursor stands after the last character, except in a full field: at 40 characters it
        // stays on the last cell instead of moving onto the blank before the border.
        s.console.gotoXY(fieldColumn + static_cast<int>(text.size() < kNamePatternLength ? text.size()
                                                                                          : kNamePatternLength - 1),
                         kBoxRow + 1);
        s.console.setCursorShape(platform::CursorShape::Normal);
        const platform::KeyPress key = s.console.readKey();
        if (key.is(platform::key::Enter)) {
            // Enter on an empty field answers with an empty string, which is distinct from the
            // nullopt that Esc leaves.
            answer = text;
            break;
        }
        if (key.is(platform::key::Esc)) break;
        if (key.is(platform::key::Backspace)) {
            if (!text.empty()) text.pop_back();
        } else if (printable(key)) {
            if (proposal) text.clear();
            if (text.size() < kNamePatternLength) text += static_cast<char>(key.code);
        } else {
            continue;  // a key that types nothing leaves the proposal standing
        }
        // Reached after Backspace or a printable key, even one that a full field did not take;
        // from then on typing appends.
        proposal = false;
    }
    s.console.setCursorShape(platform::CursorShape::None);
    s.console.setColors(s.settings.defaultColor);
    return answer;
}

}  // namespace bw::ui
