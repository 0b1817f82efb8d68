/*
 * Builds boxes as plain byte strings and writes them to the console, two steps kept apart so that
 * a line can be altered in between, as showMessage does with the bottom border. Nothing here saves
 * what a box covers; clearing it again is left to the caller, for whom showMessage returns the
 * box's place and size. Positions count from 1 within the current window.
 */
#include "ui/screen/popup.h"

#include <algorithm>

namespace bw::ui {

namespace {
constexpr char kTopLeft = '\xC9', kTopRight = '\xBB', kBottomLeft = '\xC8', kBottomRight = '\xBC';
constexpr char kHorizontal = '\xCD', kVertical = '\xBA';
}  // namespace

// Lines go through writeGlyphs: a popup whose right border meets the window's
// edge must not wrap the cursor or scroll the window underneath it. A line
// that falls outside the window is left out rather than written wherever the
// cursor happens to be.
void drawPopup(platform::Console& console, int column, int row, const std::vector<std::string>& lines, platform::ColorPair colors) {
    console.setColors(colors);
    const int width = console.windowRight() - console.windowLeft() + 1;
    const int height = console.windowBottom() - console.windowTop() + 1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int lineRow = row + static_cast<int>(i);
        if (column < 1 || column > width || lineRow < 1 || lineRow > height) continue;
        console.gotoXY(column, lineRow);
        console.writeGlyphs(lines[i]);
    }
}

std::string boxTop(int innerWidth) {
    return kTopLeft + std::string(static_cast<std::size_t>(innerWidth), kHorizontal) + kTopRight;
}

std::string boxBottom(int innerWidth) {
    return kBottomLeft + std::string(static_cast<std::size_t>(innerWidth), kHorizontal) + kBottomRight;
}

std::string boxBottomWithNote(int innerWidth, std::string_view note) {
    const int room = innerWidth - static_cast<int>(note.size());
    if (room < 2) return boxBottom(innerWidth);
    // An odd remainder puts the extra ═ on the right: an inner width of 20 with a 15-character
    // note leaves 5, split into 2 and 3.
    const auto left = static_cast<std::size_t>(room / 2);
    const auto right = static_cast<std::size_t>(room - room / 2);
    return kBottomLeft + std::string(left, kHorizontal) + std::string(note) + std::string(right, kHorizontal) +
           kBottomRight;
}

std::string fitWithMoreMark(std::string_view text, std::size_t room) {
    if (text.size() <= room) return std::string(text);
    // Without this test, room - 1 would wrap around to a huge unsigned count and the whole text
    // would come back.
    if (room == 0) return {};
    return std::string(text.substr(0, room - 1)) + '\xAF';
}

std::vector<std::string> boxLines(const std::vector<std::string>& texts) {
    std::size_t width = 0;
    for (const auto& text : texts) width = std::max(width, text.size());
    std::vector<std::string> lines;
    lines.reserve(texts.size() + 2);
    // The 2 stands for the blanks beside the text: for a widest text of 4 the borders run 6
    // between the corners and each line is 8 bytes long. An empty list gives just the two borders,
    // 4 bytes each.
    lines.push_back(boxTop(static_cast<int>(width) + 2));
    for (const auto& text : texts) {
        std::string line;
        line.reserve(width + 4);
        line += kVertical;
        line += ' ';
        line += text;
        line.append(width - text.size(), ' ');
        line += ' ';
        line += kVertical;
        lines.push_back(std::move(line));
    }
    lines.push_back(boxBottom(static_cast<int>(width) + 2));
    return lines;
}

bool askYesNo(platform::Console& console, YesNoDefault defaultAnswer) {
    const platform::KeyPress key = console.readKey().upperCase();
    // Keys other than these, Esc among them, count as no with either default.
    if (defaultAnswer == YesNoDefault::Yes) return key.is('Y') || key.is(platform::key::Enter);
    return key.is('Y');
}

PopupPlace showMessage(platform::Console& console, const std::vector<std::string>& texts, platform::ColorPair colors) {
    // The note needs a ═ on either side of it, and boxLines adds a blank on either side of the text.
    std::vector<std::string> padded = texts.empty() ? std::vector<std::string>{""} : texts;
    if (padded.front().size() < kAnyKeyNote.size()) padded.front().resize(kAnyKeyNote.size(), ' ');
    auto lines = boxLines(padded);
    // The text is now at least 15 wide, so the inner width is at least 17 and the note is not
    // dropped.
    lines.back() = boxBottomWithNote(static_cast<int>(lines.back().size()) - 2, kAnyKeyNote);
    const int boxWidth = static_cast<int>(lines.front().size());
    const int boxHeight = static_cast<int>(lines.size());
    const int windowWidth = console.windowRight() - console.windowLeft() + 1;
    const int windowHeight = console.windowBottom() - console.windowTop() + 1;
    // A 20-column box in a 78-column window starts at column 30. For a box much wider than the
    // window the halved difference turns negative, and max holds the column at 1.
    const int column = std::max(1, (windowWidth - boxWidth) / 2 + 1);
    const int row = std::max(1, (windowHeight - boxHeight) / 2 + 1);
    drawPopup(console, column, row, lines, colors);
    console.readKey();
    return PopupPlace{column, row, boxWidth, boxHeight};
}

}  // namespace bw::ui
