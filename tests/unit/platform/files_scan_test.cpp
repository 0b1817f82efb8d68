// The directory scan keeps its memory from one directory to the next and
// works out FAT dates a day at a time; both must give what a fresh scan and a
// plain localtime give.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform_scratch.h"

namespace bw::platform {
namespace {

using test::ScratchDir;

// The date is set after the write, because writing would change it again. A failed ASSERT returns
// from this helper only; the calling test goes on.
void touch(const ScratchDir& dir, const std::string& name, const std::string& bytes, std::time_t when) {
    dir.write(name, bytes);
    const Result<> dated = setLastWrite(dir.at(name), when);
    ASSERT_TRUE(dated) << dated.reason();
}

// Compares by position, so a reused index must give the same order as a fresh scan and not just
// the same files. The sizes are asserted first, which keeps index.files()[i] in range.
void expectSameIndex(const DirectoryIndex& index, const std::string& path, const std::vector<std::string>& queries) {
    const DirectoryIndex fresh = DirectoryIndex::scan(path);
    ASSERT_EQ(index.files().size(), fresh.files().size()) << path;
    for (std::size_t i = 0; i < fresh.files().size(); ++i) {
        const FileInfo& a = index.files()[i];
        const FileInfo& b = fresh.files()[i];
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.size, b.size) << a.name;
        EXPECT_EQ(a.lastWrite, b.lastWrite) << a.name;
        EXPECT_EQ(a.fatDate, b.fatDate) << a.name;
    }
    for (const std::string& q : queries) {
        const FileInfo* a = index.find(q);
        const FileInfo* b = fresh.find(q);
        // Both must find the name or both must miss it; after this, testing one pointer is enough
        // to dereference both.
        ASSERT_EQ(a == nullptr, b == nullptr) << q;
        if (a != nullptr) {
            EXPECT_EQ(a->name, b->name) << q;
        }
    }
}

TEST(DirectoryIndexRescan, ReusedIndexAnswersLikeAFreshScan) {
    ScratchDir big, small;
    std::vector<std::string> queries = {"readme", "README", "Readme", "nothing", "LONG_NAME_OF_A_FILE.TAR.GZ"};
    for (int i = 0; i < 200; ++i) {
        // Odd numbers give "file1.zip", even ones "FILE2.zip". Each is asked for as spelled and in
        // capitals. File i holds i bytes and is dated i days after 2000-01-01 00:00 UTC, so a
        // mixed-up entry shows in its size and date.
        const std::string name = (i % 2 ? "file" : "FILE") + std::to_string(i) + ".zip";
        touch(big, name, std::string(static_cast<std::size_t>(i), 'x'), 946684800 + i * 86400L);
        queries.push_back(name);
        queries.push_back("FILE" + std::to_string(i) + ".ZIP");
    }
    touch(big, "long_name_of_a_file.tar.gz", "x", 1000000000);
    touch(small, "readme", "1", 1100000000);
    touch(small, "README", "22", 1200000000);
    touch(small, "FILE1.zip", "333", 1300000000);

    DirectoryIndex index;
    EXPECT_EQ(index.find("readme"), nullptr);
    // The second round scans the big directory again after a small one and a missing one, so
    // leftovers from either would show.
    for (int round = 0; round < 2; ++round) {
        index.rescan(big.path());
        expectSameIndex(index, big.path(), queries);
        index.rescan(small.path());
        expectSameIndex(index, small.path(), queries);
        EXPECT_EQ(index.find("Readme")->name, "README");
        // The big directory has a file1.zip of one byte, so a size of 3 proves the answer comes
        // from the small one.
        EXPECT_EQ(index.find("file1.zip")->size, 3);
        // A scan that fails must still empty the index, not leave the files of the directory
        // before.
        index.rescan(big.path() + "/missing");
        EXPECT_TRUE(index.files().empty());
        EXPECT_EQ(index.find("readme"), nullptr);
    }
    index.rescan(small.path());
    index.clear();
    EXPECT_TRUE(index.files().empty());
    EXPECT_EQ(index.find("readme"), nullptr);
}

// Sets TZ for one test and puts the old value back.
class ZoneOverride {
public:
    explicit ZoneOverride(const char* zone) {
        // Copied into a string at once, since the setenv in set() may invalidate the pointer from
        // getenv.
        if (const char* old = std::getenv("TZ")) old_ = old;
        set(zone);
    }
    ~ZoneOverride() { set(old_ ? old_->c_str() : nullptr); }
    ZoneOverride(const ZoneOverride&) = delete;
    ZoneOverride& operator=(const ZoneOverride&) = delete;

    // Static, so a test can go through several zones while one object holds the value to put back.
    // A null zone removes TZ, and tzset makes the C library read the change.
    static void set(const char* zone) {
        if (zone != nullptr)
            ::setenv("TZ", zone, 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    // Empty when TZ was not set at all, which is not the same as set to an empty string.
    std::optional<std::string> old_;
};

TEST(DirectoryIndexDates, ScanDatesMatchLocaltimeAcrossClockChanges) {
    // Rule strings, so that no time zone database is needed.
    const char* const zones[] = {
        "UTC0",
        "EST5EDT,M3.2.0,M11.1.0",
        "CET-1CEST,M3.5.0,M10.5.0/3",
        "LHST-10:30LHDT-11,M10.1.0,M4.1.0",  // half an hour of summer time
        "NPT-5:45",
        "BRT3BRST,M10.3.0/0,M2.3.0/0",     // changes at midnight
        "ZZT-2ZZS,M3.5.0/23,M10.5.0/23",   // and an hour before it
    };
    // Every 20 minutes over two days around each change of 2021, and around
    // the ends of the FAT range.
    std::vector<std::time_t> times;
    // Each base is a midnight in UTC. The last two are 1980-01-01 and 2108-01-01: seven bits of
    // year counted from 1980 end with 2107.
    for (const std::time_t base : {1615680000L, 1636243200L, 1616889600L, 1635638400L, 1617494400L, 1633219200L,
                                   1634428800L, 1613865600L, 315532800L, 4354819200L}) {
        // 144 steps of 1200 seconds make 48 hours, beginning 12 hours before the base. The k % 7
        // moves times up to six seconds off the round minute, backwards for negative k.
        for (int k = -36; k < 108; ++k) times.push_back(base + k * 1200 + k % 7);
    }
    ScratchDir dir;
    for (std::size_t i = 0; i < times.size(); ++i) touch(dir, "F" + std::to_string(i), "", times[i]);

    // Only here to restore TZ at the end of the test; the loop sets the zones.
    ZoneOverride keep(nullptr);
    DirectoryIndex index;
    for (const char* zone : zones) {
        ZoneOverride::set(zone);
        // The same index serves every zone, so a day worked out under the zone before would give
        // wrong dates here.
        index.rescan(dir.path());
        ASSERT_EQ(index.files().size(), times.size());
        int differing = 0;
        // Counted rather than expected one by one, so a broken zone gives one message instead of
        // up to 1440.
        for (const FileInfo& f : index.files()) differing += f.fatDate != fatDateOf(f.lastWrite) ? 1 : 0;
        EXPECT_EQ(differing, 0) << zone;
    }
}

TEST(DirectoryIndexDates, AChangedZoneIsNoticedByTheNextScan) {
    ScratchDir dir;
    touch(dir, "NEWYEAR.ZIP", "x", 946683000);  // 1999-12-31 23:30 UTC
    ZoneOverride zone("UTC0");
    // A FAT date holds the year since 1980 from bit 9, the month from bit 5 and the day below:
    // 1999 is 19.
    EXPECT_EQ(DirectoryIndex::scan(dir.path()).find("newyear.zip")->fatDate, (19 << 9) | (12 << 5) | 31);
    // In TZ strings a negative offset lies east of Greenwich, so 23:30 UTC becomes 00:30 on 1
    // January 2000.
    ZoneOverride::set("CET-1");
    EXPECT_EQ(DirectoryIndex::scan(dir.path()).find("newyear.zip")->fatDate, (20 << 9) | (1 << 5) | 1);
}

}  // namespace
}  // namespace bw::platform
