/*
 * Pins down the order sortFileTable gives: named entries move among the positions that named
 * entries held, while comments and blank lines stay where they are. Plain F, D and S sort
 * ascending by name, date and size and reverse entries with equal keys; the Ctrl forms sort
 * descending and keep them. Small lists with written-out results come first, then generated lists
 * compared with two independent models, a library sort over a vector and an insertion sort over a
 * second table. The helpers fill a table, sort it and read it back as plain entries, so cases
 * compare whole values.
 */
#include "filelist/list_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <random>
#include <vector>

#include "platform/keys.h"
#include "unit/filelist/filelist_fixtures.h"

namespace bw {
namespace {

using namespace filelist_test;

namespace key = platform::key;
const int kAllKeys[] = {'F', 'D', 'S', key::CtrlF, key::CtrlD, key::CtrlS};

// fill returns the index of the last used slot, which is what the sort expects; one more than that
// is the count to read back, so an empty list reads back nothing.
std::vector<Entry> sorted(const std::vector<Entry>& entries, int key) {
    FileTable& table = sharedTable();
    const int last = fill(table, entries);
    sortFileTable(table, key, last);
    return entriesOf(table, last + 1);
}

// Comments show as # and their text so that they can't be mistaken for files; a blank entry has no
// name and shows as an empty string.
std::vector<std::string> names(const std::vector<Entry>& entries) {
    std::vector<std::string> out;
    for (const Entry& e : entries) out.push_back((e.flags & kFlagComment) ? "#" + e.description : e.name);
    return out;
}

// Letters are folded to upper case, which is why _ (0x5F) comes after a (taken as 0x41). Bytes
// compare as signed, so 0xE9 counts as -23 and sorts before A, and 0xFF (-1) after 0x80 (-128).
// Length decides once the shorter name is used up: A with 0x80 behind it is greater than A alone,
// though 0x80 is negative.
TEST(CompareNames, FoldsLettersAndCountsBytesSigned) {
    const struct {
        std::string a, b;
        int sign;
    } cases[] = {
        {"A", "B", -1},        {"a", "A", 0},           {"a.zip", "B.ZIP", -1}, {"AB", "A", 1},
        {"A", "A\x80", 1},     {"\xE9.ZIP", "A.ZIP", -1}, {"\xFF", "\x80", 1},  {"", "", 0},
        {"", "!", -1},         {"Z", "a", 1},           {"_", "a", 1},          {"{", "Z", 1},
        {"a_", "A^", 1},       {"FOO.ZIP", "foo.zip", 0},
    };
    for (const auto& c : cases) {
        const int got = compareNames(c.a, c.b);
        EXPECT_EQ((got > 0) - (got < 0), c.sign) << '"' << c.a << "\" vs \"" << c.b << '"';
        const int back = compareNames(c.b, c.a);
        EXPECT_EQ((back > 0) - (back < 0), -c.sign) << '"' << c.b << "\" vs \"" << c.a << '"';
    }
}

TEST(SortFileTable, FilesMoveAcrossCommentsWhichKeepTheirPositions) {
    EXPECT_EQ(names(sorted({file("B.ZIP", "b"), comment("c"), file("A.ZIP", "a")}, 'F')),
              (std::vector<std::string>{"A.ZIP", "#c", "B.ZIP"}));
    EXPECT_EQ(names(sorted({file("B.ZIP", "b"), blank(), comment("c"), file("C.ZIP", "x"), file("A.ZIP", "a")}, 'F')),
              (std::vector<std::string>{"A.ZIP", "", "#c", "B.ZIP", "C.ZIP"}));
}

TEST(SortFileTable, NamesIgnoreCaseAndHighBytesComeFirst) {
    EXPECT_EQ(names(sorted({file("B.ZIP", ""), file("a.zip", "")}, 'F')), (std::vector<std::string>{"a.zip", "B.ZIP"}));
    EXPECT_EQ(names(sorted({file("a.zip", ""), file("B.ZIP", "")}, 'F')), (std::vector<std::string>{"a.zip", "B.ZIP"}));
    EXPECT_EQ(names(sorted({file("A.ZIP", ""), file("\x82T\x82.ZIP", "")}, 'F')),
              (std::vector<std::string>{"\x82T\x82.ZIP", "A.ZIP"}));
    EXPECT_EQ(names(sorted({file("A.ZIP", ""), file("\x82T\x82.ZIP", "")}, key::CtrlF)),
              (std::vector<std::string>{"A.ZIP", "\x82T\x82.ZIP"}));
}

TEST(SortFileTable, EqualKeysAscendingReverseDescendingKeep) {
    const std::vector<Entry> sameDay = {file("X", "x", 1, 100), file("Y", "y", 2, 100), file("Z", "z", 3, 100)};
    EXPECT_EQ(names(sorted(sameDay, 'D')), (std::vector<std::string>{"Z", "Y", "X"}));
    EXPECT_EQ(names(sorted(sameDay, key::CtrlD)), (std::vector<std::string>{"X", "Y", "Z"}));
    const std::vector<Entry> sameSize = {file("X", "x", 5, 1), file("Y", "y", 5, 2), file("Z", "z", 5, 3)};
    EXPECT_EQ(names(sorted(sameSize, 'S')), (std::vector<std::string>{"Z", "Y", "X"}));
    EXPECT_EQ(names(sorted(sameSize, key::CtrlS)), (std::vector<std::string>{"X", "Y", "Z"}));
}

TEST(SortFileTable, EqualNamesAreReversedByEveryAscendingSort) {
    // A and a are equal after folding, so their order rests on their earlier positions alone. One
    // ascending sort swaps them and the next swaps them back, which means sorting is not
    // idempotent for lists with equal names.
    std::vector<Entry> list = {file("A", "first"), file("a", "second"), file("B", "b")};
    list = sorted(list, 'F');
    EXPECT_EQ(list, (std::vector<Entry>{file("a", "second"), file("A", "first"), file("B", "b")}));
    list = sorted(list, 'F');
    EXPECT_EQ(list, (std::vector<Entry>{file("A", "first"), file("a", "second"), file("B", "b")}));
}

TEST(SortFileTable, SortingTwiceWithDistinctNamesIsSortingOnce) {
    const std::vector<Entry> once = sorted({file("C", "c"), file("A", "a"), comment("x"), file("B", "b")}, 'F');
    EXPECT_EQ(sorted(once, 'F'), once);
}

TEST(SortFileTable, OfflineFilesFirstAscendingLastDescending) {
    const std::vector<Entry> list = {file("ON1", "", 300, 9000), file("OFF", ""), file("ON2", "", 100, 8000)};
    EXPECT_EQ(names(sorted(list, 'D')), (std::vector<std::string>{"OFF", "ON2", "ON1"}));
    EXPECT_EQ(names(sorted(list, 'S')), (std::vector<std::string>{"OFF", "ON2", "ON1"}));
    EXPECT_EQ(names(sorted(list, key::CtrlD)), (std::vector<std::string>{"ON1", "ON2", "OFF"}));
    EXPECT_EQ(names(sorted(list, key::CtrlS)), (std::vector<std::string>{"ON1", "ON2", "OFF"}));
}

TEST(SortFileTable, SizesCompareAsSigned32Bit) {
    // Read as unsigned, -5 would be 0xFFFFFFFB and come last; as a signed value it comes first.
    const std::vector<Entry> list = {file("BIG", "", 0x7FFFFFFF), file("NEG", "", -5), file("ONE", "", 1)};
    EXPECT_EQ(names(sorted(list, 'S')), (std::vector<std::string>{"NEG", "ONE", "BIG"}));
}

TEST(SortFileTable, DescriptionsFlagsSizesAndDatesTravelWithTheName) {
    const std::vector<Entry> list = {Entry{"C.ZIP", lines({"c1", "c2"}), kFlagTagged, 30, 3}, comment("header"),
                                     Entry{"A.ZIP", "a", 0, 10, 1}, blank(), Entry{"B.ZIP", "b", kFlagTagged, 20, 2}};
    EXPECT_EQ(sorted(list, 'F'),
              (std::vector<Entry>{Entry{"A.ZIP", "a", 0, 10, 1}, comment("header"), Entry{"B.ZIP", "b", kFlagTagged, 20, 2},
                                  blank(), Entry{"C.ZIP", lines({"c1", "c2"}), kFlagTagged, 30, 3}}));
}

TEST(SortFileTable, ListsThatNothingMoves) {
    const std::vector<std::vector<Entry>> lists = {
        {},
        {comment("a"), comment("b")},
        {blank(), blank(), comment("c")},
        {file("ONLY.ZIP", "only", 5, 5)},
        {file("DUMMY.TXT", kNoDesc)},
    };
    for (const auto& list : lists)
        for (int key : kAllKeys) EXPECT_EQ(sorted(list, key), list) << "key " << key << " size " << list.size();
}

TEST(SortFileTable, OtherKeysSortNothing) {
    const std::vector<Entry> list = {file("B", "b", 2, 2), file("A", "a", 1, 1)};
    // The value F + 256 would pass for F if the key were cut to one byte, and the lower-case
    // letters show that keys are not folded.
    for (int key : std::vector<int>{0, 'f', 'd', 's', 'X', 27, 5, 20, 'F' + 256, -'F'})
        EXPECT_EQ(sorted(list, key), list) << "key " << key;
}

// The sort fields live in the table's own slots beside the entries. Values left in them would be
// carried into whatever uses the slots next, so they have to be clear after a sort with each of
// the six keys.
TEST(SortFileTable, LeavesNoSortFieldsBehind) {
    FileTable& table = sharedTable();
    const int last = fill(table, {file("C", "c", 3, 3), comment("x"), file("A", "a", 1, 1), file("B", "b", 2, 2)});
    for (int key : kAllKeys) {
        sortFileTable(table, key, last);
        for (int i = 0; i <= last; ++i) {
            EXPECT_EQ(table[i].sortName, "") << i;
            EXPECT_EQ(table[i].sortSize, 0);
            EXPECT_EQ(table[i].sortDate, 0);
            EXPECT_EQ(table[i].sortOrigin, 0);
            EXPECT_EQ(table[i].moveFrom, 0);
        }
    }
}

TEST(SortFileTable, DoesNotTouchSlotsPastLast) {
    FileTable& table = sharedTable();
    fill(table, {file("B", "b"), file("A", "a"), file("0", "past")});
    // Last is 1, so slot 2 lies outside the sort; its name 0 would otherwise come first.
    sortFileTable(table, 'F', 1);
    EXPECT_EQ(entriesOf(table, 3), (std::vector<Entry>{file("A", "a"), file("B", "b"), file("0", "past")}));
}

// A reference built from a library sort: named entries in key order (equal
// keys reversed for ascending, kept for descending), laid over the named
// positions; everything of an entry travels with it.
std::vector<Entry> referenceSort(const std::vector<Entry>& list, int key) {
    std::vector<Entry> named;
    std::vector<std::size_t> slots;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].name.empty()) continue;
        named.push_back(list[i]);
        slots.push_back(i);
    }
    const bool ascending = key == 'F' || key == 'D' || key == 'S';
    auto compare = [key](const Entry& a, const Entry& b) {
        if (key == 'F' || key == key::CtrlF) return compareNames(a.name, b.name);
        if (key == 'D' || key == key::CtrlD) return a.date < b.date ? -1 : a.date > b.date;
        return a.size < b.size ? -1 : a.size > b.size;
    };
    if (ascending) {
        // A stable sort keeps equal keys in the order it finds them, so reversing beforehand makes
        // them come out reversed: X, Y, Z with one date become Z, Y, X, and the sort leaves that
        // alone.
        std::reverse(named.begin(), named.end());
        std::stable_sort(named.begin(), named.end(), [&](const Entry& a, const Entry& b) { return compare(a, b) < 0; });
    } else {
        std::stable_sort(named.begin(), named.end(), [&](const Entry& a, const Entry& b) { return compare(a, b) > 0; });
    }
    std::vector<Entry> out = list;
    for (std::size_t i = 0; i < slots.size(); ++i) out[slots[i]] = named[i];
    return out;
}

TEST(SortFileTable, AgreesWithAReferenceSortOnGeneratedLists) {
    std::mt19937 rng(20240501);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    for (int round = 0; round < 300; ++round) {
        std::vector<Entry> list;
        // The last three rounds may fill the table up to its capacity; the other 297 stay at 40
        // entries or fewer, where a failing list is still short enough to read.
        const int count = pick(0, round < 297 ? 40 : kFileTableSlots);
        for (int i = 0; i < count; ++i) {
            const int kind = pick(0, 9);
            if (kind == 0) {
                list.push_back(Entry{"", "comment " + std::to_string(i), kFlagComment | pick(0, 1)});
            } else if (kind == 1) {
                list.push_back(blank());
            } else {
                // Few distinct keys, so equal keys are common.
                std::string name(1, static_cast<char>("AbCdE\x82\xE9z"[pick(0, 7)]));
                if (pick(0, 1)) name += static_cast<char>("aBc"[pick(0, 2)]);
                list.push_back(Entry{name, "d" + std::to_string(i), pick(0, 1), pick(0, 3) * 1000 - (pick(0, 9) == 0),
                                     pick(0, 4)});
            }
        }
        for (int key : kAllKeys) ASSERT_EQ(sorted(list, key), referenceSort(list, key)) << "round " << round << " key " << key;
    }
}

// The sort as first written: each named entry inserted into the column one at
// a time, the column's items shifted up to make room (quadratic). The
// library's sort must give exactly its order.
void insertionSort(FileTable& table, int sortKey, int last) {
    const bool ascending = sortKey == 'F' || sortKey == 'D' || sortKey == 'S';
    const bool byName = sortKey == 'F' || sortKey == key::CtrlF, byDate = sortKey == 'D' || sortKey == key::CtrlD;
    // An unknown key must leave before the first pass, as the code below would take it for a
    // descending sort by size.
    if (!ascending && sortKey != key::CtrlF && sortKey != key::CtrlD && sortKey != key::CtrlS) return;
    // Entry values are compared with the column's sort fields, never with the entry that shares
    // the slot: table[mid] is used here for its column item alone.
    auto compare = [&](const FileRecord& entry, const FileRecord& column) {
        if (byName) return compareNames(entry.name, column.sortName);
        if (byDate) return entry.date < column.sortDate ? -1 : (entry.date > column.sortDate ? 1 : 0);
        return entry.size < column.sortSize ? -1 : (entry.size > column.sortSize ? 1 : 0);
    };
    // The column occupies the sort fields of slots 0 to k - 1. As k grows by at most one per
    // entry, it never passes i, so the column fits within the slots being sorted.
    int k = 0;
    for (int i = 0; i <= last; ++i) {
        const FileRecord& entry = table[i];
        if (entry.name.empty()) continue;
        // Ascending: in front of the first item not smaller; descending: in
        // front of the first item smaller. The column is ordered, so a binary
        // search finds that place.
        int low = 0, high = k;
        while (low < high) {
            // Ascending example: with the column A, C, C and a new C, mid 1 compares equal and
            // sets high to 1, then mid 0 compares greater and sets low to 1. The new C lands at 1,
            // in front of its equals, and that is what reverses equal keys.
            const int mid = low + (high - low) / 2;
            const int c = compare(entry, table[mid]);
            if (ascending ? c <= 0 : c > 0)
                high = mid;
            else
                low = mid + 1;
        }
        const int j = low;
        for (int m = k; m > j; --m) {
            table[m].sortName.swap(table[m - 1].sortName);
            std::swap(table[m].sortDate, table[m - 1].sortDate);
            std::swap(table[m].sortSize, table[m - 1].sortSize);
            std::swap(table[m].sortOrigin, table[m - 1].sortOrigin);
        }
        table[j].sortName = entry.name;
        table[j].sortDate = entry.date;
        table[j].sortSize = entry.size;
        // Origins count from 1, and the second pass takes the 1 off again.
        table[j].sortOrigin = i + 1;
        ++k;
    }
    // The named positions take the column's items in order, everything else
    // of an entry travels with its name.
    std::vector<FileRecord> before;
    // The copy is needed because positions are overwritten in turn while later ones may still have
    // to read from them; it also preserves the column.
    for (int i = 0; i <= last; ++i) before.push_back(table[i]);
    int c = 0;
    for (int i = 0; i <= last; ++i) {
        if (before[static_cast<std::size_t>(i)].name.empty()) continue;
        // c numbers the named positions: the one numbered c receives column item c, whose origin
        // leads to the entry as it was before the sort.
        const FileRecord& from = before[static_cast<std::size_t>(before[static_cast<std::size_t>(c)].sortOrigin - 1)];
        table[i].name = from.name;
        table[i].date = from.date;
        table[i].size = from.size;
        table[i].description = from.description;
        table[i].flags = from.flags;
        ++c;
    }
    for (int i = 0; i <= last; ++i) {
        table[i].sortName.clear();
        table[i].sortDate = table[i].sortSize = table[i].sortOrigin = table[i].moveFrom = 0;
    }
}

// A second table is needed because sharedTable holds the other result at the same time. It is
// built on first use and never freed.
FileTable& referenceTable() {
    static FileTable* table = [] {
        auto* t = new FileTable;
        if (!t->allocate()) throw std::runtime_error("file table allocation failed");
        return t;
    }();
    return *table;
}

TEST(SortFileTable, GivesTheOrderOfInsertionOneByOne) {
    std::mt19937 rng(7031);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    // Shapes that the insertion form handles at its slowest and where equal
    // keys decide: full tables in order, reversed, all equal, and random.
    enum Shape { Random, Ascending, Descending, AllEqual };
    for (int round = 0; round < 40; ++round) {
        const Shape shape = static_cast<Shape>(round % 4);
        const int count = round < 4 ? kFileTableSlots : pick(0, 300);
        std::vector<Entry> list;
        for (int i = 0; i < count; ++i) {
            if (shape == Random && pick(0, 12) == 0) {
                list.push_back(pick(0, 1) ? comment("c" + std::to_string(i)) : blank());
                continue;
            }
            const int rank = shape == Ascending ? i : shape == Descending ? count - i : shape == AllEqual ? 7 : pick(0, 20);
            char name[16];
            std::snprintf(name, sizeof name, pick(0, 1) ? "N%05d" : "n%05d", rank);
            // Halving the rank makes neighbours share a date, so 6 and 7 both get 3, while the
            // name's random capital or small n leaves names of one rank equal after folding.
            list.push_back(Entry{name, "d" + std::to_string(i), pick(0, 1), rank * 10 - (pick(0, 30) == 0), rank / 2});
        }
        for (int key : kAllKeys) {
            FileTable& table = sharedTable();
            FileTable& reference = referenceTable();
            const int last = fill(table, list);
            fill(reference, list);
            sortFileTable(table, key, last);
            insertionSort(reference, key, last);
            ASSERT_EQ(entriesOf(table, count), entriesOf(reference, count)) << "round " << round << " key " << key;
        }
    }
}

}  // namespace
}  // namespace bw
