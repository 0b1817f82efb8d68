/*
 * Steps a hand-set clock through a search and checks when the progress box appears, how often its
 * text changes and which area number it names.
 */
#include "ui/search/search_progress_box.h"

#include <gtest/gtest.h>

#include "ui/screen/screen_layout.h"

namespace bw::ui {
namespace {

TEST(SearchProgressBox, ShowsOnlyOnceTheSearchTakesAMomentAndThenNowAndThen) {
    platform::Console console;
    Settings settings;
    selectWorkingWindow(console);
    std::int64_t clock = 1000;
    // The clock is captured by reference, so setting it before a call decides the time the box
    // sees.
    SearchProgressBox box(console, settings, [&clock] { return clock; });
    auto boxText = [&] { return console.rowText(kWorkTop + 9, kWorkLeft + 24, kWorkLeft + 55); };
    // The box appears once 100 units have passed, and changes again only 100 after that. It names
    // the area being searched, so 41 searched shows 42, but never goes above the total of 2000.
    const struct {
        std::int64_t at;
        int searched;
        const char* shown;  // on the box's text row; empty: no box
    } steps[] = {
        {1000, 0, ""},
        {1099, 40, ""},                                   // a small BBS is done before this
        {1100, 41, "Searching area 42 of 2000      "},
        {1150, 90, "Searching area 42 of 2000      "},       // not again so soon
        {1200, 140, "Searching area 141 of 2000     "},
        {1400, 2000, "Searching area 2000 of 2000    "},
    };
    for (const auto& step : steps) {
        clock = step.at;
        box(step.searched, 2000);
        const std::string text = boxText();
        if (*step.shown == '\0') {
            EXPECT_EQ(text, std::string(32, ' ')) << step.at;
        } else {
            EXPECT_EQ(text.substr(1), step.shown) << step.at;
        }
    }
}

}  // namespace
}  // namespace bw::ui
