/*
 * Shows the areas one page at a time and runs the key loop that ends in a chosen area, none, or
 * the news that the area file is missing. ListWindow decides which positions are in view and where
 * the bar stands, AreaPage holds the matching records, and paint puts them on the screen. Whatever
 * moves the window has to call page.showFrom(window.top + 1) before the next paint, or the bar
 * would stand on the wrong names. The window's top and barPosition count from 0, records from 1.
 */
#include "ui/selector/area_selector.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <utility>

#include "bbs/area_record.h"
#include "platform/keys.h"
#include "ui/screen/popup.h"
#include "ui/help/help_viewer.h"
#include "ui/popups/list_window.h"
#include "ui/screen/main_frame.h"
#include "ui/screen/screen_layout.h"
#include "ui/selector/selector_typing.h"
#include "ui/screen/status_line.h"
#include "platform/clock.h"

namespace bw::ui {

namespace {

constexpr int kPageRows = kWorkRows;  // 21
constexpr int kHelpTopic = 10;

struct PageRow {
    std::string name;
    int number = 0;
    int recordPosition = 0;
};

// Only the visible page is held; records are read from the open file as they
// come into view.
class AreaPage {
public:
    explicit AreaPage(AreaFile& file) : file_(file), count_(file.count()) {}

    int count() const { return count_; }
    // Rows 1..rowsShown() hold records.
    int rowsShown() const { return std::min(count_, kPageRows); }
    const PageRow& row(int i) const { return rows_[static_cast<std::size_t>(i - 1)]; }

    // Moves the page so that record `newTop` stands on row 1, reading only the
    // records that were not in view before.
    void showFrom(int newTop) {
        const int shown = rowsShown();
        const int shift = newTop - top_;
        // Lets the loop call this after each extended key without reading from the file when the
        // page has not moved.
        if (loaded_ && shift == 0) return;
        if (loaded_ && shift > 0 && shift < shown) {
            // Rows still in view are turned to their new place and the leftover slots loaded:
            // moving down 3 with 21 shown shifts row 4 to row 1 and reads only rows 19 to 21.
            std::rotate(rows_.begin(), rows_.begin() + shift, rows_.begin() + shown);
            for (int i = shown - shift + 1; i <= shown; ++i) load(i, newTop + i - 1);
        } else if (loaded_ && shift < 0 && -shift < shown) {
            // The same the other way: moving up 3 rotates from the 19th slot, so row 1 goes to row
            // 4 and rows 1 to 3 are read.
            std::rotate(rows_.begin(), rows_.begin() + (shown + shift), rows_.begin() + shown);
            for (int i = 1; i <= -shift; ++i) load(i, newTop + i - 1);
        } else {
            // The first load, or a jump of a whole page or more, keeps nothing.
            for (int i = 1; i <= shown; ++i) load(i, newTop + i - 1);
        }
        top_ = newTop;
        loaded_ = true;
    }

private:
    void load(int i, int position) {
        const AreaRecord record = file_.read(position);
        PageRow& slot = rows_[static_cast<std::size_t>(i - 1)];
        slot.name = record.name;
        slot.number = record.number;
        slot.recordPosition = position;
    }

    AreaFile& file_;
    int count_;
    int top_ = 1;
    bool loaded_ = false;
    std::array<PageRow, kPageRows> rows_{};
};

void writeMissingAreaFile(platform::Console& console) {
    console.gotoXY(1, 1);
    console.write("\aUnable to find the file-area description of LoraBBS!\n");
    console.write("Please run Lora Setup, and re-configure your BBS.\n");
    console.write("Exiting with error-level 1...\n");
    console.setCursorShape(platform::CursorShape::Normal);
}

void paint(platform::Console& console, const Settings& settings, const AreaPage& page, int highlight) {
    for (int i = 1; i <= kPageRows; ++i) {
        console.setColors(i == highlight ? settings.barColor : settings.defaultColor);
        // Stays empty below the last record, so those rows are written as blanks and lose what a
        // popup left there.
        std::string text;
        if (i <= page.rowsShown()) {
            char number[16];
            std::snprintf(number, sizeof number, " %5d - ", page.row(i).number);
            text = number;
            text += page.row(i).name;
        }
        writeWindowRow(console, i, text);
    }
    console.setColors(settings.defaultColor);
}

// "[ Copy FOO.ZIP to ]" over the frame's top line, where the browser names its area.
void drawPurpose(platform::Console& console, const Settings& settings, std::string_view purpose) {
    console.setColors(settings.defaultColor);
    console.setWindow(1, 1, platform::kScreenColumns, platform::kScreenRows);
    console.gotoXY(2, 2);
    // The frame's corner in column 80 stays.
    console.writeGlyphs(fitWithMoreMark("[ " + std::string(purpose) + " ]", platform::kScreenColumns - 2));
    selectWorkingWindow(console);
}

// Interactive mode's question; true when the operator wants to quit.
bool confirmQuit(platform::Console& console, const Settings& settings) {
    const int inner = 26;
    // The middle line is written by hand with 26 characters between its sides, the width given to
    // both borders; a longer or shorter text needs another inner.
    drawPopup(console, 26, 9,
                        {boxTop(inner), "\xBA Quit Brindlewicket [Y/n] \xBA", boxBottom(inner)},
                        settings.popupColor);
    return askYesNo(console, YesNoDefault::Yes);
}

}  // namespace

AreaChoice selectArea(Session& session, int startPosition, SelectorMode mode, std::string_view purpose,
                      const AreaSearchRun& areaSearch) {
    platform::Console& console = session.console;
    const Settings& settings = session.env.settings;

    drawMainFrame(console, settings, false);
    selectWorkingWindow(console);
    console.setColors(settings.defaultColor);
    console.clearWindow();

    const BbsLocation where{settings.drives, settings.bbsDirectory};
    if (!areaFileExists(where)) {
        writeMissingAreaFile(console);
        return AreaChoice::areaFileMissing();
    }

    AreaFile file(where);
    AreaPage page(file);
    const int count = page.count();

    // The list may have shrunk since the caller's last visit.
    const int start = std::clamp(startPosition, 1, std::max(count, 1));
    ListWindow window{count, kPageRows};
    // The start goes on row 1 where a full page can begin there, else the page ends with the last
    // record: of 30 areas, start 5 gives top 4 and row 1, start 28 gives top 9 and row 19.
    if (count > kPageRows) window.top = std::min(start, count - (kPageRows - 1)) - 1;
    window.row = start - window.top;
    // Back from an area, the main menu shows the page it was chosen from.
    const bool mainMenu = mode == SelectorMode::Interactive;
    if (mainMenu && session.selectorTop > 0) {
        // selectorTop is kept 1-based, so 0 can mean that nothing is remembered. The old top is
        // held back so the page stays full, and it is used only when start is on that page;
        // otherwise the placing above stands.
        const int remembered = std::min(session.selectorTop - 1, std::max(0, count - kPageRows));
        if (start - 1 >= remembered && start - 1 < remembered + kPageRows) {
            window.top = remembered;
            window.row = start - remembered;
        }
    }
    page.showFrom(window.top + 1);
    // The status row is this screen's: what the area just left has to tell,
    // or nothing, until the next key.
    const std::string note = mainMenu ? std::exchange(session.selectorNote, {}) : std::string();
    drawStatusLine(console, settings, note);
    bool noteShown = !note.empty();
    SelectorTyping typing;
    const AreaReader readRecord = [&file](int position) { return file.read(position); };
    auto chosenArea = [&]() {
        if (mainMenu) session.selectorTop = window.top + 1;
        return AreaChoice::area(window.barPosition() + 1);
    };

    const bool headed = mode == SelectorMode::Destination && !purpose.empty();
    for (;;) {
        // The help viewer may have drawn the frame again.
        if (headed) drawPurpose(console, settings, purpose);
        paint(console, settings, page, window.row);
        const platform::KeyPress key = console.readKey().upperCase();
        // What the search told stands until the next key.
        if (noteShown) {
            drawStatusLine(console, settings, {});
            noteShown = false;
        }
        if (key.extended) {
            switch (key.code) {
                case platform::scan::Up: window.up(); break;
                case platform::scan::Down: window.down(); break;
                case platform::scan::PgUp: window.pageUp(); break;
                case platform::scan::PgDn: window.pageDown(); break;
                case platform::scan::Home: window.home(); break;
                case platform::scan::End: window.end(); break;
                case platform::scan::F1:
                    showHelpTopic(console, settings, session.env.helpFilePath, kHelpTopic);
                    selectWorkingWindow(console);
                    break;
                default: break;
            }
            page.showFrom(window.top + 1);
            continue;
        }

        if (key.code == '/' && mode == SelectorMode::Interactive && areaSearch) {
            const AreaSearchEnd searched = areaSearch(session);
            if (searched.areaFileMissing) return AreaChoice::areaFileMissing();
            // The search may have drawn over the frame and the window, so both are restored; page
            // still holds its records and the loop paints them again.
            drawMainFrame(console, settings, false);
            console.clearWindow();
            drawStatusLine(console, settings, searched.note);
            noteShown = !searched.note.empty();
        } else if (key.code == platform::key::Enter) {
            if (count > 0) return chosenArea();
        } else if (key.code == platform::key::Esc || key.code == 'Q') {
            // Leaving a destination choice needs no question; in the main menu a no goes back to
            // the loop, whose paint covers the box.
            if (mode == SelectorMode::Destination) return AreaChoice::none();
            if (confirmQuit(console, settings)) return AreaChoice::none();
        } else if (const auto typed = typing.answer(readRecord, count, window.barPosition() + 1, key,
                                                    platform::monotonicMilliseconds())) {
            // typing is given a 1-based position and its answer is 1-based too, while showPosition
            // wants a 0-based one.
            window.showPosition(*typed - 1);
            page.showFrom(window.top + 1);
        }
    }
}

}  // namespace bw::ui
