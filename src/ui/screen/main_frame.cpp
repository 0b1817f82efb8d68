/*
 * Paints the fixed parts of the main screen in whole-screen coordinates, then hands the console
 * over with the working window selected.
 */
#include "ui/screen/main_frame.h"

#include <string>

#include "core/version.h"
#include "ui/screen/screen_layout.h"

namespace bw::ui {

void drawMainFrame(platform::Console& console, const Settings& settings, bool clear) {
    console.setWindow(1, 1, platform::kScreenColumns, platform::kScreenRows);
    // The background is set once and both texts change only the foreground, so the title shows the
    // bar's foreground on the default background and the console ends up in the full default
    // colours.
    console.setBackground(settings.defaultColor.background);
    if (clear) console.clearWindow();

    console.setForeground(settings.barColor.foreground);
    console.gotoXY(4, 1);
    console.print("Brindlewicket version %s", kVersionText);

    console.setForeground(settings.defaultColor.foreground);
    // Ends in column 79: a character in the screen's last cell would scroll it.
    console.gotoXY(71, 25);
    console.write("F1 = Help");

    // The two corners take one column each, which leaves 78 of 80 for the run between.
    const int inner = platform::kScreenColumns - 2;
    console.gotoXY(1, 2);
    console.writeGlyphs(boxTop(inner));
    for (int row = 3; row <= 23; ++row) {
        console.gotoXY(1, row);
        console.writeGlyphs(std::string(1, kBoxVertical));
        console.gotoXY(platform::kScreenColumns, row);
        console.writeGlyphs(std::string(1, kBoxVertical));
    }
    console.gotoXY(1, 24);
    console.writeGlyphs(boxBottom(inner));

    selectWorkingWindow(console);
}

}  // namespace bw::ui
