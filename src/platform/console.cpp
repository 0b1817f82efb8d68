/*
 * Keeps the screen as a grid of cells in memory; a device sees changes only when it is asked to
 * present them, while beep goes to it directly. Text passes through write, which acts on control
 * bytes and gives the rest to putByte, and from there to newLine and scrollUp at the window's
 * edges. The cursor is held relative to the window but cells by screen position, so cell accesses
 * convert between the two. Colours are stored in a cell when it is written, so setting them later
 * leaves existing text unchanged.
 */
#include "platform/console.h"

#include <cstdarg>
#include <cstdio>
#include <stdexcept>

namespace bw::platform {

Console::Console() = default;

// An accepted window sends the cursor to its top left corner but leaves the cells alone; a
// rejected one changes neither.
void Console::setWindow(int left, int top, int right, int bottom) {
    if (left < 1 || top < 1 || right > kScreenColumns || bottom > kScreenRows || left > right || top > bottom) {
        return;
    }
    left_ = left;
    top_ = top;
    right_ = right;
    bottom_ = bottom;
    cursorX_ = 1;
    cursorY_ = 1;
}

void Console::gotoXY(int column, int row) {
    if (column < 1 || row < 1 || column > right_ - left_ + 1 || row > bottom_ - top_ + 1) {
        return;
    }
    cursorX_ = column;
    cursorY_ = row;
}

void Console::setForeground(int color) { foreground_ = color & 0x8F; }

void Console::setBackground(int color) { background_ = color & 0x07; }

// Foreground 0x8E on background 1 gives 0x0E | 0x10 | 0x80 = 0x9E.
std::uint8_t Console::attribute() const {
    return static_cast<std::uint8_t>((foreground_ & 0x0F) | (background_ << 4) | (foreground_ & 0x80));
}

void Console::scrollUp() {
    // With a 1-based row, cells_[row] is the row below. Going downwards copies each row before it
    // is overwritten; a one-row window is only blanked.
    for (int row = top_; row < bottom_; ++row) {
        for (int column = left_; column <= right_; ++column) {
            cells_[row - 1][column - 1] = cells_[row][column - 1];
        }
    }
    const Cell blank{' ', attribute()};
    for (int column = left_; column <= right_; ++column) {
        cells_[bottom_ - 1][column - 1] = blank;
    }
}

void Console::newLine() {
    cursorX_ = 1;
    if (cursorY_ >= bottom_ - top_ + 1) {
        scrollUp();
    } else {
        ++cursorY_;
    }
}

// The cursor moves on as soon as a cell is written, so a character in the
// window's last cell scrolls at once, as the PC's console does.
void Console::putByte(unsigned char ch) {
    cells_[screenCursorY() - 1][screenCursorX() - 1] = Cell{ch, attribute()};
    if (cursorX_ >= right_ - left_ + 1) {
        newLine();
    } else {
        ++cursorX_;
    }
}

void Console::write(std::string_view text) {
    for (unsigned char ch : text) {
        switch (ch) {
            case '\n':
                newLine();
                break;
            case '\r':
                cursorX_ = 1;
                break;
            case '\b':
                if (cursorX_ > 1) --cursorX_;
                break;
            case '\a':
                beep();
                break;
            default:
                putByte(ch);
                break;
        }
    }
}

void Console::print(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The measuring pass uses up its argument list, so the second pass needs one of its own.
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (length > 0) {
        // One byte more for the terminating null that vsnprintf writes, cut off again afterwards.
        text.resize(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        text.resize(static_cast<std::size_t>(length));
    }
    va_end(args);
    write(text);
}

// Bytes from files are shown as they are; the cursor stops at the right edge
// so that a long name can never wrap or scroll the window.
void Console::writeGlyphs(std::string_view text) {
    const int width = right_ - left_ + 1;
    for (unsigned char ch : text) {
        if (cursorX_ > width) break;
        cells_[screenCursorY() - 1][screenCursorX() - 1] = Cell{ch, attribute()};
        ++cursorX_;
    }
    // A full row leaves the cursor one past the edge. With width 80, five bytes from column 78
    // fill 78 to 80, and the cursor returns from 81 to 80, where the next write overwrites the
    // last glyph.
    if (cursorX_ > width) cursorX_ = width;
}

void Console::clearWindow() {
    const Cell blank{' ', attribute()};
    for (int row = top_; row <= bottom_; ++row) {
        for (int column = left_; column <= right_; ++column) {
            cells_[row - 1][column - 1] = blank;
        }
    }
    cursorX_ = 1;
    cursorY_ = 1;
}

void Console::clearToEndOfRow() {
    const Cell blank{' ', attribute()};
    for (int column = screenCursorX(); column <= right_; ++column) {
        cells_[screenCursorY() - 1][column - 1] = blank;
    }
}

KeyPress Console::readKey() {
    if (device_ == nullptr) throw std::logic_error("console has no device to read keys from");
    device_->present(*this);
    const int first = device_->readKey();
    if (first != kExtendedPrefix) return ordinaryKey(first);
    device_->present(*this);  // the device is shown before each of its reads
    return extendedKey(device_->readKey());
}

void Console::beep() {
    if (device_ != nullptr) device_->beep();
}

// A row off the screen or an empty column range gives an empty string; columns are clipped to the
// screen, not the window.
std::string Console::rowText(int row, int fromColumn, int toColumn) const {
    std::string text;
    if (row < 1 || row > kScreenRows) return text;
    if (fromColumn < 1) fromColumn = 1;
    if (toColumn > kScreenColumns) toColumn = kScreenColumns;
    for (int column = fromColumn; column <= toColumn; ++column) {
        text.push_back(static_cast<char>(cells_[row - 1][column - 1].ch));
    }
    return text;
}

}  // namespace bw::platform
