#include "ui/help/closing_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scripted_keys.h"

namespace bw {
namespace {

// The closing screen never waits for a key: an empty script would throw.
void show(platform::Console& console, const std::string& helpFile) {
    bw::test::ScriptedKeys keys;
    console.attach(&keys);
    Settings settings;
    ui::showClosingScreen(console, settings, helpFile);
    console.attach(nullptr);
}

platform::Console dirtyConsole() {
    platform::Console console;
    console.setColors({14, 1});
    for (int row = 0; row < 24; ++row) console.write(std::string(80, 'x'));
    console.setWindow(2, 3, 79, 23);
    return console;
}

TEST(ClosingScreen, LeavesThePlainScreenWithTheCursorOnRow22) {
    for (const std::string& helpFile : {std::string(BW_HELP_FILE), std::string("/nonexistent/BRINDLEW.HLP")}) {
        platform::Console console = dirtyConsole();
        show(console, helpFile);
        EXPECT_EQ(console.windowLeft(), 1);
        EXPECT_EQ(console.windowTop(), 1);
        EXPECT_EQ(console.windowRight(), 80);
        EXPECT_EQ(console.windowBottom(), 25);
        EXPECT_EQ(console.screenCursorX(), 1);
        EXPECT_EQ(console.screenCursorY(), 22);
        EXPECT_EQ(console.attribute(), 0x07);
        // Cleared in light grey on black outside the help box.
        for (int row : {1, 2, 22, 23, 24, 25}) {
            EXPECT_EQ(console.rowText(row), std::string(80, ' ')) << row;
            EXPECT_EQ(console.cell(80, row).attribute, 0x07) << row;
        }
        EXPECT_EQ(console.rowText(3, 1, 2), "  ");
        // The help box stands in the window of columns 2 to 79 from row 2.
        EXPECT_EQ(console.cell(3, 3).ch, 0xC9) << helpFile;
        EXPECT_EQ(console.cell(78, 21).ch, 0xBC) << helpFile;
    }
}

TEST(ClosingScreen, ShowsTheClosingTopic) {
    platform::Console console = dirtyConsole();
    show(console, BW_HELP_FILE);
    std::string text;
    for (int row = 4; row <= 20; ++row) text += console.rowText(row, 5, 76);
    EXPECT_NE(text.find_first_not_of(' '), std::string::npos) << "topic 91 shows some text";
}

}  // namespace
}  // namespace bw
