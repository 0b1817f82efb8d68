#include "filelist/list_recovery.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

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
    const SaveResult written = writeRecoveryFile(drives, area, table, last, kNoDesc);
    ASSERT_TRUE(written.ok) << written.error;
    EXPECT_TRUE(recoveryFileExists(drives, area));
    EXPECT_EQ(testbbs::readFile(areaHost("FILES.REC")), formatFileList(table, last, kNoDesc));
    EXPECT_EQ(testbbs::readFile(areaHost("FILES.BBS")), "A.ZIP old\r\n");
    EXPECT_EQ(namesInArea(), (std::set<std::string>{"A.ZIP", "FILES.BBS", "FILES.REC"}));

    fill(table, {file("OTHER.ZIP", "x"), file("MORE.ZIP", "y"), file("AND.ZIP", "z")});
    const LoadResult loaded = loadRecoveryFile(drives, area, kNoDesc, table);
    ASSERT_TRUE(loaded.opened);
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
    ASSERT_TRUE(writeRecoveryFile(drives, area, table, last, kNoDesc).ok);
    EXPECT_TRUE(std::filesystem::exists(host("LISTS/FA12.REC")));
    EXPECT_EQ(namesInArea(), std::set<std::string>{});
}

TEST_F(ListRecovery, AFailedWriteSaysWhyAndLeavesNothing) {
    const int last = fill(table, {file("A.ZIP", "a")});
    area.downloadPath = "C:\\NOWHERE\\";
    const SaveResult result = writeRecoveryFile(drives, area, table, last, kNoDesc);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("FILES.REC"), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("No such file or directory"), std::string::npos) << result.error;
    EXPECT_FALSE(std::filesystem::exists(host("NOWHERE")));

    area.downloadPath = "Q:\\FILES\\";
    EXPECT_FALSE(writeRecoveryFile(drives, area, table, last, kNoDesc).ok);
}

}  // namespace
}  // namespace bw
