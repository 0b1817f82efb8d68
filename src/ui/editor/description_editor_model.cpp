#include "ui/editor/description_editor_model.h"

#include <algorithm>

#include "filelist/file_table.h"
#include "platform/keys.h"

namespace bw::ui {

namespace {

constexpr char kSeparator = static_cast<char>(kLineSeparator);
constexpr char kMoreLeft = '\xAE';
constexpr char kMoreRight = '\xAF';

bool typeable(int code) {
    return (code >= 32 && code <= 126) || (code >= 128 && code <= 254 && code != kLineSeparator);
}

}  // namespace

DescriptionEditorModel::DescriptionEditorModel(std::string_view description, std::string_view noDescription)
    : noDescription_(noDescription) {
    for (std::string& text : lines_) text.reserve(kEditorMaxLineLength + 1);
    lineCount_ = 0;
    std::size_t start = 0;
    while (lineCount_ < kEditorMaxLines) {
        const std::size_t separator = description.find(kSeparator, start);
        std::string_view run = description.substr(start, separator == std::string_view::npos
                                                             ? std::string_view::npos
                                                             : separator - start);
        // A stored line longer than an editor line is cut, not shortened:
        // nothing of it is lost.
        do {
            const std::string_view piece = run.substr(0, kEditorMaxLineLength);
            run.remove_prefix(piece.size());
            lines_[static_cast<std::size_t>(lineCount_)].assign(piece);
            cutAfter_[static_cast<std::size_t>(lineCount_)] = !run.empty();
            ++lineCount_;
        } while (!run.empty() && lineCount_ < kEditorMaxLines);
        if (separator == std::string_view::npos) break;
        start = separator + 1;
        if (start == description.size()) break;  // a separator at the end makes no extra line
    }
    cutAfter_[static_cast<std::size_t>(lineCount_ - 1)] = false;
}

int DescriptionEditorModel::joinedLength() const {
    int length = lineCount_ - 1;
    for (int i = 0; i < lineCount_; ++i) length += static_cast<int>(lines_[static_cast<std::size_t>(i)].size());
    return length;
}

int DescriptionEditorModel::freeCount() const {
    return kEditorCapacity + 1 - std::min(joinedLength(), kEditorCapacity);
}

std::string DescriptionEditorModel::joined() const {
    // The separators of lines cut on opening can take a text that was full
    // past capacity; as many of them as needed, the last first, join their
    // halves again so the text still fits a description.
    int excess = joinedLength() - kEditorCapacity;
    std::array<bool, kEditorMaxLines> rejoin{};
    for (int i = lineCount_ - 2; i >= 0 && excess > 0; --i) {
        if (cutAfter_[static_cast<std::size_t>(i)]) {
            rejoin[static_cast<std::size_t>(i)] = true;
            --excess;
        }
    }
    std::string text;
    text.reserve(static_cast<std::size_t>(joinedLength()));
    for (int i = 0; i < lineCount_; ++i) {
        text += lines_[static_cast<std::size_t>(i)];
        if (i + 1 < lineCount_ && !rejoin[static_cast<std::size_t>(i)]) text.push_back(kSeparator);
    }
    return text;
}

std::string DescriptionEditorModel::displayLine(int number) const {
    const std::string& text = line(number);
    const int length = static_cast<int>(text.size());
    if (length < kEditorColumns) return text;
    if (number == cursorLine() && offset_ > 1) {
        std::string shown(1, kMoreLeft);
        shown += text.substr(static_cast<std::size_t>(offset_), kEditorColumns - 2);
        if (length >= offset_ + kEditorColumns - 1) shown.push_back(kMoreRight);
        return shown;
    }
    return text.substr(0, kEditorColumns - 1) + kMoreRight;
}

EditorAction DescriptionEditorModel::press(platform::KeyPress key) {
    const int code = key.code;
    if (key.extended) {
        switch (code) {
            case platform::scan::F1: return EditorAction::ShowHelp;
            case platform::scan::Home: home(); break;
            case platform::scan::End: end(); break;
            case platform::scan::Up: up(); break;
            case platform::scan::Down: down(); break;
            case platform::scan::Left: left(); break;
            case platform::scan::Right: right(); break;
            case platform::scan::Ins:
                mode_ = mode_ == EditorMode::Insert ? EditorMode::Overwrite : EditorMode::Insert;
                return EditorAction::ModeChanged;
            case platform::scan::Del: deleteUnderCursor(); break;
            default: break;
        }
        return EditorAction::None;
    }
    switch (code) {
        case platform::key::Backspace: backspace(); return EditorAction::None;
        case platform::key::Enter: return splitLine();
        case platform::key::CtrlY: deleteLine(); return EditorAction::None;
        case platform::key::Esc: return EditorAction::Close;
        default: break;
    }
    if (typeable(code)) type(static_cast<unsigned char>(code));
    return EditorAction::None;
}

void DescriptionEditorModel::home() {
    column_ = 1;
    offset_ = 1;
}

void DescriptionEditorModel::end() {
    const int length = cursorLength();
    if (length < kEditorColumns) {
        offset_ = 1;
        column_ = length + 1;
        return;
    }
    const int steps = (length - 58 + kEditorScrollStep - 1) / kEditorScrollStep;
    offset_ = 1 + kEditorScrollStep * steps;
    column_ = length + 1 - kEditorScrollStep * steps;
}

void DescriptionEditorModel::up() {
    if (row_ > 1) {
        --row_;
    } else if (top_ > 1) {
        --top_;
    }
    fitColumn();
}

void DescriptionEditorModel::down() {
    // Measured on the line, not the row, so that a window scrolled down over
    // a text that has since lost lines cannot walk past the last one.
    if (row_ < kEditorTextRows && cursorLine() < lineCount_) {
        ++row_;
    } else if (lineCount_ >= top_ + kEditorTextRows) {
        ++top_;
    }
    fitColumn();
}

void DescriptionEditorModel::fitColumn() {
    const int length = cursorLength();
    if (offset_ > 1) {
        offset_ = 1;
        column_ = 1;
    } else if (length <= position()) {
        column_ = length + 1;
        // Behind the last character of a line that fills the window would be
        // column 79; stand there as End does instead.
        if (column_ > kEditorColumns) end();
    }
}

void DescriptionEditorModel::left() {
    if (offset_ == 1) {
        if (column_ > 1) --column_;
    } else if (column_ > 2) {
        --column_;
    } else {
        offset_ -= kEditorScrollStep;
        column_ += kEditorScrollStep;
    }
}

void DescriptionEditorModel::right() {
    const int length = cursorLength();
    if (column_ < kEditorColumns && length >= position()) {
        ++column_;
    } else if (column_ == kEditorColumns && length > offset_ + 58 && length >= kEditorColumns) {
        // A line shorter than the window is never shown scrolled, so it is
        // never scrolled either.
        offset_ += kEditorScrollStep;
        column_ = 58;
    }
}

// After a line has lost a character in a scrolled view: a line that now fits
// the window is shown from its start, so the view follows, on the same
// character.
void DescriptionEditorModel::unscrollShortLine() {
    if (offset_ > 1 && cursorLength() < kEditorColumns) {
        column_ = position();
        offset_ = 1;
    }
}

void DescriptionEditorModel::deleteUnderCursor() {
    std::string& text = cursorText();
    if (static_cast<int>(text.size()) < position()) return;
    text.erase(static_cast<std::size_t>(position() - 1), 1);
    if (text.empty()) text = " ";
    unscrollShortLine();
}

void DescriptionEditorModel::backspace() {
    if (offset_ == 1 && column_ == 1) return;
    std::string& text = cursorText();
    text.erase(static_cast<std::size_t>(position() - 2), 1);
    if (text.empty()) text = " ";
    if (offset_ == 1 || column_ > 2) {
        --column_;
    } else {
        // The character before column 2 lies behind the left marker: the view
        // moves back and the cursor stays on the character it was on.
        offset_ -= kEditorScrollStep;
        column_ += kEditorScrollStep - 1;
    }
    unscrollShortLine();
}

EditorAction DescriptionEditorModel::splitLine() {
    if (lineCount_ == kEditorMaxLines) return EditorAction::None;
    const std::string& text = cursorText();
    const std::size_t at = static_cast<std::size_t>(position() - 1);
    const bool firstEmpty = at == 0;
    const bool secondEmpty = at == text.size();
    const int added = 1 + (firstEmpty ? 1 : 0) + (secondEmpty ? 1 : 0);
    if (joinedLength() + added > kEditorCapacity) return EditorAction::Beep;

    const int index = cursorLine() - 1;
    for (int i = lineCount_; i > index + 1; --i) {
        lines_[static_cast<std::size_t>(i)].swap(lines_[static_cast<std::size_t>(i - 1)]);
        cutAfter_[static_cast<std::size_t>(i)] = cutAfter_[static_cast<std::size_t>(i - 1)];
    }
    std::string& first = lines_[static_cast<std::size_t>(index)];
    std::string& second = lines_[static_cast<std::size_t>(index + 1)];
    second.assign(first, at);
    first.resize(at);
    if (first.empty()) first = " ";
    if (second.empty()) second = " ";
    cutAfter_[static_cast<std::size_t>(index + 1)] = cutAfter_[static_cast<std::size_t>(index)];
    cutAfter_[static_cast<std::size_t>(index)] = false;
    ++lineCount_;

    column_ = 1;
    offset_ = 1;
    if (row_ < kEditorTextRows) {
        ++row_;
    } else {
        ++top_;
    }
    return EditorAction::None;
}

void DescriptionEditorModel::deleteLine() {
    const int index = cursorLine() - 1;
    for (int i = index; i + 1 < lineCount_; ++i) {
        lines_[static_cast<std::size_t>(i)].swap(lines_[static_cast<std::size_t>(i + 1)]);
        cutAfter_[static_cast<std::size_t>(i)] = cutAfter_[static_cast<std::size_t>(i + 1)];
    }
    lines_[static_cast<std::size_t>(lineCount_ - 1)].clear();
    cutAfter_[static_cast<std::size_t>(lineCount_ - 1)] = false;
    // The lines that now meet were not one stored line.
    if (index > 0) cutAfter_[static_cast<std::size_t>(index - 1)] = false;
    --lineCount_;

    if (lineCount_ == 0) {
        lines_[0].assign(noDescription_.substr(0, kEditorMaxLineLength));
        lineCount_ = 1;
        top_ = 1;
        row_ = 1;
    } else if (cursorLine() > lineCount_) {
        // The cursor stays on a line that exists: a window scrolled down
        // follows the text back, one at the top moves the cursor up.
        if (top_ > 1) {
            --top_;
        } else {
            --row_;
        }
    }
    const int length = cursorLength();
    if (position() > length + 1 || (offset_ > 1 && length < kEditorColumns)) fitColumn();
}

void DescriptionEditorModel::type(unsigned char ch) {
    std::string& text = cursorText();
    const std::size_t at = static_cast<std::size_t>(position() - 1);
    const bool lengthens = mode_ == EditorMode::Insert || at == text.size();
    if (lengthens && static_cast<int>(text.size()) >= kEditorMaxLineLength) return;
    if (!lengthens) {
        text[at] = static_cast<char>(ch);
    } else if (!full()) {
        text.insert(at, 1, static_cast<char>(ch));
    }

    const int length = static_cast<int>(text.size());
    if (column_ < kEditorColumns && length >= position()) {
        ++column_;
    } else if (column_ == kEditorColumns && length > offset_ + 58 && length >= position()) {
        // Only over a character: a refused character at the end of the line
        // leaves the cursor behind the last one.
        offset_ += kEditorScrollStep;
        column_ = 59;
    }
}

}  // namespace bw::ui
