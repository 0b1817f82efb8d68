#include "ui/interactive.h"

#include <gtest/gtest.h>

#include "platform/keys.h"
#include "testbbs/test_bbs.h"
#include "ui_fixture.h"

namespace bw::ui::test {
namespace {

class InteractiveTest : public UiTest {
protected:
    InteractiveTest() { app.table.allocate(); }
};

TEST_F(InteractiveTest, SelectorOpensAgainOnTheAreaLeft) {
    auto areas = numberedAreas(30);
    bbs.writeAreas(areas);
    bbs.writeList(areas[6], {"SEVEN.ZIP In area seven"});
    for (int i = 0; i < 6; ++i) keys.pushExtended(platform::scan::Down);
    keys.push(key::Enter);   // area 7
    keys.push(key::Esc);   // leave the browser
    keys.push(key::Esc);   // the quit question ...
    keys.push('n');  // ... declined
    keys.push('q');
    keys.push(key::Enter);

    EXPECT_EQ(runInteractive(session), 0);
    EXPECT_TRUE(keys.empty());

    // In the browser, the header and the list of area 7.
    std::size_t inBrowser = 0;
    while (inBrowser < keys.screens.size() && keys.screens[inBrowser].rowText(2, 2, 6) != "[ 107") ++inBrowser;
    ASSERT_LT(inBrowser + 2, keys.screens.size());
    // The last screen of the browser (its Esc), then the selector's first.
    while (keys.screens[inBrowser + 1].rowText(2, 2, 6) == "[ 107") ++inBrowser;
    const auto& browser = keys.screens.at(inBrowser);
    EXPECT_EQ(browser.rowText(2, 2, 23), "[ 107 - Area 7 ]\xCD\xCD\xCD\xCD\xCD\xCD");
    EXPECT_EQ(windowText(browser, 2, 1, 9), "SEVEN.ZIP");
    // Back in the selector: the frame's top line is whole again, and the page
    // it was chosen from stands as it was, with the bar on area 7.
    const auto& selector = keys.screens.at(inBrowser + 1);
    EXPECT_EQ(selector.rowText(2), "\xC9" + std::string(78, '\xCD') + "\xBB");
    EXPECT_EQ(windowRow(selector, 1), "   101 - Area 1");
    EXPECT_EQ(windowRow(selector, 7), "   107 - Area 7");
    EXPECT_EQ(barRow(selector), 7);
}

TEST_F(InteractiveTest, StartsWithACleanFrame) {
    bbs.writeAreas(numberedAreas(2));
    console.setWindow(1, 1, 80, 25);
    console.write("garbage");
    keys.push('q');
    keys.push('y');
    EXPECT_EQ(runInteractive(session), 0);
    EXPECT_EQ(keys.screens.front().rowText(1, 1, 3), "   ");
    EXPECT_EQ(windowRow(keys.screens.front(), 2), "   102 - Area 2");
}

TEST_F(InteractiveTest, MissingAreaFileEndsWithExitCodeOne) {
    bbs.writeSettings();
    EXPECT_EQ(runInteractive(session), 1);
    EXPECT_EQ(windowRow(console, 3), "Exiting with error-level 1...");
}

}  // namespace
}  // namespace bw::ui::test
