#pragma once
// What the description editor edits, without the screen: up to 100 lines of
// at most 255 characters, the view onto them (first shown line, cursor row
// and column, horizontal offset) and the mode. Keys go in, the text comes
// out; the screen reads the state to draw it.
#include <array>
#include <string>
#include <string_view>

#include "platform/keys.h"

namespace bw::ui {

constexpr int kEditorMaxLines = 100;
constexpr int kEditorMaxLineLength = 255;
constexpr int kEditorTextRows = 19;     // window rows 3 to 21
constexpr int kEditorColumns = 78;
constexpr int kEditorCapacity = 1535;   // the joined text, as a description holds it
constexpr int kEditorScrollStep = 20;

enum class EditorMode { Insert, Overwrite };

// What the screen has to do after a key, beyond the usual redraw.
enum class EditorAction { None, ShowHelp, ModeChanged, Beep, Close };

class DescriptionEditorModel {
public:
    DescriptionEditorModel(std::string_view description, std::string_view noDescription);

    EditorAction press(platform::KeyPress key);

    // The lines joined with the separator: what leaving returns.
    std::string joined() const;
    // 1536 less the length that leaving would return, so 1 when full.
    int freeCount() const;

    int lineCount() const { return lineCount_; }
    // Lines are numbered 1 to 100; those past the line count are empty.
    const std::string& line(int number) const { return lines_[static_cast<std::size_t>(number - 1)]; }
    int top() const { return top_; }
    int row() const { return row_; }
    int column() const { return column_; }
    int offset() const { return offset_; }
    EditorMode mode() const { return mode_; }
    int cursorLine() const { return top_ + row_ - 1; }
    // One-based position of the cursor in its line (line length + 1 behind the end).
    int position() const { return offset_ + column_ - 1; }

    // A line as it is shown on its text row: long lines cut with their
    // markers, the cursor line scrolled sideways when the view is.
    std::string displayLine(int number) const;

private:
    std::string& cursorText() { return lines_[static_cast<std::size_t>(cursorLine() - 1)]; }
    int cursorLength() const { return static_cast<int>(line(cursorLine()).size()); }
    int joinedLength() const;
    bool full() const { return joinedLength() >= kEditorCapacity; }

    void home();
    void end();
    void up();
    void down();
    void left();
    void right();
    void deleteUnderCursor();
    void backspace();
    EditorAction splitLine();
    void deleteLine();
    void type(unsigned char ch);
    void fitColumn();
    void unscrollShortLine();

    std::array<std::string, kEditorMaxLines> lines_{};
    // A line cut on opening because it was longer than a line can hold: it
    // and the next line were one stored line. Leaving may join them again
    // rather than let the added separators take the text past capacity.
    std::array<bool, kEditorMaxLines> cutAfter_{};
    std::string noDescription_;
    int lineCount_ = 1;
    int top_ = 1;
    int row_ = 1;
    int column_ = 1;
    int offset_ = 1;
    EditorMode mode_ = EditorMode::Insert;
};

}  // namespace bw::ui
