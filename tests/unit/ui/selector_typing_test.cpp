// Typing in the area selector: numbers made of digits typed close together,
// and first letters of names, against a small table of areas.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/selector/selector_typing.h"

namespace bw::ui {
namespace {

struct Area {
    int number;
    const char* name;
};

const std::vector<Area> kAreas = {{7, "Uploads"}, {3, "Games"}, {12, " Graphics"}, {40, "utilities"}, {41, "Sounds"}};

AreaRecord recordAt(int position) {
    AreaRecord record;
    record.number = static_cast<std::int16_t>(kAreas[static_cast<std::size_t>(position - 1)].number);
    record.name = kAreas[static_cast<std::size_t>(position - 1)].name;
    return record;
}

const int kCount = static_cast<int>(kAreas.size());

TEST(SelectorTyping, NumbersFindTheirAreaOrTheLowestAbove) {
    const struct {
        long long number;
        std::optional<int> position;
    } cases[] = {{7, 1}, {12, 3}, {4, 1}, {13, 4}, {41, 5}, {42, std::nullopt}, {0, 2}};
    for (const auto& c : cases) EXPECT_EQ(areaNumbered(recordAt, kCount, c.number), c.position) << c.number;
}

TEST(SelectorTyping, LettersFindTheNextNameGoingRound) {
    const struct {
        int bar;
        char letter;
        std::optional<int> position;
    } cases[] = {
        {1, 'g', 2}, {2, 'G', 3},  // leading blanks aside
        {3, 'g', 2},               // round past the last
        {1, 'U', 4},               // either case
        {4, 'u', 1}, {1, 'x', std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nextAreaStartingWith(recordAt, kCount, c.bar, c.letter), c.position) << c.bar << c.letter;
}

TEST(SelectorTyping, DigitsCloseTogetherMakeOneNumberAndAPauseOrALetterStartsAnother) {
    SelectorTyping typing;
    using platform::ordinaryKey;
    EXPECT_EQ(typing.answer(recordAt, kCount, 1, ordinaryKey('4'), 1000), 1);   // no area 4: 7 is the lowest above
    EXPECT_EQ(typing.answer(recordAt, kCount, 1, ordinaryKey('1'), 1500), 5);   // 41
    EXPECT_EQ(typing.answer(recordAt, kCount, 1, ordinaryKey('1'), 2600), 2);   // after a pause: 1, and 3 above it
    EXPECT_EQ(typing.answer(recordAt, kCount, 1, ordinaryKey('2'), 3000), 3);   // 12
    EXPECT_EQ(typing.answer(recordAt, kCount, 3, ordinaryKey('s'), 3100), 5);
    EXPECT_EQ(typing.answer(recordAt, kCount, 5, ordinaryKey('7'), 3200), 1);   // the letter ended the number
    EXPECT_EQ(typing.answer(recordAt, kCount, 1, platform::extendedKey(72), 3300), std::nullopt);
    EXPECT_EQ(typing.answer(recordAt, kCount, 1, ordinaryKey('!'), 3400), std::nullopt);
}

}  // namespace
}  // namespace bw::ui
