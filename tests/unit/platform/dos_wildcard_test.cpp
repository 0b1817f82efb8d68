#include "platform/dos_wildcard.h"

#include <gtest/gtest.h>

#include <string_view>

namespace bw::platform {
namespace {

struct WildcardCase {
    std::string_view pattern;
    std::string_view name;
    bool matches;
};

constexpr WildcardCase kCases[] = {
    {"*.ZIP", "FOO.ZIP", true},
    {"*.ZIP", "foo.zip", true},           // case does not count, either side
    {"*.zip", "FOO.ZIP", true},
    {"*.ZIP", "FOO.ZIPX", false},         // the whole name must match
    {"*.ZIP", "ZIP", false},
    {"*.ZIP", "A.B.ZIP", true},           // a star takes dots too
    {"A?C*", "ABC", true},
    {"A?C*", "ABCDEF.TXT", true},
    {"A?C*", "AC", false},                // ? is exactly one character
    {"A?C*", "XABC", false},
    {"???", "ABC", true},
    {"???", "ABCD", false},
    {"*", "", true},
    {"*", "ANY.THING", true},
    {"*.*", "README", true},              // DOS: ".*" also takes no extension
    {"READ*.*", "README", true},
    {"*.*", "FOO.ZIP", true},
    {"A.*", "AB", false},
    {"*A*B*", "XXAYYBZZ", true},
    {"*A*B*", "XXBYYAZZ", false},
    {"**", "X", true},
    {"FOO.ZIP", "FOO.ZIP", true},         // no wildcard: the name itself
    {"FOO", "FOO.ZIP", false},
    {"", "", true},
    {"", "A", false},
    {"*X", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
};

TEST(DosWildcard, MatchesAsTheTableSays) {
    for (const WildcardCase& c : kCases) {
        EXPECT_EQ(matchesDosWildcard(c.pattern, c.name), c.matches) << c.pattern << " against " << c.name;
    }
}

TEST(DosWildcard, TellsWhetherTextHoldsAWildcard) {
    EXPECT_TRUE(hasDosWildcard("A*"));
    EXPECT_TRUE(hasDosWildcard("A?"));
    EXPECT_FALSE(hasDosWildcard("ABC.ZIP"));
    EXPECT_FALSE(hasDosWildcard(""));
}

}  // namespace
}  // namespace bw::platform
