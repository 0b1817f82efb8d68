/*
 * Clears the whole screen, has the help viewer draw one topic in a smaller window, then gives the
 * console its full window back.
 */
#include "ui/help/closing_screen.h"

#include "ui/help/help_viewer.h"

namespace bw::ui {
namespace {

constexpr int kClosingTopic = 91;
constexpr int kLightGrey = 7;
constexpr int kBlack = 0;

void plainColors(platform::Console& console) {
    console.setForeground(kLightGrey);
    console.setBackground(kBlack);
}

}  // namespace

void showClosingScreen(platform::Console& console, const Settings& settings, const std::string& helpFilePath) {
    console.setWindow(1, 1, platform::kScreenColumns, platform::kScreenRows);
    plainColors(console);
    console.clearWindow();
    console.setWindow(2, 2, platform::kScreenColumns - 1, 23);
    // Topic 91 is above the viewer's waiting limit, so this returns without asking for a key.
    showHelpTopic(console, settings, helpFilePath, kClosingTopic);
    plainColors(console);
    console.setWindow(1, 1, platform::kScreenColumns, platform::kScreenRows);
    console.gotoXY(1, 22);
}

}  // namespace bw::ui
