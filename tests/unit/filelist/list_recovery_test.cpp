#include "filelist/list_recovery.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/state_directory.h"
#include "support/kept_edits.h"
#include "support/state_home.h"
#include "unit/filelist/filelist_fixtures.h"

namespace bw {
namespace {

using namespace filelist_test;

// The backup beside the default list or named after the area number, and
// the recovery file where the backup lies, with REC for BAK.
TEST(BackupAndRecoveryPaths, BesideTheListOrNamedAfterTheAreaNumber) {
    const struct {
        std::string downloadPath, fileListPath;
        std::int16_t number;
        std::string backup, recovery;
    } cases[] = {
        {"C:\\FILES\\UTIL\\", "", 12, "C:\\FILES\\UTIL\\FILES.BAK", "C:\\FILES\\UTIL\\FILES.REC"},
        {"C:\\FILES\\UTIL\\", "C:\\LISTS\\AREA12.LST", 12, "C:\\LISTS\\FA12.BAK", "C:\\LISTS\\FA12.REC"},
        {"C:\\X\\", "C:\\LISTS\\AREA.LST", -3, "C:\\LISTS\\FA-3.BAK", "C:\\LISTS\\FA-3.REC"},
        {"C:\\X\\", "/srv/lists/area.lst", 7, "/srv/lists/FA7.BAK", "/srv/lists/FA7.REC"},
        {"C:\\X\\", "AREA.LST", 7, "FA7.BAK", "FA7.REC"},
        {"C:\\X\\", "C:AREA.LST", 7, "C:FA7.BAK", "C:FA7.REC"},
    };
    for (const auto& c : cases) {
        AreaRecord area;
        area.downloadPath = c.downloadPath;
        area.fileListPath = c.fileListPath;
        area.number = c.number;
        EXPECT_EQ(backupPathOf(area), c.backup) << c.fileListPath;
        EXPECT_EQ(recoveryPathOf(area), c.recovery) << c.fileListPath;
    }
}

class ListRecovery : public ::testing::Test, protected AreaOnDisk {
protected:
    std::set<std::string> namesInArea() const {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(areaHost(""))) names.insert(e.path().filename().string());
        return names;
    }
    std::set<std::string> namesInState() const {
        std::set<std::string> names;
        if (!std::filesystem::exists(state.directory())) return names;
        for (const auto& e : std::filesystem::directory_iterator(state.directory()))
            names.insert(e.path().filename().string());
        return names;
    }
    std::string keptHost() const { return *keptEditsPathOf(drives, area); }
    FileTable& table = sharedTable();
    test::StateHome state;
};

// The kept edits are named after the list's host path, in the operator's
// state directory.
TEST_F(ListRecovery, TheKeptEditsLieInTheStateDirectoryNamedAfterTheList) {
    EXPECT_EQ(keptHost(), state.directory() + "/" + platform::stateFileNameFor(areaHost("FILES.BBS"), ".kept"));
    area.fileListPath = "C:\\LISTS\\AREA12.LST";
    EXPECT_EQ(keptHost(), state.directory() + "/" + platform::stateFileNameFor(host("LISTS/AREA12.LST"), ".kept"));
    area.fileListPath = "Q:\\AREA12.LST";
    EXPECT_FALSE(keptEditsPathOf(drives, area));
}

// Kept, read back and removed again; the list itself is never touched, and
// nothing is left beside it: the kept edits are the operator's.
TEST_F(ListRecovery, KeepsTheTableBesideTheListAndGivesItBack) {
    testbbs::writeFile(areaHost("FILES.BBS"), "A.ZIP old\r\n");
    testbbs::writeFile(areaHost("A.ZIP"), "12345");
    const std::vector<Entry> kept = {file("A.ZIP", lines({"New", "two lines"})), comment("Header")};
    const int last = fill(table, kept);
    EXPECT_FALSE(recoveryFileExists(drives, area));
    const auto written =
        writeRecoveryFile(drives, area, table, last, kNoDesc, test::listWithBytes("A.ZIP old\r\n"));
    ASSERT_TRUE(written) << written.reason();
    EXPECT_TRUE(recoveryFileExists(drives, area));
    EXPECT_TRUE(keptEditsExist(drives, area));
    EXPECT_EQ(testbbs::readFile(keptHost()),
              test::keptEditsFile("A.ZIP old\r\n", formatFileList(table, last, kNoDesc)));
    EXPECT_EQ(testbbs::readFile(areaHost("FILES.BBS")), "A.ZIP old\r\n");
    EXPECT_EQ(namesInArea(), (std::set<std::string>{"A.ZIP", "FILES.BBS"}));
    EXPECT_EQ(namesInState(), (std::set<std::string>{std::filesystem::path(keptHost()).filename().string()}));

    fill(table, {file("OTHER.ZIP", "x"), file("MORE.ZIP", "y"), file("AND.ZIP", "z")});
    const KeptEdits back = loadRecoveryFile(drives, area, kNoDesc, table);
    const LoadResult& loaded = back.load;
    ASSERT_TRUE(loaded.opened);
    EXPECT_EQ(back.base.contentHash, contentHash("A.ZIP old\r\n"));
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

TEST_F(ListRecovery, AnAreaWithItsOwnListPathKeepsItUnderThatListsName) {
    testbbs::makeDirectories(host("LISTS"));
    area.fileListPath = "C:\\LISTS\\AREA12.LST";
    const int last = fill(table, {file("A.ZIP", "a")});
    ASSERT_TRUE(writeRecoveryFile(drives, area, table, last, kNoDesc, {}));
    EXPECT_TRUE(std::filesystem::exists(keptHost()));
    EXPECT_NE(keptHost().find("AREA12.LST"), std::string::npos) << keptHost();
    EXPECT_FALSE(std::filesystem::exists(host("LISTS/FA12.REC")));
    EXPECT_EQ(namesInArea(), std::set<std::string>{});
}

// A state directory that cannot be made, or a list on a drive without a
// mapping: the write says why, and nothing is left anywhere.
TEST_F(ListRecovery, AFailedWriteSaysWhyAndLeavesNothing) {
    const int last = fill(table, {file("A.ZIP", "a")});
    testbbs::writeFile(state.home() + "/brindlewicket", "a file where the directory belongs");
    const auto result = writeRecoveryFile(drives, area, table, last, kNoDesc, {});
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.reason().find("state directory"), std::string::npos) << result.reason();
    EXPECT_NE(result.reason().find("not a directory"), std::string::npos) << result.reason();
    EXPECT_EQ(namesInArea(), std::set<std::string>{});

    std::filesystem::remove(state.home() + "/brindlewicket");
    area.downloadPath = "Q:\\FILES\\";
    const auto unmapped = writeRecoveryFile(drives, area, table, last, kNoDesc, {});
    EXPECT_FALSE(unmapped.ok());
    EXPECT_NE(unmapped.reason().find("Drive line"), std::string::npos) << unmapped.reason();
    EXPECT_EQ(namesInState(), std::set<std::string>{});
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

// A file in the state directory without the mark is not kept edits: it is
// not read as them.
TEST_F(ListRecovery, AFileWithoutTheMarkIsNoKeptEdits) {
    std::filesystem::create_directories(state.directory());
    testbbs::writeFile(keptHost(), "A.ZIP         An upload\r\n");
    EXPECT_TRUE(recoveryFileExists(drives, area));
    EXPECT_FALSE(keptEditsExist(drives, area));
    EXPECT_FALSE(loadRecoveryFile(drives, area, kNoDesc, table).load.opened);
}

// Beside the list, where uploads land, nothing is kept edits: neither a
// file of the old name with the mark, nor a link to kept edits elsewhere.
// Such files are never read, removed or in the way of keeping edits.
TEST_F(ListRecovery, NothingBesideTheListIsTakenForKeptEdits) {
    testbbs::writeFile(areaHost("FILES.BBS"), "A.ZIP old\r\n");
    const std::string planted = test::keptEditsFile("A.ZIP old\r\n", "EVIL.ZIP      planted\r\n");
    testbbs::writeFile(areaHost("FILES.REC"), planted);
    testbbs::writeFile(host("elsewhere.txt"), planted);
    std::filesystem::create_symlink(host("elsewhere.txt"), areaHost("FA12.REC"));
    EXPECT_FALSE(recoveryFileExists(drives, area));
    EXPECT_FALSE(keptEditsExist(drives, area));
    EXPECT_FALSE(loadRecoveryFile(drives, area, kNoDesc, table).load.opened);
    EXPECT_TRUE(removeRecoveryFile(drives, area));
    const int last = fill(table, {file("A.ZIP", "mine")});
    EXPECT_TRUE(writeRecoveryFile(drives, area, table, last, kNoDesc, test::listWithBytes("A.ZIP old\r\n")));
    EXPECT_EQ(testbbs::readFile(areaHost("FILES.REC")), planted);
    EXPECT_EQ(testbbs::readFile(host("elsewhere.txt")), planted);
    EXPECT_TRUE(keptEditsExist(drives, area));
}

}  // namespace
}  // namespace bw
