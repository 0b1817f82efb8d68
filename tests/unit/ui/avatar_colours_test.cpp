// AVATAR colour codes: the bytes go as the display always took them out,
// and each character keeps the colour the last code before it named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/browser/avatar_colours.h"
#include "ui/browser/browser_view.h"

namespace bw::ui {
namespace {

// Stands for a character with no colour code before it; the cases expect it for the "A" of "ABC"
// and for text whose only code is not a colour code.
constexpr int kRow = ColouredText::kRowColours;

TEST(AvatarColours, EachCharacterTakesTheColourOfTheCodeBeforeIt) {
    // The literals are split after a code's last byte because a hex escape takes in each hex digit
    // that follows: "\x0EBC" would be one escape, not 0x0E and the letters "BC".
    const struct {
        const char* what;
        std::string text;
        std::string shown;
        std::vector<int> attributes;
    } cases[] = {
        {"none", "Plain", "Plain", {kRow, kRow, kRow, kRow, kRow}},
        {"one code", "A\x16\x01\x0E" "BC", "ABC", {kRow, 0x0E, 0x0E}},
        {"a second code", "\x16\x01\x0E" "Y\x16\x01\x1B" "c", "Yc", {0x0E, 0x1B}},
        {"blink kept", "\x16\x01\x8C!", "!", {0x8C}},
        {"another code only goes", "a\x16\x02" "xb", "ab", {kRow, kRow}},
        {"a four-byte code", "\x16\x19\x10\x05T", "T", {kRow}},
        {"cut after its lead", "Hi\x16", "Hi", {kRow, kRow}},
        {"cut after its kind", "Hi\x16\x01", "Hi", {kRow, kRow}},
    };
    for (const auto& c : cases) {
        const ColouredText shown = avatarColoured(c.text);
        EXPECT_EQ(shown.text, c.shown) << c.what;
        EXPECT_EQ(shown.attributes, c.attributes) << c.what;
        // Both functions have to drop the same bytes, cut codes included, or the colours would
        // stand beside the wrong characters.
        EXPECT_EQ(shown.text, withoutAvatarCodes(c.text)) << "the same bytes go either way: " << c.what;
    }
}

TEST(AvatarColours, OnlyAColourCodeCounts) {
    EXPECT_TRUE(hasAvatarColour("x\x16\x01\x0E" "y"));
    EXPECT_FALSE(hasAvatarColour("x\x16\x02y"));
    // Cut before its colour byte, the code names no colour.
    EXPECT_FALSE(hasAvatarColour("x\x16\x01"));
    EXPECT_FALSE(hasAvatarColour("plain"));
}

}  // namespace
}  // namespace bw::ui
