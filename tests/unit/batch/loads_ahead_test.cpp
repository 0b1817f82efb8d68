#include "batch/loads_ahead.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "support/refused_allocation.h"
#include "support/temp_dir.h"
#include "testbbs/test_bbs.h"

namespace bw::batch {
namespace {

const std::string kNoDesc = "<No description available>";

// Areas C:\A1\ ... on drive C:, area n listing `entries(n)` files whose
// descriptions are `descriptionLength` bytes long.
class LoadsAheadTest : public ::testing::Test {
protected:
    LoadsAheadTest() { drives_.set('C', dir_.path()); }

    AreaRecord makeArea(int number, int entries, std::size_t descriptionLength = 8) {
        AreaRecord area;
        area.number = static_cast<std::int16_t>(number);
        area.name = "Area " + std::to_string(number);
        area.downloadPath = "C:\\A" + std::to_string(number) + "\\";
        const std::string directory = dir_.file("A" + std::to_string(number));
        testbbs::makeDirectories(directory);
        std::string list;
        for (int k = 0; k < entries; ++k) {
            std::string description = "A" + std::to_string(number) + "-" + std::to_string(k);
            description.resize(std::max(description.size(), descriptionLength), '.');
            list += nameOf(number, k) + " " + description + "\r\n";
        }
        testbbs::writeFile(directory + "/FILES.BBS", list);
        return area;
    }

    static std::string nameOf(int number, int k) {
        return "F" + std::to_string(number) + "_" + std::to_string(k) + ".ZIP";
    }

    // Hands in every area as room allows and takes each load as it comes, in
    // order; returns each load's entry count and the name of its first entry.
    std::vector<std::string> scan(LoadsAhead& loads, const std::vector<AreaRecord>& areas) {
        std::vector<std::string> seen;
        std::size_t next = 0;
        for (std::size_t taken = 0; taken < areas.size(); ++taken) {
            while (next < areas.size() && loads.room() > 0) loads.add(areas[next++]);
            loads.wake();
            try {
                const LoadsAhead::Loaded loaded = loads.oldest();
                seen.push_back(std::to_string(loaded.result.count) + " " +
                               (loaded.result.count > 0 ? loaded.table[0].name : std::string("-")));
            } catch (const std::bad_alloc&) {
                seen.push_back("out of memory");
            }
            loads.release();
        }
        return seen;
    }

    test::TempDir dir_;
    platform::DriveTable drives_;
};

std::vector<std::string> expectedScan(int areaCount) {
    std::vector<std::string> expected;
    for (int n = 1; n <= areaCount; ++n)
        expected.push_back(std::to_string(n % 9) + " " + (n % 9 == 0 ? std::string("-") : "F" + std::to_string(n) + "_0.ZIP"));
    return expected;
}

TEST_F(LoadsAheadTest, LoadsComeOutInTheAreasOrderWithAnyNumberOfThreads) {
    std::vector<AreaRecord> areas;
    // More areas than slots, so that every slot is used several times over.
    for (int n = 1; n <= 40; ++n) areas.push_back(makeArea(n, n % 9));
    for (int threads : {0, 1, 3}) {
        platform::PathResolver paths(drives_);
        LoadsAhead loads(paths, kNoDesc, threads);
        loads.start();
        EXPECT_EQ(loads.threadsRunning(), threads);
        EXPECT_EQ(scan(loads, areas), expectedScan(40)) << threads << " threads";
    }
}

// A load of the caller's own (Check's) keeps what it makes in the caller's
// place for its slot: each comes out at its area's turn, and what it holds
// counts in the window as a list's texts do.
TEST_F(LoadsAheadTest, AnOwnLoadsProductsComeOutInTheAreasOrderAndCountInTheWindow) {
    std::vector<AreaRecord> areas;
    for (int n = 1; n <= 40; ++n) areas.push_back(makeArea(n, n % 9));
    for (int threads : {0, 1, 3}) {
        platform::PathResolver paths(drives_);
        std::vector<std::string> products;
        LoadsAhead loads(paths, threads, [&](const AreaRecord& area, int slot) {
            thread_local FileTable table;
            if (!table.allocated()) table.allocateGrowing();
            OwnLoad own;
            own.result = loadFileList(paths, area, kNoDesc, table, {}, DiskContent::Leave);
            products[static_cast<std::size_t>(slot)] = area.name + ": " + std::to_string(own.result.count);
            return own;
        });
        products.resize(static_cast<std::size_t>(loads.slots()));
        loads.start();
        std::vector<std::string> seen;
        std::size_t next = 0;
        for (std::size_t taken = 0; taken < areas.size(); ++taken) {
            while (next < areas.size() && loads.room() > 0) loads.add(areas[next++]);
            loads.wake();
            seen.push_back(products[static_cast<std::size_t>(loads.oldest().slot)]);
            loads.release();
        }
        std::vector<std::string> expected;
        for (int n = 1; n <= 40; ++n) expected.push_back("Area " + std::to_string(n) + ": " + std::to_string(n % 9));
        EXPECT_EQ(seen, expected) << threads << " threads";
    }
    platform::PathResolver paths(drives_);
    const std::size_t held[] = {0, 8 << 20};
    for (const std::size_t bytes : held) {
        LoadsAhead loads(paths, 3, [bytes](const AreaRecord&, int) {
            OwnLoad own;
            own.result.count = 1;
            own.heldBytes = bytes;
            return own;
        });
        loads.start();
        for (int i = 0; i < 3; ++i) {
            loads.add(areas[0]);
            loads.wake();
            loads.oldest();
            loads.release();
        }
        EXPECT_EQ(loads.capacity(), bytes == 0 ? 12 : 1) << bytes << " bytes held by each";
    }
}

TEST_F(LoadsAheadTest, TheWindowIsOneSlotUntilTheThreadsStartAndShrinksForBigAreas) {
    platform::PathResolver paths(drives_);
    LoadsAhead loads(paths, kNoDesc, 3);
    EXPECT_EQ(loads.capacity(), 1);
    // A whole table of long descriptions: about two megabytes of text.
    const AreaRecord big = makeArea(1, kFileTableSlots, 1000);
    const AreaRecord small = makeArea(2, 3);
    loads.add(big);
    EXPECT_EQ(loads.room(), 0);
    EXPECT_EQ(loads.oldest().result.count, kFileTableSlots);
    loads.release();
    loads.start();
    // Areas of that size fill the memory loads ahead may hold after a few.
    const int afterBig = loads.capacity();
    EXPECT_GE(afterBig, 1);
    EXPECT_LT(afterBig, 12);
    for (int i = 0; i < afterBig; ++i) loads.add(small);
    EXPECT_EQ(loads.room(), 0);
    loads.wake();
    for (int i = 0; i < afterBig; ++i) {
        EXPECT_EQ(loads.oldest().result.count, 3);
        loads.release();
    }
    // Small areas since: the mean comes down and the window opens to every
    // slot (four a thread), never past them.
    for (int i = 0; i < 200 && loads.capacity() < 12; ++i) {
        loads.add(small);
        loads.wake();
        loads.oldest();
        loads.release();
    }
    EXPECT_EQ(loads.capacity(), 12);
    loads.add(small);
    loads.wake();
    loads.oldest();
    loads.release();
    EXPECT_EQ(loads.capacity(), 12);
}

TEST_F(LoadsAheadTest, ThreadsStartOnlyWhereTheAreasLeftPayForThem) {
    const AreaRecord area = makeArea(1, 10);
    const struct {
        int released;
        int areasLeft;
        bool started;
    } cases[] = {
        {0, 100000, false},  // too early to tell the areas' size
        {1, 409, false},     // 10 entries x 409 areas: less than pays
        {1, 410, true},      // one area tells the mean
        {2, 409, false},
        {2, 410, true},
        {5, 1000, true},
    };
    for (const auto& c : cases) {
        platform::PathResolver paths(drives_);
        LoadsAhead loads(paths, kNoDesc, 2);
        for (int i = 0; i < c.released; ++i) {
            loads.add(area);
            loads.oldest();
            loads.release();
        }
        loads.startIfWorthIt(c.areasLeft);
        EXPECT_EQ(loads.started(), c.started) << c.released << " released, " << c.areasLeft << " left";
        EXPECT_EQ(loads.threadsRunning(), c.started ? 2 : 0);
    }
}

// Threads the system refuses (here: every thread wants a stack larger than
// the address space) are done without: the caller does every load itself.
TEST_F(LoadsAheadTest, RefusedThreadsLeaveTheLoadsToTheCaller) {
    std::vector<AreaRecord> areas;
    for (int n = 1; n <= 20; ++n) areas.push_back(makeArea(n, n % 9));
    pthread_attr_t usual;
    ASSERT_EQ(pthread_getattr_default_np(&usual), 0);
    pthread_attr_t huge;
    ASSERT_EQ(pthread_attr_init(&huge), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&huge, std::size_t{1} << 62), 0);
    ASSERT_EQ(pthread_setattr_default_np(&huge), 0);
    std::vector<std::string> seen;
    int running = -1;
    {
        platform::PathResolver paths(drives_);
        LoadsAhead loads(paths, kNoDesc, 3);
        loads.start();
        running = loads.threadsRunning();
        seen = scan(loads, areas);
    }
    ASSERT_EQ(pthread_setattr_default_np(&usual), 0);
    pthread_attr_destroy(&huge);
    pthread_attr_destroy(&usual);
    EXPECT_EQ(running, 0);
    EXPECT_EQ(seen, expectedScan(20));
}

// A load that runs out of memory is thrown at its own turn, on the caller's
// thread; the loads before and after it come out whole.
TEST_F(LoadsAheadTest, ALoadThatThrowsIsThrownAtItsTurn) {
    constexpr std::size_t kOddLength = 1234;  // a description whose buffer no other allocation shares
    const AreaRecord whole = makeArea(1, 5);
    const AreaRecord failing = makeArea(2, 1, kOddLength);
    for (int threads : {0, 3}) {
        platform::PathResolver paths(drives_);
        LoadsAhead loads(paths, kNoDesc, threads);
        loads.start();
        const test::RefusedAllocation refusal(kOddLength + 1);
        EXPECT_EQ(scan(loads, {whole, failing, whole}),
                  (std::vector<std::string>{"5 F1_0.ZIP", "out of memory", "5 F1_0.ZIP"}))
            << threads << " threads";
    }
}

}  // namespace
}  // namespace bw::batch
