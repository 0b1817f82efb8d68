/*
 * Checks the table that holds a file list's entries in memory: getting its storage, the flag word
 * of a record, and taking an entry out. The allocation tests each build their own table, since
 * they look at the state before and after allocate(). The removal tests work on the one shared
 * table, so their fixture rewrites the slots they use before each test.
 */
#include "filelist/file_table.h"

#include <gtest/gtest.h>

#include "unit/filelist/filelist_fixtures.h"
#include "platform/std_output.h"
#include "support/refused_allocation.h"

namespace bw {
namespace {

using namespace filelist_test;

TEST(FileTableAllocate, GivesEverySlotItsFullDescriptionBuffer) {
    FileTable table;
    EXPECT_FALSE(table.allocated());
    ASSERT_TRUE(table.allocate());
    EXPECT_TRUE(table.allocated());
    ASSERT_EQ(table.capacity(), kFileTableSlots);
    // Each slot must have its room reserved up front, so that a description can later be written
    // without the buffer moving.
    for (int i = 0; i < table.capacity(); ++i)
        ASSERT_GE(table[i].description.capacity(), static_cast<std::size_t>(kMaxDescriptionLength)) << i;
    // A second call keeps what is there.
    table[5].description = "kept";
    EXPECT_TRUE(table.allocate());
    EXPECT_EQ(table[5].description, "kept");
}

struct AllocationFailureCase {
    std::size_t size;
    const char* message;
};

class FileTableAllocationFailure : public ::testing::TestWithParam<AllocationFailureCase> {};

// The refused size decides which step of allocate() fails. Either way the table must report itself
// unallocated with capacity 0, even when the records were obtained and only a description buffer
// was refused.
TEST_P(FileTableAllocationFailure, TellsItAndLeavesNoUsableTable) {
    FileTable table;
    ::testing::internal::CaptureStdout();
    // Starts as true so that the check below passes only if allocate() itself returned false.
    bool ok = true;
    {
        // The refusal lives for this block only, so the string work of reading the captured output
        // is not hit by it.
        const test::RefusedAllocation refusal(GetParam().size);
        ok = table.allocate();
    }
    platform::flushOutput();
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_FALSE(ok);
    EXPECT_EQ(output, GetParam().message);
    EXPECT_FALSE(table.allocated());
    EXPECT_EQ(table.capacity(), 0);
}

// The sizes must match the requests allocate() makes: one block for the records of all slots, then
// a buffer per description. If the table asks for another size, nothing is refused and the test
// fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileTableAllocationFailure,
    ::testing::Values(AllocationFailureCase{sizeof(FileRecord) * kFileTableSlots, "Niet genoeg geheugen voor file-records\n"},
                      AllocationFailureCase{kMaxDescriptionLength + 2, "Niet genoeg geheugen voor file-description\n"}));

TEST(FlagBit, ReportsExactlyTheBitOfThatWeight) {
    const struct {
        std::int32_t word;
        int bit;
        bool set;
    } cases[] = {{3, 0, true}, {3, 1, true}, {1, 1, false}, {2, 0, false}, {0x8000, 15, true}, {0x8000, 14, false}};
    for (const auto& c : cases) EXPECT_EQ(flagBit(c.word, c.bit), c.set) << c.word << " bit " << c.bit;
}

// The comment flag has weight 2, so toggling gives 2 to 3 and back to 2: the entry stays a comment
// while its tag changes.
TEST(ToggleTag, TouchesOnlyBitZero) {
    FileRecord record;
    record.flags = kFlagComment;
    toggleTag(record);
    EXPECT_EQ(record.flags, 3);
    EXPECT_TRUE(record.tagged());
    EXPECT_TRUE(record.comment());
    toggleTag(record);
    EXPECT_EQ(record.flags, 2);
}

// Tagging twice or untagging twice changes nothing further. With all bits set, -1 stays -1 when
// tagged and becomes -2 when untagged, so the sign and the high bits survive.
TEST(TagAndUntag, SetAndClearOnlyBitZeroWhateverItWas) {
    const struct {
        std::int32_t before;
        std::int32_t tagged;
        std::int32_t untagged;
    } cases[] = {
        {0, 1, 0},
        {1, 1, 0},
        {kFlagComment, 3, 2},
        {kFlagComment | kFlagTagged, 3, 2},
        {0x7FF0, 0x7FF1, 0x7FF0},
        {-1, -1, -2},
    };
    for (const auto& c : cases) {
        FileRecord record;
        record.flags = c.before;
        tag(record);
        EXPECT_EQ(record.flags, c.tagged) << c.before;
        record.flags = c.before;
        untag(record);
        EXPECT_EQ(record.flags, c.untagged) << c.before;
    }
}

class RemoveEntry : public ::testing::Test {
protected:
    // Three entries are written, so last is 2, the index of the final entry and not the count.
    void SetUp() override {
        last = fill(table, {file("A.ZIP", "first", 10, 100), Entry{"B.ZIP", lines({"b1", "b2"}), kFlagTagged, 20, 200},
                            comment("a comment")});
    }
    FileTable& table = sharedTable();
    int last = 0;
};

TEST_F(RemoveEntry, FirstOfThreeMovesTheOthersDown) {
    table.removeEntry(0, last);
    EXPECT_EQ(entriesOf(table, 2), (std::vector<Entry>{Entry{"B.ZIP", lines({"b1", "b2"}), kFlagTagged, 20, 200},
                                                       comment("a comment")}));
    // The slot past the new last keeps its old contents.
    EXPECT_EQ(entriesOf(table, 3)[2], comment("a comment"));
}

TEST_F(RemoveEntry, TheEntryAtItsPositionGoes) {
    table.removeEntry(1, last);  // entry 2
    EXPECT_EQ(entriesOf(table, 2), (std::vector<Entry>{file("A.ZIP", "first", 10, 100), comment("a comment")}));
}

// With the index equal to last there is nothing behind it to shift, so all three slots stay equal;
// the entry goes only when the caller lowers its last.
TEST_F(RemoveEntry, LastMovesNothing) {
    const auto before = entriesOf(table, 3);
    table.removeEntry(2, last);
    EXPECT_EQ(entriesOf(table, 3), before);
}

// Contents move between slots, buffers don't: slot 0 takes over the text of slot 1 but keeps its
// own reserved storage.
TEST_F(RemoveEntry, LeavesDescriptionBuffersInPlace) {
    const char* buffer0 = table[0].description.data();
    table.removeEntry(0, last);
    EXPECT_EQ(table[0].description.data(), buffer0);
}

}  // namespace
}  // namespace bw
