/*
 * Runs a full-screen text viewer: a loop that draws the window, waits for a key and changes the
 * place shown. Viewer holds that place as a byte offset, a line number that may be unknown and a
 * sideways shift, and asks TextLines for line starts around it, so moving needs no index of the
 * whole text. The moves only change the place or the status text; the draw at the head of the loop
 * makes them visible. The caller's TextPages must outlive the run.
 */
#include "ui/viewer/text_viewer.h"

#include <algorithm>
#include <vector>

#include "platform/cp437_case.h"
#include "platform/keys.h"
#include "ui/help/help_viewer.h"
#include "ui/screen/main_frame.h"
#include "ui/screen/popup.h"
#include "ui/screen/screen_layout.h"
#include "ui/screen/status_line.h"
#include "ui/viewer/text_lines.h"
#include "ui/popups/text_prompt.h"

namespace bw::ui {
namespace {

constexpr int kRows = kWorkRows;
constexpr int kColumns = kWorkRight - kWorkLeft + 1;  // 78
constexpr std::size_t kFindLength = 40;
constexpr std::string_view kHint = "\x18\x19 PgUp PgDn Home End  \x1B\x1A long lines  / find  Esc returns";

// The state of one viewer run and the moves on it. The pieces TextLines cuts from an overlong line
// count as lines of their own here, in the line number too.
class Viewer {
public:
    Viewer(platform::Console& console, const Settings& settings, platform::TextPages& pages)
        : console_(console), settings_(settings), lines_(pages) {}

    // place.top must be a line start as TextLines gives it, since rowStarts() cuts all rows from
    // there.
    ViewerPlace place;
    // A message for the status row; it stands until the next key, because the loop clears it after
    // each readKey().
    std::string status;
    std::string lastFind;

    // The starts of the lines on the window's rows (fewer at the end).
    std::vector<std::int64_t> rowStarts() {
        std::vector<std::int64_t> starts;
        std::int64_t at = place.top;
        for (int row = 0; row < kRows && at < lines_.size(); ++row) {
            starts.push_back(at);
            at = lines_.next(at);
        }
        return starts;
    }

    void draw(std::string_view title, std::string_view note) {
        const std::vector<std::int64_t> starts = rowStarts();
        console_.setColors(settings_.defaultColor);
        for (int row = 1; row <= kRows; ++row) {
            std::string_view shown;
            if (static_cast<std::size_t>(row) <= starts.size()) {
                // The reference is to a buffer inside TextLines that the next text() call
                // overwrites, so the row is written before another line is fetched.
                const std::string& text = lines_.text(starts[static_cast<std::size_t>(row - 1)]);
                shown = std::string_view(text);
                shown = shown.size() > static_cast<std::size_t>(place.left) ? shown.substr(place.left) : "";
                // Each row is written whole, every byte as its glyph.
                writeWindowRow(console_, row, shown);
            } else {
                writeWindowRow(console_, row, "");
            }
        }
        // The end of the last row's line is the start of the one after it, which makes the
        // position reach 100% when the text's end is in view.
        const std::int64_t shownEnd = starts.empty() ? 0 : lines_.next(starts.back());
        drawFrameTexts(title, note, viewerPosition(place, shownEnd, lines_.size()));
        std::string told = status;
        // A message from a move goes before a read failure, and the key hint shows only when there
        // is neither.
        if (told.empty() && !lines_.lastRead()) told = "The file cannot be read further: " + lines_.lastRead().reason();
        drawStatusLine(console_, settings_, told.empty() ? std::string(kHint) : told);
    }

    bool lastLineShown() {
        const std::vector<std::int64_t> starts = rowStarts();
        return starts.empty() || lines_.next(starts.back()) >= lines_.size();
    }

    // Stops as soon as the last line is in view, so going down never scrolls the text out of the
    // window.
    void down() {
        if (lastLineShown()) return;
        place.top = lines_.next(place.top);
        if (place.line) ++*place.line;
    }

    void up() {
        if (place.top <= 0) return;
        place.top = lines_.previous(place.top);
        if (place.line) --*place.line;
        if (place.top == 0) place.line = 1;
    }

    void home() { place = ViewerPlace{0, 1, place.left}; }

    // Goes back kRows - 1 lines from the last one, so that the last line lands on the bottom row,
    // or stops at the top of a short text.
    void end() {
        std::int64_t top = lines_.lastLine();
        for (int row = 1; row < kRows && top > 0; ++row) top = lines_.previous(top);
        // Already there: returning now keeps a line number that is still known.
        if (top == place.top) return;
        place.top = top;
        // Counting the lines up to here would mean reading the whole text, so the number is given
        // up unless the top is the start.
        place.line = top == 0 ? std::optional<long long>(1) : std::nullopt;
    }

    void right() {
        int longest = 0;
        for (std::int64_t start : rowStarts())
            longest = std::max(longest, static_cast<int>(lines_.text(start).size()));
        // Moves only while the longest line in view goes on past the right edge. With a longest
        // line of 100 and 78 columns, the shift goes 0, 8, 16, 24 and stops, as 24 + 78 is no
        // longer below 100.
        if (place.left + kColumns < longest) place.left += kViewerSideStep;
    }

    void left() { place.left = std::max(0, place.left - kViewerSideStep); }

    // Looks for `text` from the line after the first row's on, without
    // regard to case; the line found becomes the first row.
    void find(const std::string& text) {
        const std::string wanted = cp437::upperCased(text);
        // Starting below the first row lets a repeated search go on to the next hit instead of
        // finding the same line again. It does not wrap round to the start.
        std::int64_t at = lines_.next(place.top);
        long long passed = 1;
        while (at < lines_.size()) {
            const std::string line = cp437::upperCased(lines_.text(at));
            const std::size_t column = line.find(wanted);
            if (column != std::string::npos) {
                place.top = at;
                if (place.line) *place.line += passed;
                const int first = static_cast<int>(column);
                const int last = first + static_cast<int>(wanted.size());
                if (first < place.left || last > place.left + kColumns) {
                    // Rounds down to a whole step, with some text left visible before the hit: a
                    // hit at column 100 gives (100 - 8) / 8 * 8 = 88.
                    place.left = std::max(0, first - kViewerSideStep) / kViewerSideStep * kViewerSideStep;
                }
                return;
            }
            if (!lines_.lastRead()) break;
            at = lines_.next(at);
            ++passed;
        }
        status = "\"" + text + "\" is not found further on";
    }

private:
    // The title over the frame's top line, the position in its bottom line.
    void drawFrameTexts(std::string_view title, std::string_view note, const std::string& position) {
        // The frame's lines lie outside the working window, so the whole screen is selected first
        // and the working window again at the end, where the next draw() writes its rows.
        console_.setWindow(1, 1, platform::kScreenColumns, platform::kScreenRows);
        console_.setColors(settings_.defaultColor);
        console_.gotoXY(1, 2);
        console_.writeGlyphs(boxTop(platform::kScreenColumns - 2));
        std::string head = "[ " + std::string(title);
        if (!note.empty()) head += ", " + std::string(note);
        console_.gotoXY(2, 2);
        console_.writeGlyphs(fitWithMoreMark(head + " ]", platform::kScreenColumns - 2));
        console_.gotoXY(1, 24);
        // Drawing the line anew wipes a longer position text left from the draw before.
        console_.writeGlyphs(boxBottom(platform::kScreenColumns - 2));
        const std::string shown = "[ " + position + " ]";
        // Right-aligned, with the last two columns left to the frame's line and corner.
        console_.gotoXY(platform::kScreenColumns - 1 - static_cast<int>(shown.size()), 24);
        console_.writeGlyphs(shown);
        selectWorkingWindow(console_);
    }

    platform::Console& console_;
    const Settings& settings_;
    TextLines lines_;
};

}  // namespace

std::string viewerPosition(const ViewerPlace& place, std::int64_t shownEnd, std::int64_t size) {
    std::string text;
    if (place.line) text = "Line " + withThousands(*place.line) + ", column ";
    else text = "Column ";
    text += std::to_string(place.left + 1) + ", ";
    // Returns before the division below, which an empty text would make a division by zero.
    if (size <= 0) return text + "empty";
    // The fraction is cut off, not rounded: 2,999 of 3,000 bytes gives 99%.
    const auto share = static_cast<int>(static_cast<long double>(shownEnd) * 100 / size);
    return text + std::to_string(std::clamp(share, 0, 100)) + "%";
}

void runTextViewer(platform::Console& console, const Settings& settings, const std::string& helpFilePath,
                   int helpTopic, std::string_view title, std::string_view note, platform::TextPages& pages) {
    namespace scan = platform::scan;
    drawMainFrame(console, settings, true);
    Viewer viewer(console, settings, pages);
    for (;;) {
        viewer.draw(title, note);
        const platform::KeyPress key = console.readKey();
        viewer.status.clear();
        if (key.is(platform::key::Esc)) break;
        if (key.isScan(scan::Down)) viewer.down();
        if (key.isScan(scan::Up)) viewer.up();
        if (key.isScan(scan::PgDn))
            for (int k = 1; k < kRows; ++k) viewer.down();
        if (key.isScan(scan::PgUp))
            for (int k = 1; k < kRows; ++k) viewer.up();
        if (key.isScan(scan::Home)) viewer.home();
        if (key.isScan(scan::End)) viewer.end();
        if (key.isScan(scan::Right)) viewer.right();
        if (key.isScan(scan::Left)) viewer.left();
        if (key.isScan(scan::F1)) {
            showHelpTopic(console, settings, helpFilePath, helpTopic);
            // Help has drawn over the screen; the frame is restored here and the rows by the next
            // draw().
            drawMainFrame(console, settings, true);
        }
        if (key.is('/')) {
            const std::optional<std::string> text = askForText(console, settings, "Find text:", viewer.lastFind, kFindLength);
            // A cancelled or empty prompt leaves both the place and the last search text as they
            // were.
            if (text && !text->empty()) {
                viewer.lastFind = *text;
                viewer.find(*text);
            }
        }
    }
    drawStatusLine(console, settings, {});
    drawMainFrame(console, settings, true);
}

}  // namespace bw::ui
