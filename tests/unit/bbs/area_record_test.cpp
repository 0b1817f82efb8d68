/*
 * Tests how one area record is decoded from its fixed byte layout, how the path of an area's file
 * list is chosen, and how records are found in a SYSFILE.DAT on disk. The decoding tests work on
 * byte strings in memory. The AreaFileTest cases write a real file under a temporary directory
 * mapped as drive C:, then read it back through the free functions and through AreaFile. A missing
 * or unmapped file, or a position without a whole record, is expected to give a zero count or an
 * empty record, not an error.
 */
#include "bbs/area_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "testbbs/test_bbs.h"

namespace bw {
namespace {

testbbs::AreaSpec areaSpec(std::string name, std::int16_t number, std::string downloadPath) {
    testbbs::AreaSpec definition;
    definition.name = std::move(name);
    definition.number = number;
    definition.downloadPath = std::move(downloadPath);
    return definition;
}

// A record built byte by byte here, independent of the test BBS writer, so
// that both cannot share one wrong idea of the layout.
std::string rawRecord() {
    std::string bytes(kAreaRecordSize, '\x5A');  // 'Z' everywhere a reader should not look
    // Each text gets a single NUL, so the bytes behind it stay 'Z'. A reader that takes the whole
    // field instead of stopping at the NUL returns those too and fails.
    auto text = [&](int offset, const std::string& value) {
        bytes.replace(static_cast<std::size_t>(offset), value.size(), value);
        bytes[static_cast<std::size_t>(offset) + value.size()] = '\0';
    };
    text(0, "Utilities");
    bytes[70] = '\x34';  // 0x1234 little-endian
    bytes[71] = '\x12';
    text(112, "C:\\FILES\\UTIL\\");
    text(152, "C:\\LISTS\\UTIL.LST");
    bytes[203] = '\xFE';  // 0xFFFE: unsigned
    bytes[204] = '\xFF';
    bytes[205] = '\xC8';  // 200
    bytes[533] = '\x01';
    return bytes;
}

// parseAreaRecord gets a pointer without a length and cannot see where the string ends, so bytes
// must hold a whole record of kAreaRecordSize.
AreaRecord parse(const std::string& bytes) {
    return parseAreaRecord(reinterpret_cast<const unsigned char*>(bytes.data()));
}

// Every field of a parsed record, the flags by what they mean.
void expectFields(const AreaRecord& area, const AreaRecord& expected) {
    EXPECT_EQ(area.name, expected.name);
    EXPECT_EQ(area.number, expected.number);
    EXPECT_EQ(area.downloadPath, expected.downloadPath);
    EXPECT_EQ(area.fileListPath, expected.fileListPath);
    EXPECT_EQ(area.group, expected.group);
    EXPECT_EQ(area.level, expected.level);
    EXPECT_EQ(area.cdRom(), expected.cdRom());
}

TEST(AreaRecordParse, ReadsEveryFieldAtItsOffset) {
    expectFields(parse(rawRecord()), {"Utilities", 0x1234, "C:\\FILES\\UTIL\\", "C:\\LISTS\\UTIL.LST", 0xFFFE, 200, 1});
}

TEST(AreaRecordParse, NumberIsSigned) {
    std::string bytes = rawRecord();
    bytes[70] = '\xFF';
    bytes[71] = '\xFF';
    // 0xFFFF at offset 70 is -1 as a signed 16-bit number; the group at 203 is unsigned, so its
    // 0xFFFE is 65534.
    EXPECT_EQ(parse(bytes).number, -1);
}

TEST(AreaRecordParse, TextsWithoutTerminatorAreCutAtTheirRoom) {
    std::string bytes = rawRecord();
    // The three texts fill bytes 0-69, 112-151 and 152-202 with no NUL. Reading past the name
    // would add the '4' (0x34) of the number at 70, and reading past the download path the first
    // 'L' of the list path at 152.
    bytes.replace(0, 70, std::string(70, 'N'));
    bytes.replace(112, 40, std::string(40, 'D'));
    bytes.replace(152, 51, std::string(51, 'L'));
    const AreaRecord area = parse(bytes);
    EXPECT_EQ(area.name, std::string(70, 'N'));
    EXPECT_EQ(area.downloadPath, std::string(40, 'D'));
    EXPECT_EQ(area.fileListPath, std::string(51, 'L'));
}

TEST(AreaRecordParse, CdRomIsBitZeroOnly) {
    // 0xFE has every bit set but bit 0, so a test for a non-zero byte would take it for a CD-ROM.
    const struct {
        unsigned char flags;
        bool cdRom;
    } cases[] = {{0x00, false}, {0x01, true}, {0xFF, true}, {0xFE, false}};
    for (const auto& c : cases) {
        std::string bytes = rawRecord();
        bytes[533] = static_cast<char>(c.flags);
        EXPECT_EQ(parse(bytes).cdRom(), c.cdRom) << "flags " << int(c.flags);
    }
}

TEST(AreaRecordParse, AgreesWithTheTestBbsWriter) {
    testbbs::AreaSpec definition{"Games", -7, "C:\\GAMES\\", "", 12, 5, 0};
    const std::string bytes = testbbs::encodeAreaRecord(definition);
    expectFields(parse(bytes), {"Games", -7, "C:\\GAMES\\", "", 12, 5, 0});
}

TEST(AreaListPath, DefaultListOrTheRecordsOwn) {
    AreaRecord area;
    area.downloadPath = "C:\\FILES\\UTIL\\";
    EXPECT_EQ(listPathOf(area), "C:\\FILES\\UTIL\\FILES.BBS");
    // A list path in the record wins over the default. While it is empty, FILES.BBS is appended to
    // the download path, which already ends in a backslash.
    area.fileListPath = "D:\\LISTS\\UTIL.LST";
    EXPECT_EQ(listPathOf(area), "D:\\LISTS\\UTIL.LST");
}

class AreaFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        drives.set('C', dir.path());
        testbbs::makeDirectories(dir.path() + "/LORA");
    }
    BbsLocation where() const { return BbsLocation{drives, "C:\\LORA\\"}; }
    std::string sysfile() const { return dir.path() + "/LORA/SYSFILE.DAT"; }

    // Replaces the whole file: the encoded records in order, then tail as raw bytes, to stand for
    // a last record that is incomplete.
    void writeAreas(const std::vector<testbbs::AreaSpec>& areas, const std::string& tail = "") {
        std::string bytes;
        for (const auto& a : areas) bytes += testbbs::encodeAreaRecord(a);
        testbbs::writeFile(sysfile(), bytes + tail);
    }

    test::TempDir dir;
    platform::DriveTable drives;
};

TEST_F(AreaFileTest, PathIsTheBbsDirectoryAndSysfile) {
    EXPECT_EQ(areaFilePath(where()), "C:\\LORA\\SYSFILE.DAT");
    platform::DriveTable none;
    EXPECT_EQ(areaFilePath(BbsLocation{none, ""}), "SYSFILE.DAT");
}

TEST_F(AreaFileTest, CountDropsATrailingIncompleteRecord) {
    // 639 stray bytes after one record still give a count of 1, so a record is at least 640 bytes
    // long and the count rounds down. An empty file exists, opens and has a count of 0.
    const struct {
        int records;
        std::string tail;
        int count;
    } cases[] = {{0, "", 0}, {1, "", 1}, {2, "", 2}, {2, "x", 2}, {1, std::string(639, 'x'), 1}};
    for (const auto& c : cases) {
        writeAreas(std::vector<testbbs::AreaSpec>(static_cast<std::size_t>(c.records),
                                                  areaSpec("A", 1, "C:\\A\\")),
                   c.tail);
        EXPECT_TRUE(areaFileExists(where()));
        EXPECT_EQ(countAreaRecords(where()), c.count) << c.records << " records + " << c.tail.size();
        AreaFile file(where());
        EXPECT_TRUE(file.isOpen());
        EXPECT_EQ(file.count(), c.count);
    }
}

TEST_F(AreaFileTest, MissingFileOrUnmappedDrive) {
    EXPECT_FALSE(areaFileExists(where()));
    EXPECT_EQ(countAreaRecords(where()), 0);
    EXPECT_EQ(readAreaRecord(where(), 1).name, "");
    AreaFile file(where());
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(file.count(), 0);

    writeAreas({areaSpec("A", 1, "C:\\A\\")});
    platform::DriveTable none;
    const BbsLocation unmapped{none, "C:\\LORA\\"};
    EXPECT_FALSE(areaFileExists(unmapped));
    EXPECT_EQ(countAreaRecords(unmapped), 0);
    EXPECT_EQ(readAreaRecord(unmapped, 1).downloadPath, "");
}

TEST_F(AreaFileTest, DirectoryNamedSysfileIsNoAreaFile) {
    // The name is found but belongs to a directory, so a check for mere existence would not be
    // enough.
    testbbs::makeDirectories(sysfile());
    EXPECT_FALSE(areaFileExists(where()));
    EXPECT_FALSE(AreaFile(where()).isOpen());
}

TEST_F(AreaFileTest, FoundWithoutRegardToCase) {
    testbbs::writeFile(dir.path() + "/LORA/sysfile.dat", testbbs::encodeAreaRecord(areaSpec("Low", 3, "C:\\L\\")));
    EXPECT_TRUE(areaFileExists(where()));
    EXPECT_EQ(readAreaRecord(where(), 1).name, "Low");
}

TEST_F(AreaFileTest, RecordsAreAddressedByPositionNotByNumber) {
    writeAreas({areaSpec("Five", 5, "C:\\FIVE\\"), areaSpec("Two", 2, "C:\\TWO\\"), areaSpec("Nine", 9, "C:\\NINE\\")});
    const struct {
        int position;
        const char* name;
        int number;
    } cases[] = {{1, "Five", 5}, {2, "Two", 2}, {3, "Nine", 9}};
    // Positions start at 1. Area number 2 happens to be at position 2, but 5 and 9 are at
    // positions 1 and 3, so a lookup by number fails on them.
    AreaFile file(where());
    for (const auto& c : cases) {
        EXPECT_EQ(readAreaRecord(where(), c.position).name, c.name);
        const AreaRecord area = file.read(c.position);
        EXPECT_EQ(area.name, c.name);
        EXPECT_EQ(area.number, c.number);
    }
    // Out of order, and again: the open file seeks each time.
    EXPECT_EQ(file.read(3).name, "Nine");
    EXPECT_EQ(file.read(1).name, "Five");
}

TEST_F(AreaFileTest, ARecordThatIsNotThereIsEmpty) {
    writeAreas({{"One", 1, "C:\\ONE\\", "C:\\L\\ONE.LST", 4, 9, 1}}, "partial record");
    AreaFile file(where());
    // 0 and -1 lie before the first record, 2 starts in the 14 stray bytes, and 3 and 1000000 lie
    // past the end.
    for (int position : {0, -1, 2, 3, 1000000}) {
        for (const AreaRecord& area : {readAreaRecord(where(), position), file.read(position)}) {
            EXPECT_EQ(area.name, "") << position;
            EXPECT_EQ(area.number, 0);
            EXPECT_EQ(area.downloadPath, "");
            EXPECT_EQ(area.fileListPath, "");
            EXPECT_EQ(area.group, 0);
            EXPECT_EQ(area.level, 0);
            EXPECT_EQ(area.flags, 0);
        }
    }
    EXPECT_EQ(file.read(1).name, "One");
}

TEST_F(AreaFileTest, FileThatShrankWhileOpenGivesEmptyRecords) {
    writeAreas({areaSpec("One", 1, "C:\\ONE\\"), areaSpec("Two", 2, "C:\\TWO\\")});
    AreaFile file(where());
    ASSERT_EQ(file.count(), 2);
    // Cut the file in the middle of the second record.
    testbbs::writeFile(sysfile(), testbbs::encodeAreaRecord(areaSpec("One", 1, "C:\\ONE\\")) + "Tw");
    // The count of 2 was taken before the cut, so position 2 passes a range check and only the
    // short read shows that the record is gone.
    EXPECT_EQ(file.read(2).name, "");
    EXPECT_EQ(file.read(1).name, "One");
}

TEST_F(AreaFileTest, ReadInBlocksGivesTheRecordsOfOneByOne) {
    // Enough records for blocks to end and start again, read in order, out
    // of order and past the end, as each kind of reading.
    std::vector<testbbs::AreaSpec> areas;
    for (int n = 1; n <= 150; ++n)
        areas.push_back(areaSpec("Area " + std::to_string(n), static_cast<std::int16_t>(n), "C:\\A\\"));
    writeAreas(areas, "cut");
    AreaFile single(where());
    AreaFile blocks(where(), AreaReading::InBlocks);
    ASSERT_EQ(blocks.count(), 150);
    std::vector<int> positions;
    for (int p = 1; p <= 150; ++p) positions.push_back(p);
    // 64/65 and 128/129 are neighbours on either side of a multiple of 64, asked for out of order;
    // 0 and 151 are not there at all.
    for (int p : {64, 65, 1, 150, 129, 128, 0, 151}) positions.push_back(p);
    for (int p : positions) {
        const AreaRecord one = single.read(p);
        const AreaRecord block = blocks.read(p);
        EXPECT_EQ(block.name, one.name) << p;
        EXPECT_EQ(block.number, one.number) << p;
        // True for 0 and 151 too: asking for a record that does not exist is not a failed read.
        EXPECT_TRUE(blocks.lastRead()) << p;
    }
}

TEST_F(AreaFileTest, ReadInBlocksAFileCutAfterItsCountGivesTheWholeRecordsLeft) {
    std::vector<testbbs::AreaSpec> areas;
    for (int n = 1; n <= 5; ++n)
        areas.push_back(areaSpec("Area " + std::to_string(n), static_cast<std::int16_t>(n), "C:\\A\\"));
    writeAreas(areas);
    AreaFile file(where(), AreaReading::InBlocks);
    ASSERT_EQ(file.count(), 5);
    // Cut inside the fourth record before the first read.
    areas.resize(3);
    writeAreas(areas, "Ar");
    // The count of 5 still stands, but the file now holds three whole records and two bytes.
    // Positions 4 and 5 must come out empty, not as leftovers, and the short file is not reported
    // as a failed read.
    for (int p = 1; p <= 5; ++p) {
        EXPECT_EQ(file.read(p).name, p <= 3 ? "Area " + std::to_string(p) : std::string()) << p;
        EXPECT_TRUE(file.lastRead()) << p;
    }
}

}  // namespace
}  // namespace bw
