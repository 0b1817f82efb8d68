/*
 * Tests replaceListedEntry, which swaps one file's entry in a list for new text. A case writes the
 * list into a scratch directory, makes one call, then checks both the answer and the bytes on
 * disk. The answer is Replaced, NotListed or a failure that carries a reason, and only Replaced
 * may go with a changed list.
 */
#include "fileops/listed_entry.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "support/temp_dir.h"
#include "testbbs/test_bbs.h"

namespace bw::fileops {
namespace {

namespace fs = std::filesystem;

TEST(ReplaceListedEntry, TheFirstEntryOfTheNameIsReplacedAndEverythingElseKeepsItsBytes) {
    // Names match without regard to case, and an entry takes in the following lines that start
    // with one blank and '>'. With two blanks the line is a comment and stays. The new text goes
    // in as given, so the LF list ends up with both kinds of line end. The literals are split
    // after \x1A because the D and E of DEMO would be read as further hex digits.
    const struct {
        const char* what;
        std::string before;
        std::string after;
    } cases[] = {
        {"alone", "DEMO.ZIP      Old\r\n", "DEMO.ZIP      New\r\n >second\r\n"},
        {"among others, in another case, with continuation lines",
         " -- Header --\r\nA.ZIP  a\r\ndemo.zip Old\r\n >old second\r\n >old third\r\nB.ZIP  b\r\n >b2\r\n",
         " -- Header --\r\nA.ZIP  a\r\nDEMO.ZIP      New\r\n >second\r\nB.ZIP  b\r\n >b2\r\n"},
        {"a comment after it ends the entry", "DEMO.ZIP Old\r\n  > a comment\r\n",
         "DEMO.ZIP      New\r\n >second\r\n  > a comment\r\n"},
        {"LF line ends and a last line without one", "X.ZIP x\nDEMO.ZIP Old",
         "X.ZIP x\nDEMO.ZIP      New\r\n >second\r\n"},
        {"only the first of two entries", "DEMO.ZIP one\r\nDEMO.ZIP two\r\n",
         "DEMO.ZIP      New\r\n >second\r\nDEMO.ZIP two\r\n"},
        {"the text after 0x1A stays as it was", "DEMO.ZIP Old\r\n\x1A" "DEMO.ZIP hidden",
         "DEMO.ZIP      New\r\n >second\r\n\x1A" "DEMO.ZIP hidden"},
    };
    test::TempDir scratch;
    for (const auto& c : cases) {
        const std::string list = scratch.path() + "/FILES.BBS";
        testbbs::writeFile(list, c.before);
        const auto replaced = replaceListedEntry(list, "DEMO.ZIP", "DEMO.ZIP      New\r\n >second\r\n");
        ASSERT_TRUE(replaced) << c.what << ": " << replaced.reason();
        EXPECT_EQ(*replaced, ListedEntry::Replaced) << c.what;
        EXPECT_EQ(testbbs::readFile(list), c.after) << c.what;
    }
}

TEST(ReplaceListedEntry, ANameTheListDoesNotHoldAsAFileIsNotListed) {
    // The whole name has to match, so DEMO.ZIPX is another file, and a line that starts with a
    // blank names no file.
    const struct {
        const char* what;
        std::string before;
    } cases[] = {
        {"another name", "DEMO.ARJ x\r\nDEMO.ZIPX y\r\n"},
        {"only in a comment", " DEMO.ZIP is coming\r\n"},
        {"only behind 0x1A", "A.ZIP a\r\n\x1A" "DEMO.ZIP x\r\n"},
        {"an empty list", ""},
    };
    test::TempDir scratch;
    for (const auto& c : cases) {
        const std::string list = scratch.path() + "/FILES.BBS";
        testbbs::writeFile(list, c.before);
        const auto replaced = replaceListedEntry(list, "DEMO.ZIP", "DEMO.ZIP New\r\n");
        ASSERT_TRUE(replaced) << c.what << ": " << replaced.reason();
        EXPECT_EQ(*replaced, ListedEntry::NotListed) << c.what;
        EXPECT_EQ(testbbs::readFile(list), c.before) << c.what;
    }
    // A list that does not exist counts as one without the entry, not as a failure, and the call
    // must not create it.
    const auto absent = replaceListedEntry(scratch.path() + "/ABSENT.BBS", "DEMO.ZIP", "x\r\n");
    ASSERT_TRUE(absent) << absent.reason();
    EXPECT_EQ(*absent, ListedEntry::NotListed);
    EXPECT_FALSE(fs::exists(scratch.path() + "/ABSENT.BBS"));
}

TEST(ReplaceListedEntry, AListThatCannotBeRewrittenIsLeftAsItWas) {
    if (::geteuid() == 0) {
        // root writes anywhere; a list that is a directory cannot be read instead.
        test::TempDir scratch;
        fs::create_directories(scratch.path() + "/FILES.BBS");
        const auto replaced = replaceListedEntry(scratch.path() + "/FILES.BBS", "DEMO.ZIP", "x\r\n");
        EXPECT_FALSE(replaced);
        EXPECT_FALSE(replaced.reason().empty());
        return;
    }
    test::TempDir scratch;
    const std::string list = scratch.path() + "/FILES.BBS";
    testbbs::writeFile(list, "DEMO.ZIP Old\r\n");
    // The list itself stays writable; only its directory loses the write permission. The expected
    // failure therefore rests on the rewrite needing to create or rename something in that
    // directory, and a rewrite in place would make this test fail.
    fs::permissions(scratch.path(), fs::perms::owner_read | fs::perms::owner_exec);
    const auto replaced = replaceListedEntry(list, "DEMO.ZIP", "DEMO.ZIP New\r\n");
    EXPECT_FALSE(replaced);
    EXPECT_FALSE(replaced.reason().empty());
    // The checks above are EXPECTs, so this line is reached even when they fail and the scratch
    // directory can be emptied again.
    fs::permissions(scratch.path(), fs::perms::owner_all);
    EXPECT_EQ(testbbs::readFile(list), "DEMO.ZIP Old\r\n");
}

}  // namespace
}  // namespace bw::fileops
