/*
 * Checks the recovery file that keeps edits to a file list beside that list: where it lies, what
 * is in it, how it is read back and when it is refused. The disk cases fill the shared table,
 * write it out with a ListOnDisk that tells which list the edits belong to, and then look at the
 * directory, the raw bytes and the reloaded table. The first line of the file is a mark made by
 * keptEditsMark, and loading depends on it, so a file that merely bears the name stays unread.
 */
#include "filelist/list_recovery.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "support/kept_edits.h"
#include "unit/filelist/filelist_fixtures.h"

namespace bw {
namespace {

using namespace filelist_test;

TEST(RecoveryPath, WhereTheBackupLiesWithRecForBak) {
    const struct {
        std::string downloadPath, fileListPath;
        std::int16_t number;
        std::string recovery;
    } cases[] = {
        {"C:\\FILES\\UTIL\\", "", 12, "C:\\FILES\\UTIL\\FILES.REC"},
        {"C:\\FILES\\UTIL\\", "C:\\LISTS\\AREA12.LST", 12, "C:\\LISTS\\FA12.REC"},
        {"C:\\X\\", "AREA.LST", 7, "FA7.REC"},
        {"C:\\X\\", "C:AREA.LST", 7, "C:FA7.REC"},
    };
    for (const auto& c : cases) {
        AreaRecord area;
        area.downloadPath = c.downloadPath;
        area.fileListPath = c.fileListPath;
        area.number = c.number;
        EXPECT_EQ(recoveryPathOf(area), c.recovery) << c.fileListPath;
    }
}

class ListRecovery : public ::testing::Test, protected AreaOnDisk {
protected:
    // The set makes the comparison independent of directory order, and dot files are listed too,
    // so a temporary file left behind would show up as an extra name.
    std::set<std::string> namesInArea() const {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(areaHost(""))) names.insert(e.path().filename().string());
        return names;
    }
    FileTable& table = sharedTable();
};

// Kept, read back and removed again; the list itself is never touched, and
// nothing but the recovery file is left beside it.
TEST_F(ListRecovery, KeepsTheTableBesideTheListAndGivesItBack) {
    testbbs::writeFile(areaHost("FILES.BBS"), "A.ZIP old\r\n");
    testbbs::writeFile(areaHost("A.ZIP"), "12345");
    const std::vector<Entry> kept = {file("A.ZIP", lines({"New", "two lines"})), comment("Header")};
    const int last = fill(table, kept);
    EXPECT_FALSE(recoveryFileExists(drives, area));
    const SaveResult written =
        writeRecoveryFile(drives, area, table, last, kNoDesc, test::listWithBytes("A.ZIP old\r\n"));
    ASSERT_TRUE(written.ok) << written.error;
    EXPECT_TRUE(recoveryFileExists(drives, area));
    EXPECT_TRUE(keptEditsExist(drives, area));
    EXPECT_EQ(testbbs::readFile(areaHost("FILES.REC")),
              test::keptEditsFile("A.ZIP old\r\n", formatFileList(table, last, kNoDesc)));
    EXPECT_EQ(testbbs::readFile(areaHost("FILES.BBS")), "A.ZIP old\r\n");
    EXPECT_EQ(namesInArea(), (std::set<std::string>{"A.ZIP", "FILES.BBS", "FILES.REC"}));

    // Three unrelated entries overwrite the table first, so the two entries checked below can come
    // from nowhere but the recovery file.
    fill(table, {file("OTHER.ZIP", "x"), file("MORE.ZIP", "y"), file("AND.ZIP", "z")});
    const KeptEdits back = loadRecoveryFile(drives, area, kNoDesc, table);
    const LoadResult& loaded = back.load;
    ASSERT_TRUE(loaded.opened);
    EXPECT_EQ(back.base.contentHash, contentHash("A.ZIP old\r\n"));
    // The size is that of the list the edits were made to, not of the recovery file: nine
    // characters and CR LF make 11 bytes.
    EXPECT_EQ(back.base.identity.size, 11);
    EXPECT_FALSE(loaded.cut);
    ASSERT_EQ(loaded.count, 2);
    EXPECT_EQ(table[0].name, "A.ZIP");
    EXPECT_EQ(table[0].description, lines({"New", "two lines"}));
    EXPECT_EQ(table[0].size, 5) << "sizes come from the area's directory";
    EXPECT_TRUE(table[1].comment());

    EXPECT_TRUE(removeRecoveryFile(drives, area));
    EXPECT_FALSE(recoveryFileExists(drives, area));
    EXPECT_TRUE(removeRecoveryFile(drives, area)) << "nothing left to remove is no failure";
}

TEST_F(ListRecovery, AnAreaWithItsOwnListPathKeepsItBesideThatList) {
    testbbs::makeDirectories(host("LISTS"));
    area.fileListPath = "C:\\LISTS\\AREA12.LST";
    const int last = fill(table, {file("A.ZIP", "a")});
    // The empty braces pass a default ListOnDisk, which stands for an area that had no list when
    // the edits began.
    ASSERT_TRUE(writeRecoveryFile(drives, area, table, last, kNoDesc, {}).ok);
    EXPECT_TRUE(std::filesystem::exists(host("LISTS/FA12.REC")));
    EXPECT_EQ(namesInArea(), std::set<std::string>{});
}

TEST_F(ListRecovery, AFailedWriteSaysWhyAndLeavesNothing) {
    const int last = fill(table, {file("A.ZIP", "a")});
    area.downloadPath = "C:\\NOWHERE\\";
    const SaveResult result = writeRecoveryFile(drives, area, table, last, kNoDesc, {});
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("FILES.REC"), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("No such file or directory"), std::string::npos) << result.error;
    EXPECT_FALSE(std::filesystem::exists(host("NOWHERE")));

    // This time the drive letter has no host directory behind it, so the failure comes from path
    // mapping and not from the file system.
    area.downloadPath = "Q:\\FILES\\";
    EXPECT_FALSE(writeRecoveryFile(drives, area, table, last, kNoDesc, {}).ok);
}

// The mark says which list the edits were made to: none, one whose bytes
// could not be learnt, or one of a size and hash; anything else on the first
// line is no mark.
TEST(KeptEditsMark, ReadsBackWhatItWrites) {
    ListOnDisk none;
    ListOnDisk unknown;
    unknown.existed = true;
    // The two differ in their end: the first stops after a line end, the second at a Ctrl-Z, and
    // openEnded has to survive the trip for both.
    const ListOnDisk open = test::listWithBytes("A.ZIP  x\r\n");
    const ListOnDisk closed = test::listWithBytes("A.ZIP  x\x1A");
    for (const ListOnDisk& base : {none, unknown, open, closed}) {
        const auto back = baseOfKeptEdits(keptEditsMark(base));
        ASSERT_TRUE(back) << keptEditsMark(base);
        EXPECT_EQ(back->existed, base.existed);
        EXPECT_EQ(back->contentKnown, base.contentKnown);
        EXPECT_EQ(back->contentHash, base.contentHash);
        EXPECT_EQ(back->identity.size, base.identity.size);
        EXPECT_EQ(back->openEnded, base.openEnded);
    }
    const std::string mark = keptEditsMark(open);
    // The refused lines are an empty one, an ordinary list line, the mark one character short, the
    // mark one character long, and a mark whose size gains a digit and whose hash is just four
    // digits. A reader that matched no more than a prefix would let some of these pass.
    for (const std::string& line :
         {std::string(), std::string("A.ZIP  An upload"), mark.substr(0, mark.size() - 1), mark + "x",
          mark.substr(0, mark.find(" bytes")) + "9 bytes, hash 0123, open"}) {
        EXPECT_FALSE(baseOfKeptEdits(line)) << line;
    }
}

// An upload that bears the name is not kept edits: it is not read as them.
TEST_F(ListRecovery, AFileWithoutTheMarkIsNoKeptEdits) {
    testbbs::writeFile(areaHost("FILES.REC"), "A.ZIP         An upload\r\n");
    EXPECT_TRUE(recoveryFileExists(drives, area));
    EXPECT_FALSE(keptEditsExist(drives, area));
    EXPECT_FALSE(loadRecoveryFile(drives, area, kNoDesc, table).load.opened);
}

}  // namespace
}  // namespace bw
