#include "ui/browser/browser_summary.h"

#include <string>
#include <vector>

#include "ui/screen/popup.h"
#include "ui/screen/screen_layout.h"

namespace bw::ui {

namespace {

constexpr int kBoxColumn = 2;
constexpr int kBoxInner = 74;
constexpr int kTextColumn = 4;
// The last column inside the box's right border.
constexpr int kTextEnd = kBoxColumn + kBoxInner;

}  // namespace

AreaTotals countAreaTotals(const BrowserState& s) {
    AreaTotals totals;
    for (int position = 0; position <= s.last; ++position) {
        const FileRecord& entry = s.table[position];
        // 2048 sizes of up to 2 GB each do not fit the 32 bits of one size.
        totals.totalSize += entry.size;
        if (entry.name.empty()) continue;
        ++totals.files;
        if (entry.tagged()) {
            ++totals.tagged;
            totals.taggedSize += entry.size;
        }
    }
    return totals;
}

void showAreaSummary(BrowserState& s) {
    platform::Console& console = s.console;
    // Rows 6 to 16 inside the borders; boxLines adds a blank on either side of each.
    const std::vector<std::string> blanks(11, std::string(kBoxInner - 2, ' '));
    drawPopup(console, kBoxColumn, 5, boxLines(blanks), s.settings.popupColor);

    const AreaTotals totals = countAreaTotals(s);
    console.gotoXY(kTextColumn, 6);
    console.print("General information for file-area %d.", s.area.number);
    // The name comes from SYSFILE.DAT: glyphs only, and it stops at the
    // border instead of running through it.
    const std::string nameLine = "Area name: '" + s.area.name + "'";
    console.gotoXY(kTextColumn, 8);
    console.writeGlyphs(nameLine.substr(0, static_cast<std::size_t>(kTextEnd - kTextColumn + 1)));
    console.gotoXY(kTextColumn, 10);
    console.print("Total files in this area       : %d", totals.files);
    console.gotoXY(kTextColumn, 11);
    console.print("Total size of the files on-line: %lld", totals.totalSize);
    console.gotoXY(kTextColumn, 13);
    console.print("Number of files tagged  : %d", totals.tagged);
    console.gotoXY(kTextColumn, 14);
    console.print("Size of the files tagged: %lld", totals.taggedSize);
    console.gotoXY(48, 16);
    console.write("Press any key to continue...");

    console.readKey();
    console.setColors(s.settings.defaultColor);
}

}  // namespace bw::ui
