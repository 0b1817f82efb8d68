/*
 * Runs checkAreas over BBS trees written to disk and compares the outcome with a full expected
 * report, as text and as JSON. The fixture maps drive C onto the test tree, so that DOS paths
 * reach host files. A test first writes a tree, then sets CheckOptions and calls check(), whose
 * report goes to reportText or reportJson or is searched directly. Without a written tree
 * checkAreas returns no report. The last test needs no tree: it tries isBookkeepingName on bare
 * names.
 */
#include "batch/check_scan.h"

#include <gtest/gtest.h>

#include "batch/check_report.h"
#include "support/faulty_bbs.h"
#include "support/recording_command_runner.h"
#include "testbbs/test_bbs.h"

namespace bw::batch {
namespace {

class CheckScanTest : public ::testing::Test {
protected:
    CheckScanTest() : env(runner) {
        env.settings.drives.set('C', bbs.driveC());
        env.settings.bbsDirectory = "C:\\LORA\\";
        env.table.allocate();
    }

    CheckReport check(const CheckOptions& options = {}) {
        std::optional<CheckReport> report = checkAreas(env, options);
        // A failed EXPECT does not leave the function, so a missing report is replaced by an empty
        // one below and the empty optional is never read. ASSERT_TRUE cannot stand here, because
        // it needs a function that returns void.
        EXPECT_TRUE(report.has_value());
        return report.value_or(CheckReport{});
    }

    testbbs::TestBbs bbs;
    bw::test::RecordingCommandRunner runner;
    // Members are built in the order of their declaration, so env must stay below the runner it is
    // constructed with. It is also destroyed before it.
    Environment env;
};

TEST_F(CheckScanTest, ReportsEveryPlantedFaultOnceAndNothingElse) {
    bw::test::writeFaultyBbs(bbs);
    CheckOptions options;
    // The badarchive line for BROKEN.ZIP depends on this switch, since archives are not opened by
    // default.
    options.archives = true;
    const CheckReport report = check(options);
    // The order is part of the expectation: the findings of an area come before its summary line,
    // duplicates follow the last area because they can span areas, and the total closes the
    // report. The areas have 6 + 2 + 2 + 2 + 1 = 13 findings, and the duplicate pair makes 14.
    // Host paths come from bbs.host, as they depend on where the tree lies.
    EXPECT_EQ(reportText(report),
              "area       area 1 [Clean]: 3 files listed, 3 on disk, 0 findings\n"
              "missing    area 2 [Faults]: GONE.ZIP is listed but not on disk\n"
              "badname    area 2 [Faults]: ..\\ESCAPE.TXT is listed but is no plain file name\n"
              "badname    area 2 [Faults]: .. is listed but is no plain file name\n"
              "badarchive area 2 [Faults]: BROKEN.ZIP cannot be read as an archive: Truncated ZIP file header\n"
              "unlisted   area 2 [Faults]: EXTRA.TXT is on disk but not listed\n"
              "empty      area 2 [Faults]: ZERO.TXT has 0 bytes\n"
              "area       area 2 [Faults]: 8 files listed, 6 on disk, 6 findings\n"
              "cut        area 3 [Cut]: the list C:\\FILES\\CUT\\FILES.BBS (" + bbs.host("C:\\FILES\\CUT\\FILES.BBS") +
                  ") is cut when loaded: the list holds "
              "2050 entries; 2048 are loaded\n"
              "unlisted   area 3 [Cut]: LATE.TXT is on disk but not listed\n"
              "area       area 3 [Cut]: 1 file listed, 3 on disk, 2 findings\n"
              "nodir      area 4 [No dir]: the directory C:\\FILES\\GONE\\ (" + bbs.host("C:\\FILES\\GONE\\") +
                  ") does not exist\n"
                  "nolist     area 4 [No dir]: the list C:\\FILES\\GONE\\FILES.BBS (" +
                  bbs.host("C:\\FILES\\GONE\\FILES.BBS") + ") does not exist\n"
              "area       area 4 [No dir]: 0 files listed, 0 on disk, 2 findings\n"
              "nolist     area 5 [No list]: the list C:\\FILES\\NOLIST\\FILES.BBS (" +
                  bbs.host("C:\\FILES\\NOLIST\\FILES.BBS") + ") does not exist\n"
              "unlisted   area 5 [No list]: ORPHAN.TXT is on disk but not listed\n"
              "area       area 5 [No list]: 0 files listed, 1 on disk, 2 findings\n"
              "unreadable area 6 [Unreadable]: the list C:\\FILES\\UNREAD\\FILES.BBS (" +
                  bbs.host("C:\\FILES\\UNREAD\\FILES.BBS") + ") cannot be read: it is a "
              "directory\n"
              "area       area 6 [Unreadable]: 0 files listed, 0 on disk, 1 finding\n"
              "area       area 7 [CD-ROM]: 1 file listed, 1 on disk, 0 findings\n"
              "area       area 8 [Sysop]: 1 file listed, 1 on disk, 0 findings\n"
              "area       area 9 [Shared]: 3 files listed, 3 on disk, 0 findings\n"
              "duplicate  2 files of 25 bytes each: area 1 [Clean] NOTES.TXT, area 2 [Faults] COPY.TXT\n"
              "total      9 of 9 areas checked: 17 listed, 18 on disk, 14 findings (1 missing, 3 unlisted, 1 "
              "empty, 2 badname, 1 cut, 1 nodir, 2 nolist, 1 unreadable, 1 badarchive, 1 duplicate)\n");
}

TEST_F(CheckScanTest, TheSameReportAsJsonOneObjectALine) {
    bw::test::writeFaultyBbs(bbs);
    CheckOptions options;
    options.groups = GroupSet::none();
    // The selection starts empty and this adds group 0 alone. Area 7 is thus shut out twice, by
    // its group and by listCdAreas, while the other eight areas stay.
    options.groups.selectRange(0, 0);  // the CD-ROM area is group 2
    options.listCdAreas = false;
    options.archives = true;
    // These fields recur in the middle of objects, so the text has neither braces nor commas at
    // its ends.
    const std::string kArea2 = "\"record\":2,\"area\":2,\"areaName\":\"Faults\"";
    // Leaving out area 7 takes one listed file and one file on disk off the totals, 17 to 16 and
    // 18 to 17, but areasInFile still counts all 9. Unlike the text, byKind also names a kind with
    // no findings, here temporary, and paths appear only in their DOS form. A backslash is escaped
    // once for JSON and again for C++, so four in the source stand for one in the path.
    EXPECT_EQ(reportJson(check(options)),
              "{\"kind\":\"area\",\"record\":1,\"area\":1,\"areaName\":\"Clean\",\"listed\":3,\"onDisk\":3,\"findings\":0}\n"
              "{\"kind\":\"missing\"," + kArea2 + ",\"name\":\"GONE.ZIP\"}\n"
              "{\"kind\":\"badname\"," + kArea2 + ",\"name\":\"..\\\\ESCAPE.TXT\"}\n"
              "{\"kind\":\"badname\"," + kArea2 + ",\"name\":\"..\"}\n"
              "{\"kind\":\"badarchive\"," + kArea2 + ",\"name\":\"BROKEN.ZIP\",\"reason\":\"Truncated ZIP file header\"}\n"
              "{\"kind\":\"unlisted\"," + kArea2 + ",\"name\":\"EXTRA.TXT\"}\n"
              "{\"kind\":\"empty\"," + kArea2 + ",\"name\":\"ZERO.TXT\"}\n"
              "{\"kind\":\"area\"," + kArea2 + ",\"listed\":8,\"onDisk\":6,\"findings\":6}\n"
              "{\"kind\":\"cut\",\"record\":3,\"area\":3,\"areaName\":\"Cut\",\"path\":\"C:\\\\FILES\\\\CUT\\\\FILES.BBS\","
              "\"reason\":\"the list holds 2050 entries; 2048 are loaded\"}\n"
              "{\"kind\":\"unlisted\",\"record\":3,\"area\":3,\"areaName\":\"Cut\",\"name\":\"LATE.TXT\"}\n"
              "{\"kind\":\"area\",\"record\":3,\"area\":3,\"areaName\":\"Cut\",\"listed\":1,\"onDisk\":3,\"findings\":2}\n"
              "{\"kind\":\"nodir\",\"record\":4,\"area\":4,\"areaName\":\"No dir\",\"path\":\"C:\\\\FILES\\\\GONE\\\\\"}\n"
              "{\"kind\":\"nolist\",\"record\":4,\"area\":4,\"areaName\":\"No dir\",\"path\":\"C:\\\\FILES\\\\GONE\\\\FILES.BBS\"}\n"
              "{\"kind\":\"area\",\"record\":4,\"area\":4,\"areaName\":\"No dir\",\"listed\":0,\"onDisk\":0,\"findings\":2}\n"
              "{\"kind\":\"nolist\",\"record\":5,\"area\":5,\"areaName\":\"No list\",\"path\":\"C:\\\\FILES\\\\NOLIST\\\\FILES.BBS\"}\n"
              "{\"kind\":\"unlisted\",\"record\":5,\"area\":5,\"areaName\":\"No list\",\"name\":\"ORPHAN.TXT\"}\n"
              "{\"kind\":\"area\",\"record\":5,\"area\":5,\"areaName\":\"No list\",\"listed\":0,\"onDisk\":1,\"findings\":2}\n"
              "{\"kind\":\"unreadable\",\"record\":6,\"area\":6,\"areaName\":\"Unreadable\",\"path\":\"C:\\\\FILES\\\\UNREAD\\\\FILES.BBS\","
              "\"reason\":\"it is a directory\"}\n"
              "{\"kind\":\"area\",\"record\":6,\"area\":6,\"areaName\":\"Unreadable\",\"listed\":0,\"onDisk\":0,\"findings\":1}\n"
              "{\"kind\":\"area\",\"record\":8,\"area\":8,\"areaName\":\"Sysop\",\"listed\":1,\"onDisk\":1,\"findings\":0}\n"
              "{\"kind\":\"area\",\"record\":9,\"area\":9,\"areaName\":\"Shared\",\"listed\":3,\"onDisk\":3,\"findings\":0}\n"
              "{\"kind\":\"duplicate\",\"size\":25,\"files\":[{\"record\":1,\"area\":1,\"areaName\":\"Clean\",\"name\":\"NOTES.TXT\"},"
              "{" + kArea2 + ",\"name\":\"COPY.TXT\"}]}\n"
              "{\"kind\":\"total\",\"areasChecked\":8,\"areasInFile\":9,\"listed\":16,\"onDisk\":17,\"findings\":14,"
              "\"byKind\":{\"missing\":1,\"unlisted\":3,\"empty\":1,\"badname\":2,\"cut\":1,\"nodir\":1,\"nolist\":2,"
              "\"unreadable\":1,\"badarchive\":1,\"temporary\":0,\"duplicate\":1}}\n");
}

TEST_F(CheckScanTest, TheFiltersChooseTheAreasButTheLevelDoesNot) {
    bw::test::writeFaultyBbs(bbs);
    env.settings.maxLevel = 0;  // area 8 has level 200 and is checked all the same
    const struct {
        const char* what;
        bool cd;
        bool other;
        std::vector<std::pair<int, int>> groups;  // empty: all
        std::vector<int> records;
    } cases[] = {
        {"everything", true, true, {}, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"NoCD", false, true, {}, {1, 2, 3, 4, 5, 6, 8, 9}},
        {"CD", true, false, {}, {7}},
        {"Group:2", true, true, {{2, 2}}, {7}},
        {"Group:0-1", true, true, {{0, 1}}, {1, 2, 3, 4, 5, 6, 8, 9}},
    };
    for (const auto& c : cases) {
        CheckOptions options;
        options.listCdAreas = c.cd;
        options.listOtherAreas = c.other;
        if (!c.groups.empty()) {
            // Without groups in the case the default selection is left as it is. Otherwise it must
            // be emptied first, because selectRange only adds.
            options.groups = GroupSet::none();
            for (auto [low, high] : c.groups) options.groups.selectRange(low, high);
        }
        std::vector<int> records;
        // The loop binds to a data member of the returned report, which keeps the whole temporary
        // alive until the loop ends. A member function returning a reference would not do so
        // before C++23.
        for (const AreaSummary& area : check(options).areas) records.push_back(area.area.record);
        EXPECT_EQ(records, c.records) << c.what;
    }
}

TEST_F(CheckScanTest, ACleanTreeHasNothingToReportAndArchivesAreOpenedOnlyWhenAsked) {
    bw::test::writeCleanBbs(bbs);
    CheckOptions options;
    options.archives = true;
    EXPECT_TRUE(check(options).findings.empty());

    bw::test::writeFaultyBbs(bbs);
    // The faulty tree holds BROKEN.ZIP, yet the default options must not report it. Other kinds of
    // finding are allowed here.
    for (const Finding& f : check().findings) EXPECT_NE(f.kind, FindingKind::BadArchive) << f.name;
}

TEST_F(CheckScanTest, WithoutSysfileThereIsNoReport) {
    // No tree has been written, so there is no SYSFILE to read. checkAreas is called directly
    // because check() counts a missing report as a failure.
    EXPECT_FALSE(checkAreas(env, CheckOptions{}).has_value());
}

// The last argument, 12, decides which FA names count: FA12.BAK is bookkeeping for this area but
// FA13.BAK is an ordinary file. UTIL.BBS counts only when it is the area's own list, and case does
// not matter in either comparison. TOOL.ZIP.bw-1 shows that .bw- in a name is not enough by
// itself.
TEST(CheckBookkeeping, TheListsBackupsAndUnfinishedFilesAreNoFilesOfTheArea) {
    const struct {
        const char* name;
        const char* listName;
        bool bookkeeping;
    } cases[] = {
        {"FILES.BBS", "", true},       {"files.bak", "", true},          {".hidden", "", true},
        {"FA12.BAK", "", true},         {"FA13.BAK", "", false},          {"UTIL.BBS", "UTIL.BBS", true},
        {"util.bbs", "UTIL.BBS", true}, {"UTIL.BBS", "", false},          {"FILES.BBS.bw-Ab12Cd", "", true},
        {"TOOL.ZIP.bw-1", "", false},   {"TOOL.ZIP", "", false},          {"FILES.TXT", "", false},
        {"FILES.REC", "", true},        {"FA12.REC", "", true},           {"FA12.RE", "", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isBookkeepingName(c.name, c.listName, 12), c.bookkeeping) << c.name;
}

}  // namespace
}  // namespace bw::batch
