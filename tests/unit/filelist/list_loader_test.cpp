/*
 * Checks how the bytes of a file list become table entries, and how those entries get sizes and
 * dates from disk. The ParseFileList tests feed text straight to the parser and look at line
 * kinds, limits, progress calls and the reuse of buffers. The LoadFileList tests put a list and
 * files in a temporary area and go through path lookup as well. They share one table that is not
 * cleared between tests, so only the slots below the returned count belong to the latest load.
 */
#include "filelist/list_loader.h"

#include <gtest/gtest.h>

#include <ctime>
#include <vector>

#include "support/date_word.h"
#include "testbbs/test_bbs.h"
#include "unit/filelist/filelist_fixtures.h"

namespace bw {
namespace {

using namespace filelist_test;

using bw::testbbs::localNoon;

using bw::test::dateWord;

// Returns copies of the first count slots, so a result stays valid when a later parse reuses the
// table.
std::vector<Entry> parse(const std::string& text, LoadResult* out = nullptr) {
    FileTable& table = sharedTable();
    const LoadResult result = parseFileList(text, kNoDesc, table);
    if (out) *out = result;
    return entriesOf(table, result.count);
}

// Name, description, flags, size and date are all compared, so a parsed entry must also have size
// and date 0, whatever an earlier test left in its slot.
struct ParseCase {
    const char* what;
    std::string text;
    std::vector<Entry> entries;
};

TEST(ParseFileList, LineKinds) {
    const std::string sep = kSep;
    // A name without a space gets the default text, while one followed by spaces alone has an
    // empty description. Only an exact " >" continues an entry; "  >b" is a comment that reads "
    // >b". A lone CR after the last line end makes no entry, as nothing is left once it is
    // dropped.
    const ParseCase cases[] = {
        {"empty list", "", {}},
        {"only continuation lines", " >one\r\n >two\r\n", {}},
        {"name and description", "FOO.ZIP       A fine program\r\n", {file("FOO.ZIP", "A fine program")}},
        {"name alone gets the default text", "FOO.ZIP\r\n", {file("FOO.ZIP", kNoDesc)}},
        {"name and spaces give an empty description", "FOO.ZIP    \r\n", {file("FOO.ZIP", "")}},
        {"inner spaces stay", "FOO.ZIP   A  B\r\n", {file("FOO.ZIP", "A  B")}},
        {"a tab is text", "FOO.ZIP \tA\r\n", {file("FOO.ZIP", "\tA")}},
        {"a tab is no name end", "FOO.ZIP\tA\r\n", {file("FOO.ZIP\tA", kNoDesc)}},
        {"last line without a line end keeps all", "FOO.ZIP Last", {file("FOO.ZIP", "Last")}},
        {"name is not upper-cased", "foo.zip x\n", {file("foo.zip", "x")}},
        {"continuation lines join with the separator",
         "FOO.ZIP First\r\n >Second\r\n > Third\r\n",
         {file("FOO.ZIP", "First" + sep + "Second" + sep + " Third")}},
        {"empty continuation", "FOO.ZIP a\r\n >\r\n >b\r\n", {file("FOO.ZIP", "a" + sep + sep + "b")}},
        {"only the second column makes a continuation", "FOO.ZIP a\r\n  >b\r\n",
         {file("FOO.ZIP", "a"), comment(" >b")}},
        {"comment keeps its further spaces", "  >text\r\n", {comment(" >text")}},
        {"comment before a file", " Header\r\nFOO.ZIP x\r\n", {comment("Header"), file("FOO.ZIP", "x")}},
        {"a lone space is an empty comment", " \r\n", {comment("")}},
        {"continuation of a comment", " Header\r\n >more\r\n", {comment("Header" + sep + "more")}},
        {"continuation before the first entry is ignored", " >lost\r\nA.ZIP a\r\n", {file("A.ZIP", "a")}},
        {"empty line makes a blank entry", "A.ZIP a\r\n\r\nB.ZIP b\r\n",
         {file("A.ZIP", "a"), blank(), file("B.ZIP", "b")}},
        {"continuation of a blank entry", "\r\n >x\r\n", {blank(kNoDesc + sep + "x")}},
        {"LF alone ends lines", "A.ZIP a\n >b\n C\n", {file("A.ZIP", "a" + sep + "b"), comment("C")}},
        {"every CR is dropped", "A.Z\rIP a\r\r\n\r", {file("A.ZIP", "a")}},
        {"Ctrl-Z ends the text", "A.ZIP a\r\n\x1A" "B.ZIP b\r\n", {file("A.ZIP", "a")}},
        {"Ctrl-Z inside a line", "A.ZIP ab\x1A" "cd\r\n", {file("A.ZIP", "ab")}},
        {"name longer than 12 is kept whole", "VERYLONGNAME.TAR.GZ text\r\n",
         {file("VERYLONGNAME.TAR.GZ", "text")}},
        {"name may begin with >", ">A.ZIP x\r\n", {file(">A.ZIP", "x")}},
        {"CP437 and AVATAR bytes are kept", "A.ZIP \x16\x01\x0F\x82t\xE9\r\n", {file("A.ZIP", "\x16\x01\x0F\x82t\xE9")}},
    };
    for (const auto& c : cases) {
        LoadResult result;
        EXPECT_EQ(parse(c.text, &result), c.entries) << c.what;
        EXPECT_EQ(result.count, static_cast<int>(c.entries.size())) << c.what;
        EXPECT_TRUE(result.opened) << c.what;
        EXPECT_FALSE(result.cut) << c.what;
    }
}

TEST(ParseFileList, LongLinesAreReadWhole) {
    // The writer pads a name to column 15, so a line that came in short of any
    // fixed piece length can go out past it; read in pieces, its tail would
    // come back as an entry of its own.
    for (const std::size_t length : {993u, 994u, 1200u, 1520u}) {
        const std::string x(length, 'x');
        EXPECT_EQ(parse("A.ZIP " + x + "\r\n"), (std::vector<Entry>{file("A.ZIP", x)})) << length;
        // " >tail" and "B.ZIP y" stand in the middle of a line here and must stay text; they would
        // count as a continuation or a file only at the start of one.
        EXPECT_EQ(parse("A.ZIP " + x + " >tail\n"), (std::vector<Entry>{file("A.ZIP", x + " >tail")})) << length;
        EXPECT_EQ(parse("A.ZIP " + x + "B.ZIP y\n"), (std::vector<Entry>{file("A.ZIP", x + "B.ZIP y")})) << length;
        // The two parts share one room of 1535 characters, the separator included. With a length
        // of 993, the second part keeps 1535 - 993 - 1 = 541; with 1520 it keeps 14.
        EXPECT_EQ(parse(" " + x + "\n >" + x), (std::vector<Entry>{comment(x + kSep + x.substr(0, 1535 - length - 1))}))
            << length;
    }
    // CRs anywhere in the line are dropped, however long it is.
    std::string crText;
    // A CR goes behind each character, those of the name too, so the raw line is twice as long as
    // the text that must come out of it.
    for (char ch : "A.ZIP " + std::string(1100, 'x')) {
        crText += ch;
        crText += '\r';
    }
    EXPECT_EQ(parse(crText + "\n"), (std::vector<Entry>{file("A.ZIP", std::string(1100, 'x'))}));
    // Past the description's room the line is kept as far as it fits, and the load says so.
    LoadResult result;
    // 65 of the 1600 characters are dropped, and the rest of the long line must not leak into
    // B.ZIP, which still loads as its own entry.
    EXPECT_EQ(parse("A.ZIP " + std::string(1600, 'x') + "\r\nB.ZIP b\r\n", &result),
              (std::vector<Entry>{file("A.ZIP", std::string(1535, 'x')), file("B.ZIP", "b")}));
    EXPECT_TRUE(result.cut);
}

// The number is that of the read about to be made. Three ended lines need a fourth read to find
// the end, while a last line without a line end reaches it in its own read, so two lines give two
// calls.
TEST(ParseFileList, ProgressCountsBeforeEveryRead) {
    const struct {
        const char* what;
        std::string text;
        std::vector<int> calls;
    } cases[] = {
        {"three lines with line ends", "A a\r\nB b\r\nC c\r\n", {1, 2, 3, 4}},
        {"last line without a line end", "A a\r\nB b", {1, 2}},
        {"empty list", "", {1}},
        {"Ctrl-Z after two lines", "A a\r\nB b\r\n\x1A" "C c\r\n", {1, 2, 3}},
    };
    for (const auto& c : cases) {
        std::vector<int> calls;
        parseFileList(c.text, kNoDesc, sharedTable(), [&](int n) { calls.push_back(n); });
        EXPECT_EQ(calls, c.calls) << c.what;
    }
}

TEST(ParseFileList, MoreEntriesThanTheTableHoldsKeepsWhatFits) {
    std::string text;
    // Five entries too many, each with a continuation. Those of the dropped entries must not be
    // joined to the last one kept, so F2047.ZIP ends with a single "more".
    for (int i = 0; i < kFileTableSlots + 5; ++i) text += "F" + std::to_string(i) + ".ZIP d" + std::to_string(i) + "\r\n >more\r\n";
    LoadResult result;
    const auto entries = parse(text, &result);
    EXPECT_TRUE(result.cut);
    ASSERT_EQ(result.count, kFileTableSlots);
    EXPECT_EQ(entries.back(), file("F2047.ZIP", "d2047" + kSep + "more"));

    // Exactly full is not cut.
    text.clear();
    // The continuation after the last comment adds to an entry and needs no slot, so a full table
    // still takes it without counting as cut.
    for (int i = 0; i < kFileTableSlots; ++i) text += " c\r\n";
    text += " >tail\r\n";
    parse(text, &result);
    EXPECT_FALSE(result.cut);
    EXPECT_EQ(result.count, kFileTableSlots);
}

TEST(ParseFileList, DescriptionPastItsRoomIsCut) {
    std::string text = "A.ZIP " + std::string(900, 'a') + "\r\n >" + std::string(634, 'b') + "\r\n";
    LoadResult result;
    auto entries = parse(text, &result);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].description.size(), 1535u);  // 900 + 1 + 634 fits exactly
    EXPECT_FALSE(result.cut);

    // The room is full, so neither the separator nor the "c" is added; the description does not
    // end in a stray separator, and reading goes on with B.ZIP.
    text += " >c\r\nB.ZIP b\r\n";
    entries = parse(text, &result);
    EXPECT_TRUE(result.cut);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].description, std::string(900, 'a') + kSep + std::string(634, 'b'));
    EXPECT_EQ(entries[1], file("B.ZIP", "b"));

    // A continuation that fits in part is kept in part: after 900 characters and the separator,
    // 634 of the 900 are left.
    text = "A.ZIP " + std::string(900, 'a') + "\r\n >" + std::string(900, 'b') + "\r\n";
    entries = parse(text, &result);
    EXPECT_TRUE(result.cut);
    EXPECT_EQ(entries[0].description, std::string(900, 'a') + kSep + std::string(634, 'b'));
}

// The descriptions have to be copied into the storage each slot already has; taking over another
// string's buffer would lose the reserved room.
TEST(ParseFileList, WritesIntoTheTablesOwnBuffers) {
    FileTable& table = sharedTable();
    for (int i = 0; i < 3; ++i) {
        // Values left from an earlier list, which the parse has to set back to 0.
        table[i].size = table[i].date = 5;
    }
    const char* buffers[3] = {table[0].description.data(), table[1].description.data(), table[2].description.data()};
    // 990 + 1 + 500 characters stay within the room, so even a long joined description gives no
    // reason to grow the buffer. The other two lines make a comment and a blank entry, so all
    // three slots are written.
    parseFileList("A.ZIP " + std::string(1000, 'a').substr(0, 990) + "\r\n >" + std::string(500, 'b') + "\r\n X\r\n\r\n",
                  kNoDesc, table);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(table[i].description.data(), buffers[i]) << i;
        EXPECT_EQ(table[i].size + table[i].date, 0);
    }
}

// The count alone says which slots are valid; B from the longer list is still in slot 1 after a
// list of one entry.
TEST(ParseFileList, StaleSlotsPastTheListAreLeftAlone) {
    FileTable& table = sharedTable();
    parseFileList("A a\r\nB b\r\nC c\r\n", kNoDesc, table);
    const LoadResult result = parseFileList("X x\r\n", kNoDesc, table);
    EXPECT_EQ(result.count, 1);
    EXPECT_EQ(table[1].name, "B");
}

// Each test gets a fresh drive C: with an empty area directory, but the table is the shared one.
class LoadFileList : public ::testing::Test, protected AreaOnDisk {
protected:
    // Without a vector the callback stays empty, so the loader has to work with no progress
    // function too.
    LoadResult load(std::vector<int>* calls = nullptr) {
        LineProgress progress;
        if (calls) progress = [calls](int n) { calls->push_back(n); };
        return loadFileList(drives, area, kNoDesc, table, progress);
    }
    // Writes the list that is used while the area names no list path of its own.
    void writeList(const std::string& bytes) { testbbs::writeFile(areaHost("FILES.BBS"), bytes); }
    FileTable& table = sharedTable();
};

TEST_F(LoadFileList, TakesSizesAndDatesFromTheDirectory) {
    const std::time_t when = localNoon(2021, 3, 15);
    testbbs::writeFile(areaHost("FOO.ZIP"), std::string(1234, 'z'), when);
    testbbs::writeFile(areaHost("lower.zip"), "12345", localNoon(1999, 12, 31));
    testbbs::writeFile(areaHost("EMPTY.TXT"), "", when);
    testbbs::makeDirectories(areaHost("SUBDIR"));
    testbbs::writeFile(areaHost(".hidden"), "hidden", when);
    testbbs::writeFile(host("FILES/OUTSIDE.ZIP"), "outside", when);
    writeList(" Header\r\n"
              "FOO.ZIP  Foo\r\n"
              "LOWER.ZIP Lower\r\n"
              "foo.zip  again\r\n"
              "EMPTY.TXT zero\r\n"
              "GONE.ZIP gone\r\n"
              "SUBDIR   a directory\r\n"
              ".hidden  hidden\r\n"
              "..\\OUTSIDE.ZIP up\r\n"
              "../OUTSIDE.ZIP up\r\n"
              ".. dots\r\n"
              "\r\n");
    std::vector<int> calls;
    const LoadResult result = load(&calls);
    EXPECT_TRUE(result.opened);
    EXPECT_FALSE(result.cut);
    ASSERT_EQ(result.count, 12);
    // Twelve lines and the read that finds the end.
    EXPECT_EQ(calls.size(), 13u);
    EXPECT_EQ(entriesOf(table, 12),
              (std::vector<Entry>{comment("Header"),
                                  file("FOO.ZIP", "Foo", 1234, dateWord(2021, 3, 15)),
                                  file("LOWER.ZIP", "Lower", 5, dateWord(1999, 12, 31)),
                                  file("foo.zip", "again", 1234, dateWord(2021, 3, 15)),
                                  file("EMPTY.TXT", "zero", 0, dateWord(2021, 3, 15)),
                                  file("GONE.ZIP", "gone"),
                                  file("SUBDIR", "a directory"),
                                  file(".hidden", "hidden"),
                                  file("..\\OUTSIDE.ZIP", "up"),
                                  file("../OUTSIDE.ZIP", "up"),
                                  file("..", "dots"),
                                  blank()}));
}

// The size is 5,368,709,120 bytes; held in 32 bits it would come out as 1,073,741,824. The file is
// sparse, so it takes hardly any disk space.
TEST_F(LoadFileList, SizeBeyondSigned32BitsIsKeptWhole) {
    testbbs::writeSparseFile(areaHost("HUGE.ISO"), std::int64_t{5} << 30);
    writeList("HUGE.ISO big\r\n");
    ASSERT_EQ(load().count, 1);
    EXPECT_EQ(table[0].size, std::int64_t{5} << 30);
}

// The case differs at each step: the directories of the download path, the list's own name, and
// the file named in it.
TEST_F(LoadFileList, DirectoryFoundWithoutRegardToCase) {
    area.downloadPath = "c:\\files\\util\\";
    testbbs::writeFile(areaHost("A.ZIP"), "abc");
    testbbs::writeFile(areaHost("files.bbs"), "a.zip x\r\n");
    ASSERT_EQ(load().count, 1);
    EXPECT_EQ(table[0].size, 3);
}

// The two lists name different files, so reading the wrong one shows at once. Sizes and dates
// still come from the download directory, not from the directory the list is in.
TEST_F(LoadFileList, UsesTheRecordsFileListPath) {
    testbbs::makeDirectories(host("LISTS"));
    testbbs::writeFile(areaHost("A.ZIP"), "abcd", localNoon(2010, 1, 2));
    testbbs::writeFile(host("LISTS/UTIL.LST"), "A.ZIP from the list path\r\n");
    writeList("B.ZIP from the default list\r\n");
    area.fileListPath = "C:\\LISTS\\UTIL.LST";
    ASSERT_EQ(load().count, 1);
    EXPECT_EQ(entriesOf(table, 1)[0], file("A.ZIP", "from the list path", 4, dateWord(2010, 1, 2)));
}

TEST_F(LoadFileList, AnUnopenableListLeavesTheTableAlone) {
    // A known entry in slot 0 shows whether a failed load touched the table.
    fill(table, {file("KEEP.ZIP", "kept", 7, 8)});
    const auto unchanged = [&] { return entriesOf(table, 1)[0] == file("KEEP.ZIP", "kept", 7, 8); };

    std::vector<int> calls;
    LoadResult result = load(&calls);  // no list at all
    EXPECT_FALSE(result.opened);
    EXPECT_EQ(result.count, 0);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(unchanged());

    // Something of the right name exists this time, but it cannot be read as a list, so the
    // outcome must be the same as with none.
    testbbs::makeDirectories(areaHost("FILES.BBS"));  // a directory of that name
    result = load(&calls);
    EXPECT_FALSE(result.opened);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(unchanged());

    area.downloadPath = "Q:\\FILES\\";  // drive without a mapping
    result = load(&calls);
    EXPECT_FALSE(result.opened);
    EXPECT_TRUE(unchanged());
}

// An empty list counts as opened, unlike a missing one, and the single progress call is the read
// that finds nothing.
TEST_F(LoadFileList, EmptyListOpensWithNoEntries) {
    writeList("");
    std::vector<int> calls;
    const LoadResult result = load(&calls);
    EXPECT_TRUE(result.opened);
    EXPECT_EQ(result.count, 0);
    EXPECT_EQ(calls, std::vector<int>{1});
}

// The list has its own path and opens, though the download directory does not exist. The load
// still succeeds, and the entry keeps size and date 0 like any file that is not there.
TEST_F(LoadFileList, AreaDirectoryMissingMakesEveryFileOffline) {
    testbbs::makeDirectories(host("LISTS"));
    testbbs::writeFile(host("LISTS/CD.LST"), "A.ZIP x\r\n");
    area.downloadPath = "C:\\NOWHERE\\";
    area.fileListPath = "C:\\LISTS\\CD.LST";
    ASSERT_EQ(load().count, 1);
    EXPECT_EQ(entriesOf(table, 1)[0], file("A.ZIP", "x"));
}

}  // namespace
}  // namespace bw
