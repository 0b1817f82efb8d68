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
        std::string error;
        EXPECT_EQ(replaceListedEntry(list, "DEMO.ZIP", "DEMO.ZIP      New\r\n >second\r\n", &error),
                  ListedEntry::Replaced)
            << c.what << ": " << error;
        EXPECT_EQ(testbbs::readFile(list), c.after) << c.what;
    }
}

TEST(ReplaceListedEntry, ANameTheListDoesNotHoldAsAFileIsNotListed) {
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
        std::string error;
        EXPECT_EQ(replaceListedEntry(list, "DEMO.ZIP", "DEMO.ZIP New\r\n", &error), ListedEntry::NotListed)
            << c.what;
        EXPECT_EQ(testbbs::readFile(list), c.before) << c.what;
    }
    std::string error;
    EXPECT_EQ(replaceListedEntry(scratch.path() + "/ABSENT.BBS", "DEMO.ZIP", "x\r\n", &error),
              ListedEntry::NotListed);
    EXPECT_FALSE(fs::exists(scratch.path() + "/ABSENT.BBS"));
}

TEST(ReplaceListedEntry, AListThatCannotBeRewrittenIsLeftAsItWas) {
    if (::geteuid() == 0) {
        // root writes anywhere; a list that is a directory cannot be read instead.
        test::TempDir scratch;
        fs::create_directories(scratch.path() + "/FILES.BBS");
        std::string error;
        EXPECT_EQ(replaceListedEntry(scratch.path() + "/FILES.BBS", "DEMO.ZIP", "x\r\n", &error),
                  ListedEntry::Failed);
        EXPECT_FALSE(error.empty());
        return;
    }
    test::TempDir scratch;
    const std::string list = scratch.path() + "/FILES.BBS";
    testbbs::writeFile(list, "DEMO.ZIP Old\r\n");
    fs::permissions(scratch.path(), fs::perms::owner_read | fs::perms::owner_exec);
    std::string error;
    EXPECT_EQ(replaceListedEntry(list, "DEMO.ZIP", "DEMO.ZIP New\r\n", &error), ListedEntry::Failed);
    fs::permissions(scratch.path(), fs::perms::owner_all);
    EXPECT_EQ(testbbs::readFile(list), "DEMO.ZIP Old\r\n");
}

}  // namespace
}  // namespace bw::fileops
