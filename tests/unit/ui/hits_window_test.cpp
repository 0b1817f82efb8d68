/*
 * Checks that a search hit becomes one row of fixed columns, at most 78 characters wide, in which
 * overlong names and descriptions are cut and end in the mark AF.
 */
#include "ui/search/hits_window.h"

#include <gtest/gtest.h>

namespace bw::ui {
namespace {

TEST(HitRow, AreaNameSizeDateAndDescriptionInTheirColumns) {
    const std::int32_t date = (19 << 9) | (12 << 5) | 31;  // 31 December 1999
    // Years count from 1980, so 19 is 1999. 3,000,000,000 / 1,048,576 is about 2861, hence 2861M.
    const struct {
        AreaHit hit;
        std::string row;
    } cases[] = {
        {{1, 12, "Utilities", 0, "FOO.ZIP", 1234, date, "A fine program\xA7second line"},
         "    12 Utilities      FOO.ZIP         1234 31-12-99 A fine program"},
        {{2, 7, "A rather long area name", 3, "GONE.ZIP", 0, 0, "Gone"},
         "     7 A rather long\xAF GONE.ZIP        *Off-Line*    Gone"},
        {{3, -1, "X", 0, "BIG.ISO", 3'000'000'000LL, date, std::string(30, 'd')},
         "    -1 X              BIG.ISO        2861M 31-12-99 " + std::string(25, 'd') + "\xAF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hitRow(c.hit), c.row);
        EXPECT_LE(hitRow(c.hit).size(), 78u);
    }
}

}  // namespace
}  // namespace bw::ui
