#pragma once
// What the area browser shows: the header over the frame and the 21 rows.
#include <cstdint>
#include <string>
#include <string_view>

#include "filelist/file_table.h"
#include "ui/browser/avatar_colours.h"
#include "ui/browser/browser_state.h"

namespace bw::ui {

// A size in the browser's seven columns: exact up to 9,999,999 bytes, then in
// K, M or G (whole units, rounded down).
std::string sizeColumn(std::int64_t size);

// A FAT date word as the browser writes it: day, month and two-digit year,
// each right-aligned in two columns: " 2- 1-27".
std::string dateColumn(std::uint16_t fatDate);

// The description as a row shows it: AVATAR codes removed (with showAvatar
// they are drawn as the colours they name instead, never as bytes), the first
// line only, cut with "\xAF" where more text follows.
std::string displayDescription(const FileRecord& entry, bool showAvatar);
// The same text with the colour each character's codes gave it.
ColouredText shownDescription(const FileRecord& entry);

// Draws the colours of a row's description over the row as written.
void drawAvatarColours(platform::Console& console, int windowRow, const std::string& row,
                       const ColouredText& description);

// One entry's row from column 1: tag mark, then the comment text or the
// name, size and date (or "*Off-Line*") and the description. Not cut to the
// window.
std::string formatEntryRow(const FileRecord& entry, bool showAvatar);

// "[ number - name ]" at screen column 2, row 2, over the frame's top line.
void drawBrowserHeader(BrowserState& state);

// The whole screen of the browser: header and the 21 rows, with the bar.
void redrawBrowser(BrowserState& state);

}  // namespace bw::ui
