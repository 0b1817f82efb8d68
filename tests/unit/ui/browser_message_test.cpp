/*
 * Checks how wrapMessage breaks paragraphs into lines. Each row of one table gives the paragraphs,
 * a width limit and the exact lines wanted back, so the rules for fitting, breaking and evening
 * out are read from the rows together.
 */
#include "ui/browser/browser_message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bw::ui {
namespace {

using Lines = std::vector<std::string>;

TEST(WrapMessage, BreaksOnlyWhatDoesNotFitAndThenEvenly) {
    // This is 78 characters, four over the limit of 74. Filling the first line would leave "large"
    // alone on the second; the even break gives 38 and 39.
    const std::string save = "Unable to save FILES.BBS: Cannot write C:\\FILES\\UTIL\\FILES.BBS: File too large";
    const struct {
        const char* what;
        Lines paragraphs;
        std::size_t width;
        Lines expected;
    } cases[] = {
        {"short text", {"Unable to save FILES.BBS: File too large"}, 74,
         {"Unable to save FILES.BBS: File too large"}},
        {"exactly the width", {std::string(73, 'a') + "b"}, 74, {std::string(73, 'a') + "b"}},
        {"a little too long: no lone word on the second line", {save}, 74,
         {"Unable to save FILES.BBS: Cannot write", "C:\\FILES\\UTIL\\FILES.BBS: File too large"}},
        {"an unbroken paragraph keeps its line", {"Short one.", save, "Its entry stays in the list."}, 74,
         {"Short one.", "Unable to save FILES.BBS: Cannot write", "C:\\FILES\\UTIL\\FILES.BBS: File too large",
          "Its entry stays in the list."}},
        {"the longest whole paragraph sets the width",
         {std::string(60, 'w'), "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn oooo pppp"}, 74,
         {std::string(60, 'w'), "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll", "mmmm nnnn oooo pppp"}},
        {"a word longer than the width", {std::string(100, 'x')}, 74, {std::string(50, 'x'), std::string(50, 'x')}},
        {"an empty paragraph", {""}, 74, {""}},
    };
    // The text streamed after the comparison names the failing row, since all rows share this one
    // line.
    for (const auto& c : cases) EXPECT_EQ(wrapMessage(c.paragraphs, c.width), c.expected) << c.what;
}

}  // namespace
}  // namespace bw::ui
