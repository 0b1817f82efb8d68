/*
 * Feeds the text typed after a find command to readFindWords and compares the pattern, the area
 * choices, the JSON flag and the unknown word it returns. A second test reads a group list through
 * the same call.
 */
#include "batch/find_words.h"

#include <gtest/gtest.h>

namespace {

using bw::batch::readFindWords;

TEST(FindWords, ThePatternFirstThenTheOptions) {
    const struct {
        const char* rest;
        const char* pattern;
        // Both area kinds are on until a word limits them: CD turns other off and NoCD turns cd
        // off, so the two together leave neither.
        bool cd, other, json;
        const char* unknown;
    } cases[] = {
        {"", "", true, true, false, ""},
        {"FOO", "FOO", true, true, false, ""},
        {"foo json", "foo", true, true, true, ""},
        {"*.ZIP NoCD", "*.ZIP", false, true, false, ""},
        {"cd json", "", true, false, true, ""},        // options only: no pattern
        {"NoCD foo", "foo", false, true, false, ""},   // the pattern after an option
        {"X  CD", "X", true, false, false, ""},        // an empty word counts for nothing
        {"X Archives JSON", "X", true, true, true, "Archives"},
        {"X CD NoCD", "X", false, false, false, ""},
    };
    for (const auto& c : cases) {
        const bw::batch::FindWords words = readFindWords(c.rest);
        EXPECT_EQ(words.pattern, c.pattern) << c.rest;
        EXPECT_EQ(words.listCdAreas, c.cd) << c.rest;
        EXPECT_EQ(words.listOtherAreas, c.other) << c.rest;
        EXPECT_EQ(words.json, c.json) << c.rest;
        EXPECT_EQ(words.unknownWord, c.unknown) << c.rest;
    }
}

TEST(FindWords, GroupTakesTheListsOwnGrammar) {
    const bw::batch::FindWords words = readFindWords("X Group:1,3-5");
    for (std::uint16_t g : {1, 3, 4, 5}) EXPECT_TRUE(words.groups.contains(g)) << g;
    // The range includes both its ends; 2 and 6 lie just outside it.
    for (std::uint16_t g : {0, 2, 6}) EXPECT_FALSE(words.groups.contains(g)) << g;
}

}  // namespace
