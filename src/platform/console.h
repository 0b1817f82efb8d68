#pragma once
// The 80 x 25 console: our own model of cells (a CP437 byte and an attribute),
// the text window, colours and cursor. A device (the terminal backend, or a
// script in tests) shows it and supplies keys.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/keys.h"

namespace bw::platform {

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;

struct ColorPair {
    std::int16_t foreground = 7;
    std::int16_t background = 0;
};

// attribute: bits 0-3 foreground, bits 4-6 background, bit 7 blink.
struct Cell {
    unsigned char ch = ' ';
    std::uint8_t attribute = 0x07;
    bool operator==(const Cell&) const = default;
};

enum class CursorShape { None, Block, Normal };

class Console;

// What shows the console and reads the keyboard.
class ConsoleDevice {
public:
    virtual ~ConsoleDevice() = default;
    // Brings the device up to date with the model (called before each key read).
    virtual void present(const Console& console) = 0;
    // Blocks for one key: an ordinary key's code, or kExtendedPrefix then the
    // scan code on the next call.
    virtual int readKey() = 0;
    virtual void beep() = 0;
};

class Console {
public:
    Console();

    void attach(ConsoleDevice* device) { device_ = device; }
    ConsoleDevice* device() const { return device_; }

    // Screen positions, 1-based. A rectangle off the screen is ignored.
    void setWindow(int left, int top, int right, int bottom);
    // Window positions, 1-based. Outside the window: ignored.
    void gotoXY(int column, int row);
    int whereX() const { return cursorX_; }
    int whereY() const { return cursorY_; }

    // Foreground keeps bits 0-3 and bit 7 (blink); background keeps bits 0-2.
    void setForeground(int color);
    void setBackground(int color);
    void setColors(ColorPair pair) { setForeground(pair.foreground); setBackground(pair.background); }
    std::uint8_t attribute() const;

    // The program's own text: LF, CR, BS and BEL act; everything else is written,
    // wrapping at the window's right edge and scrolling at its bottom.
    void write(std::string_view text);
    // printf-style formatting, then write().
    void print(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Text from files: every byte is a glyph (no control acts), cut at the
    // window's right edge so that it never wraps or scrolls.
    void writeGlyphs(std::string_view text);

    void clearWindow();
    void clearToEndOfRow();

    void setCursorShape(CursorShape shape) { cursorShape_ = shape; }
    CursorShape cursorShape() const { return cursorShape_; }

    // Presents the screen to the device, then reads a whole key press from it
    // (both halves of an extended key).
    KeyPress readKey();
    // Shows the screen on the device now, for progress made between two keys.
    void present() {
        if (device_ != nullptr) device_->present(*this);
    }
    void beep();

    // Inspection (screen positions, 1-based).
    const Cell& cell(int column, int row) const { return cells_[row - 1][column - 1]; }
    // Row as CP437 bytes; columns from..to inclusive.
    std::string rowText(int row, int fromColumn = 1, int toColumn = kScreenColumns) const;
    // The cursor's screen position.
    int screenCursorX() const { return left_ + cursorX_ - 1; }
    int screenCursorY() const { return top_ + cursorY_ - 1; }
    int windowLeft() const { return left_; }
    int windowTop() const { return top_; }
    int windowRight() const { return right_; }
    int windowBottom() const { return bottom_; }

private:
    void putByte(unsigned char ch);
    void newLine();
    void scrollUp();

    std::array<std::array<Cell, kScreenColumns>, kScreenRows> cells_{};
    int left_ = 1, top_ = 1, right_ = kScreenColumns, bottom_ = kScreenRows;
    int cursorX_ = 1, cursorY_ = 1;
    int foreground_ = 7, background_ = 0;
    CursorShape cursorShape_ = CursorShape::Normal;
    ConsoleDevice* device_ = nullptr;
};

}  // namespace bw::platform
