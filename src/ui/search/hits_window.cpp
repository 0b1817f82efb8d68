/*
 * Takes the search over the areas from the question to the list of hits. runAreaSearch asks for a
 * pattern, collects the hits and then loops: draw, read a key, act on it. The hits stay in a local
 * result throughout, so the list is the same after a visit to an area, without a second search.
 * The returned value tells the caller whether the area file is missing and which note, if any, to
 * show.
 */
#include "ui/search/hits_window.h"

#include <cstdio>

#include "platform/clock.h"
#include "platform/keys.h"
#include "ui/browser/area_browser.h"
#include "ui/browser/browser_view.h"
#include "ui/help/help_viewer.h"
#include "ui/popups/rows_window.h"
#include "ui/screen/main_frame.h"
#include "ui/screen/popup.h"
#include "ui/screen/screen_layout.h"
#include "ui/search/search_progress_box.h"
#include "ui/screen/status_line.h"
#include "ui/popups/text_prompt.h"

namespace bw::ui {
namespace {

constexpr int kRows = kWorkRows;
constexpr int kSelectorHelpTopic = 10;
constexpr std::size_t kPatternLength = 40;
constexpr std::size_t kAreaNameWidth = 14;
constexpr std::size_t kNameWidth = 12;
constexpr std::size_t kDescriptionWidth = 26;
constexpr char kMoreMarker = '\xAF';
constexpr std::string_view kKeys = "Enter opens the area at the file   Esc returns to the areas";

std::string fitted(std::string_view text, std::size_t width) {
    std::string out(text.substr(0, width));
    if (text.size() > width) out.back() = kMoreMarker;
    out.resize(width, ' ');
    return out;
}

std::string countText(const AreaSearchResult& result) {
    std::string text = countOf(static_cast<long long>(result.hits.size()), "file", "files");
    if (result.cut) text = "the first " + text;
    return text;
}

std::string unreadableNote(const AreaSearchResult& result) {
    if (result.unreadable.empty()) return {};
    std::string note = result.unreadable.front();
    if (result.unreadable.size() > 1) note += " (and " + std::to_string(result.unreadable.size() - 1) + " more)";
    return note;
}

void drawHits(platform::Console& console, const Settings& settings, const std::string& pattern,
              const AreaSearchResult& result, const RowsWindow& rows) {
    console.setWindow(1, 1, platform::kScreenColumns, platform::kScreenRows);
    console.setColors(settings.defaultColor);
    console.gotoXY(1, 2);
    // The fresh border removes an older, longer heading; the new heading then covers columns 2 to
    // 79 at most and spares both corners.
    console.writeGlyphs(boxTop(platform::kScreenColumns - 2));
    console.gotoXY(2, 2);
    console.writeGlyphs(
        fitWithMoreMark("[ Find " + pattern + ": " + countText(result) + " ]", platform::kScreenColumns - 2));
    selectWorkingWindow(console);
    rows.drawRows(console, settings,
                  [&result](int position) { return hitRow(result.hits[static_cast<std::size_t>(position)]); });
}

}  // namespace

// The columns are 7 for the number, 15 for the area, 13 for the name, 16 for size and date and up
// to 27 for the description, 78 together. The off-line text is 16 characters long to fill the same
// place, so sizeColumn has to give 7 beside the 9 of the date.
std::string hitRow(const AreaHit& hit) {
    char number[16];
    std::snprintf(number, sizeof number, " %5d ", hit.areaNumber);
    std::string row = number;
    row += fitted(hit.areaName, kAreaNameWidth) + " ";
    row += fitted(hit.name, kNameWidth) + " ";
    if (hit.size > 0) {
        const auto date = static_cast<std::uint16_t>(hit.date);
        char day[16];
        // Bits 0 to 4 hold the day, 5 to 8 the month and 9 to 15 the years since 1980: 10855 is
        // day 7, month 3, year 21, and prints as 7, 3 and 1 for 2001.
        std::snprintf(day, sizeof day, " %2d-%2d-%2d", date & 31, (date >> 5) & 15, (80 + ((date >> 9) & 127)) % 100);
        row += sizeColumn(hit.size) + day;
    } else {
        row += "   *Off-Line*   ";
    }
    // Without a separator find returns npos, and substr then takes the whole description.
    const std::string first = hit.description.substr(0, hit.description.find(static_cast<char>(kLineSeparator)));
    row += " " + (first.size() > kDescriptionWidth ? first.substr(0, kDescriptionWidth - 1) + kMoreMarker : first);
    return row;
}

AreaSearchEnd runAreaSearch(Session& session) {
    platform::Console& console = session.console;
    const Settings& settings = session.env.settings;
    const std::optional<std::string> typed =
        askForText(console, settings, "Find in every area:", session.lastAreaSearch, kPatternLength);
    if (!typed || typed->empty()) return {};
    // Kept before the search runs, so the next question proposes this pattern even if nothing is
    // found.
    session.lastAreaSearch = *typed;
    const std::string& pattern = *typed;

    AreaSearchResult result;
    {
        SearchProgressBox box(console, settings, platform::monotonicMilliseconds);
        result = searchEveryArea(session, EntrySearch(pattern), std::ref(box));
    }
    if (result.areaFileMissing) return {true, {}};
    if (result.hits.empty()) {
        const std::string unread = unreadableNote(result);
        return {false, "Nothing found for " + pattern + " in " + countOf(result.areasSearched, "area", "areas") +
                           (unread.empty() ? "" : "; " + unread)};
    }

    RowsWindow rows(static_cast<int>(result.hits.size()), kRows);
    std::string status = unreadableNote(result);
    for (;;) {
        drawHits(console, settings, pattern, result, rows);
        drawStatusLine(console, settings, status.empty() ? std::string(kKeys) : status);
        const platform::KeyPress key = console.readKey();
        // A note on unreadable areas lasts for one key, then the line of keys takes its place.
        status.clear();
        if (key.is(platform::key::Esc)) break;
        if (rows.move(key)) continue;
        if (key.isScan(platform::scan::F1)) showHelpTopic(console, settings, session.env.helpFilePath, kSelectorHelpTopic);
        if (key.is(platform::key::Enter)) {
            const AreaHit& hit = result.hits[static_cast<std::size_t>(rows.barPosition())];
            drawStatusLine(console, settings, {});
            const VisitEnd end = browseArea(session, hit.recordPosition, EntryToShow{hit.position, hit.name});
            if (end == VisitEnd::AreaFileMissing) return {true, {}};
            // drawHits redraws neither the title nor the side borders, so the whole frame is
            // restored here before the loop goes on.
            drawMainFrame(console, settings, true);
        }
    }
    drawStatusLine(console, settings, {});
    return {};
}

}  // namespace bw::ui
