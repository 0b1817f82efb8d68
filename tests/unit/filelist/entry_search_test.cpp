#include "filelist/entry_search.h"

#include <gtest/gtest.h>

namespace {

bw::FileRecord fileEntry(std::string name, std::string description) {
    bw::FileRecord entry;
    entry.name = std::move(name);
    entry.description = std::move(description);
    return entry;
}

TEST(EntrySearch, FindsNamesAndDescriptionsAsASysopTypesThem) {
    const struct {
        const char* pattern;
        const char* name;
        std::string description;
        bool found;
    } cases[] = {
        {"foo", "FOO.ZIP", "A program", true},            // the beginning of a name, any case
        {"OO", "FOO.ZIP", "A program", false},            // not the middle of a name
        {"PROG", "FOO.ZIP", "A fine program", true},      // a description, any case
        {"fine program", "FOO.ZIP", "A FINE PROGRAM", true},
        {"second", "FOO.ZIP", "First\xA7Second line", true},  // any line of it
        {"t\xA7S", "FOO.ZIP", "First\xA7Second line", false},  // never across two lines
        {"red", "FOO.ZIP", "\x16\x01\x0CRed\x16\x01\x07 text", true},  // AVATAR codes left out
        {"redtext", "FOO.ZIP", "\x16\x01\x0CRed\x16\x01\x07text", true},
        {"caf\x90", "FOO.ZIP", "Le caf\x82 du coin", true},  // É finds é
        {"caf\x82", "FOO.ZIP", "LE CAF\x90", true},          // and é finds É
        {"*.ZIP", "foo.zip", "", true},                      // a wildcard on the whole name
        {"F?O.*", "FOO.ZIP", "", true},
        {"*.ARJ", "FOO.ZIP", "an *.ARJ inside", false},      // a wildcard never looks at descriptions
        {"READ*.*", "README", "", true},
        {"caf*", "CAF\x90.TXT", "", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bw::EntrySearch(c.pattern).matches(fileEntry(c.name, c.description)), c.found)
            << c.pattern << " in " << c.name << " / " << c.description;
    }
}

TEST(EntrySearch, FindsFilesOnlyNeverCommentsOrBlankEntries) {
    bw::FileRecord comment = fileEntry("", "---- Utilities ----");
    comment.flags = bw::kFlagComment;
    const bw::FileRecord blank = fileEntry("", "<No description available>");
    const bw::EntrySearch search("Util");
    EXPECT_FALSE(search.matches(comment));
    EXPECT_FALSE(search.matches(blank));
    EXPECT_TRUE(search.matches(fileEntry("X.ZIP", "Utilities")));
    EXPECT_FALSE(bw::EntrySearch("").matches(fileEntry("X.ZIP", "Utilities")));
}

}  // namespace
