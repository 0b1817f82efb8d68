#include "ui/browser/browser_border.h"

#include "ui/screen/screen_layout.h"
#include "ui/screen/status_line.h"

namespace bw::ui {

namespace {
constexpr int kBorderRow = 24;
constexpr int kTextEndColumn = 77;
constexpr char kLine = '\xCD';
}  // namespace

std::string browserBorderText(const BrowserState& s) {
    long long tagged = 0;
    long long taggedBytes = 0;
    for (int position = 0; position <= s.last; ++position) {
        const FileRecord& entry = s.table[position];
        if (!entry.tagged() || entry.name.empty()) continue;
        ++tagged;
        taggedBytes += entry.size > 0 ? entry.size : 0;
    }
    std::string text;
    if (tagged > 0) {
        text = " " + std::to_string(tagged) + " tagged: " + withThousands(taggedBytes) +
               (taggedBytes == 1 ? " byte " : " bytes ");
        text += kLine;
    }
    text += " " + std::to_string(s.barPosition() + 1) + "/" + std::to_string(s.last + 1) + " ";
    return text;
}

void drawBrowserBorder(BrowserState& s) {
    platform::Console& console = s.console;
    console.setWindow(1, 1, platform::kScreenColumns, platform::kScreenRows);
    console.setColors(s.settings.defaultColor);
    console.gotoXY(1, kBorderRow);
    console.writeGlyphs(boxBottom(platform::kScreenColumns - 2));
    const std::string text = browserBorderText(s);
    const int column = kTextEndColumn - static_cast<int>(text.size()) + 1;
    console.gotoXY(column > 2 ? column : 2, kBorderRow);
    console.writeGlyphs(text);
    selectWorkingWindow(console);
}

}  // namespace bw::ui
