/*
 * Checks how DOS paths, with drive letters, either slash and any letter case, become host paths.
 * The fixture lays out one small tree on disk and maps drive C to it, and resolved() puts each
 * path to the free function, a new resolver and a resolver kept for the whole test. The kept
 * resolver may have read a directory earlier, so one test adds names afterwards and checks that it
 * finds them. The tests at the end take the string helpers, which need no files.
 */
#include "platform/dos_path.h"
#include "platform/path_resolver.h"

#include <gtest/gtest.h>

#include "platform_scratch.h"

namespace bw::platform {
namespace {

using test::CurrentDirectory;
using test::ScratchDir;

class DosPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.makeDir("Files/UTIL");
        dir.write("Files/UTIL/FOO.ZIP", "zip");
        // The member kept is constructed before this runs, so its C: answers agree with the others
        // only if it sees changes made to the table later.
        drives.set('C', dir.path());
    }
    // hostPath(), a fresh resolver and one kept over the whole test agree.
    std::optional<std::string> resolved(std::string_view path) {
        const auto plain = hostPath(drives, path);
        EXPECT_EQ(PathResolver(drives).hostPath(path), plain) << path;
        EXPECT_EQ(kept.hostPath(path), plain) << path;
        return plain;
    }
    ScratchDir dir;
    DriveTable drives;
    // Must stay declared below drives: members are constructed in order, and this one takes the
    // table.
    PathResolver kept{drives};
};

TEST_F(DosPathTest, ResolvesEveryComponentWithoutRegardToCase) {
    struct Case { const char* dos; std::string host; };
    const Case cases[] = {
        {"C:\\FILES\\util\\foo.zip", dir.path() + "/Files/UTIL/FOO.ZIP"},
        {"c:/files/Util/Foo.Zip", dir.path() + "/Files/UTIL/FOO.ZIP"},
        {"C:\\Files\\UTIL\\FOO.ZIP", dir.path() + "/Files/UTIL/FOO.ZIP"},
        {"C:FILES\\UTIL\\", dir.path() + "/Files/UTIL/"},
        {"C:\\FILES\\\\UTIL\\", dir.path() + "/Files/UTIL/"},
        {"C:\\files", dir.path() + "/Files"},
        {"C:", dir.path()},
        {"C:\\", dir.path() + "/"},
        // Past the first missing component the rest keeps its spelling.
        {"C:\\FILES\\New\\util\\foo.zip", dir.path() + "/Files/New/util/foo.zip"},
        {"C:\\FILES\\UTIL\\NEW.ZIP", dir.path() + "/Files/UTIL/NEW.ZIP"},
    };
    for (const auto& c : cases) {
        auto host = resolved(c.dos);
        // Stops the test here on an empty result, since the next line dereferences it.
        ASSERT_TRUE(host.has_value()) << c.dos;
        EXPECT_EQ(*host, c.host) << c.dos;
    }
    // A path without a drive is a host path; '\' separates there too.
    EXPECT_EQ(resolved(dir.path() + "\\files\\util\\foo.zip"), dir.path() + "/Files/UTIL/FOO.ZIP");
}

TEST_F(DosPathTest, DriveRootGivenWithTrailingSlashIsNotDoubled) {
    DriveTable slashed;
    // Set in lower case and with a slash, yet looked up as 'D' without one: the table folds the
    // letter and drops the slash, so "D:\files" gets a single '/' before "Files".
    slashed.set('d', dir.path() + "/");
    EXPECT_EQ(hostPath(slashed, "D:\\files"), dir.path() + "/Files");
    EXPECT_EQ(hostPath(slashed, "d:\\"), dir.path() + "/");
    EXPECT_EQ(slashed.lookup('D'), dir.path());
}

TEST_F(DosPathTest, UnmappedDriveNamesNothing) {
    EXPECT_EQ(resolved("D:\\FILES\\FOO.ZIP"), std::nullopt);
    EXPECT_EQ(resolved("Z:"), std::nullopt);
    EXPECT_EQ(drives.lookup('d'), std::nullopt);
    EXPECT_EQ(drives.lookup('c'), dir.path());
    // Only letters name drives, so a digit finds nothing.
    EXPECT_EQ(drives.lookup('1'), std::nullopt);
}

TEST_F(DosPathTest, RelativeHostPathResolvesFromTheCurrentDirectory) {
    CurrentDirectory here(dir.path());
    EXPECT_EQ(resolved("files\\util\\foo.zip"), "Files/UTIL/FOO.ZIP");
    // No such file exists in the scratch directory, so the name comes back as it was spelled.
    // Relative input gives relative output, with no directory put in front.
    EXPECT_EQ(resolved("brindlew.cfg"), "brindlew.cfg");
    EXPECT_EQ(resolved("./FILES/"), "./Files/");
}

TEST_F(DosPathTest, ExactSpellingWinsAndOtherwiseTheChoiceIsStable) {
    dir.write("Files/readme", "lower");
    dir.write("Files/README", "upper");
    EXPECT_EQ(resolved("C:\\FILES\\readme"), dir.path() + "/Files/readme");
    EXPECT_EQ(resolved("C:\\FILES\\README"), dir.path() + "/Files/README");
    // Neither file is spelled "ReadMe", so one has to be picked. It is README, which also comes
    // first in byte order ('R' is 0x52, 'r' is 0x72), whatever order the directory lists them in.
    EXPECT_EQ(resolved("C:\\FILES\\ReadMe"), dir.path() + "/Files/README");
}

TEST_F(DosPathTest, AKeptResolverSeesNamesMadeAfterItReadTheirDirectory) {
    // Makes the kept resolver read Files and Files/UTIL before the new names exist; without this
    // the calls below would prove nothing about old listings.
    ASSERT_EQ(resolved("C:\\FILES\\UTIL\\FOO.ZIP"), dir.path() + "/Files/UTIL/FOO.ZIP");
    dir.makeDir("Files/NEW");
    dir.write("Files/UTIL/BAR.ZIP", "new");
    EXPECT_EQ(kept.hostPath("C:\\FILES\\NEW\\"), dir.path() + "/Files/NEW/");
    EXPECT_EQ(kept.hostPath("C:\\FILES\\UTIL\\BAR.ZIP"), dir.path() + "/Files/UTIL/BAR.ZIP");
    // Made by another spelling than the one asked for: found in a fresh
    // listing of the directory, which has changed since it was read.
    dir.makeDir("Files/Later");
    EXPECT_EQ(kept.hostPath("C:\\FILES\\LATER\\"), dir.path() + "/Files/Later/");
    dir.write("Files/UTIL/later.zip", "new");
    EXPECT_EQ(kept.hostPath("C:\\FILES\\UTIL\\LATER.ZIP"), dir.path() + "/Files/UTIL/later.zip");
}

TEST(DosPathParts, DirectoryAndFileName) {
    struct Case { const char* path; const char* directory; const char* name; };
    // The split falls after the last separator of either kind. "C:FOO.ZIP" has none, so its
    // directory is empty and the drive is in neither part; joining the two parts does not give
    // that path back.
    const Case cases[] = {
        {"C:\\FILES\\FOO.ZIP", "C:\\FILES\\", "FOO.ZIP"},
        {"C:\\FILES\\", "C:\\FILES\\", ""},
        {"C:FOO.ZIP", "", "FOO.ZIP"},
        {"/srv/bbs\\c/x.txt", "/srv/bbs\\c/", "x.txt"},
        {"FOO.ZIP", "", "FOO.ZIP"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(directoryPart(c.path), c.directory) << c.path;
        EXPECT_EQ(fileNamePart(c.path), c.name) << c.path;
    }
}

TEST(DosPathParts, PlainFileNames) {
    struct Case { std::string name; bool plain; };
    // Only "." and ".." are refused among the dot names, while "..." passes. Colons and bytes from
    // 0x80 up pass; separators, spaces, control characters and 0x7F do not. The explicit length 3
    // keeps the NUL inside the string, which would otherwise end at "A".
    const Case cases[] = {
        {"FOO.ZIP", true},  {"...", true},      {".hidden", true},   {"C:X.ZIP", true},
        {"12:30.LOG", true}, {"\xE1\x81.TXT", true},
        {"", false},        {".", false},      {"..", false},      {"..\\X.ZIP", false},
        {"a/b", false},     {"\\X.ZIP", false}, {std::string("A\0B", 3), false},
        {"a b", false},     {"A\tB", false},    {"A\x1A", false},   {"A\x7F", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isPlainFileName(c.name), c.plain) << c.name;
}

TEST(DosPathParts, CaseFoldingTouchesAsciiLettersOnly) {
    // The braces end the hex escape: without them the 'a' that follows would be read as another
    // digit of \xE1.
    EXPECT_EQ(upperAscii("foo.zip \x81\xE1{}az"), "FOO.ZIP \x81\xE1{}AZ");
    EXPECT_TRUE(equalsIgnoreCase("LoraConfig", "LORACONFIG"));
    EXPECT_FALSE(equalsIgnoreCase("\x81", "\x9A"));  // ü and Ü are different bytes
    EXPECT_FALSE(equalsIgnoreCase("abc", "abcd"));
}

}  // namespace
}  // namespace bw::platform
