/*
 * Runs a small line editor inside a popup box. The box is drawn once; each pass of the loop then
 * rewrites only the field, places the cursor and waits for a key. Enter leaves the text in the
 * optional, Esc leaves it empty, and both ways out meet at the same restoring of cursor and
 * colours.
 */
#include "ui/popups/text_prompt.h"

#include <vector>

#include "platform/keys.h"
#include "ui/screen/popup.h"
#include "ui/screen/screen_layout.h"

namespace bw::ui {

namespace {

constexpr int kBoxRow = 10;

bool printable(platform::KeyPress key) { return !key.extended && key.code >= 32 && key.code != 127 && key.code < 256; }

}  // namespace

std::optional<std::string> askForText(platform::Console& console, const Settings& settings, std::string_view label,
                                      std::string_view remembered, std::size_t length) {
    std::string text(remembered.substr(0, length));
    bool proposal = !text.empty();
    const std::string prompt = std::string(label) + " ";
    const int fieldWidth = static_cast<int>(length);
    const std::vector<std::string> frame = boxLines({prompt + std::string(length, ' ')});
    const int boxWidth = static_cast<int>(frame.front().size());
    const int windowWidth = console.windowRight() - console.windowLeft() + 1;
    // With a 19-character label and a length of 40, the box is 64 columns wide, which in a
    // 78-column window puts it at column 8 and the field at column 30.
    const int column = windowWidth > boxWidth ? (windowWidth - boxWidth) / 2 + 1 : 1;
    const int fieldColumn = column + 2 + static_cast<int>(prompt.size());

    drawPopup(console, column, kBoxRow, frame, settings.popupColor);
    std::optional<std::string> answer;
    for (;;) {
        console.setColors(settings.popupColor);
        console.gotoXY(fieldColumn, kBoxRow + 1);
        console.writeGlyphs(fitToWidth(text, fieldWidth));
        // A full field keeps the cursor on its last cell instead of the blank behind it.
        console.gotoXY(fieldColumn + static_cast<int>(text.size() < length ? text.size() : length - 1), kBoxRow + 1);
        console.setCursorShape(platform::CursorShape::Normal);
        const platform::KeyPress key = console.readKey();
        if (key.is(platform::key::Enter)) {
            answer = text;
            break;
        }
        if (key.is(platform::key::Esc)) break;
        if (key.is(platform::key::Backspace)) {
            if (!text.empty()) text.pop_back();
        } else if (printable(key)) {
            // The clearing comes before the length test, so even a proposal that fills the field
            // gives way to the new character.
            if (proposal) text.clear();
            if (text.size() < length) text += static_cast<char>(key.code);
        } else {
            continue;  // a key that types nothing leaves the proposal standing
        }
        proposal = false;
    }
    console.setCursorShape(platform::CursorShape::None);
    console.setColors(settings.defaultColor);
    return answer;
}

}  // namespace bw::ui
