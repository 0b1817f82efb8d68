/*
 * Checks the name comparison and the in-place table sort of the file list. Lists of entries go
 * into one shared table, are sorted there and are read back as copies, so a result must be taken
 * out before the next fill. Hand-written cases fix the rules one at a time: which entries move,
 * how equal keys land, how bytes and sizes compare, and what the returned flag means. Two
 * generated tests then compare whole tables with a simpler reference sort that states the same
 * rules through std::stable_sort.
 */
#include "filelist/list_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <random>
#include <vector>

#include "unit/filelist/filelist_fixtures.h"

namespace bw {
namespace {

using namespace filelist_test;

constexpr SortOrder kNameUp{SortField::Name, SortDirection::Ascending};
constexpr SortOrder kNameDown{SortField::Name, SortDirection::Descending};
constexpr SortOrder kDateUp{SortField::Date, SortDirection::Ascending};
constexpr SortOrder kDateDown{SortField::Date, SortDirection::Descending};
constexpr SortOrder kSizeUp{SortField::Size, SortDirection::Ascending};
constexpr SortOrder kSizeDown{SortField::Size, SortDirection::Descending};
const SortOrder kAllOrders[] = {kNameUp, kDateUp, kSizeUp, kNameDown, kDateDown, kSizeDown};

std::string orderName(SortOrder order) {
    const char* field = order.field == SortField::Name ? "name" : order.field == SortField::Date ? "date" : "size";
    return std::string(field) + (order.direction == SortDirection::Ascending ? " ascending" : " descending");
}

// The fill gives the index of the last entry, not a count, and the sort takes that index. Three
// entries give 2, so 2 + 1 are read back; an empty list needs -1 to come back empty.
std::vector<Entry> sorted(const std::vector<Entry>& entries, SortOrder order) {
    FileTable& table = sharedTable();
    const int last = fill(table, entries);
    sortFileTable(table, order, last);
    return entriesOf(table, last + 1);
}

// What FILES.BBS would show: names, kinds and descriptions in their places.
std::vector<std::string> shown(const std::vector<Entry>& entries) {
    // Size, date and every flag but the comment bit stay out, so a difference in those alone does
    // not count as a change.
    std::vector<std::string> out;
    for (const Entry& e : entries)
        out.push_back(e.name + '|' + std::to_string(e.flags & kFlagComment) + '|' + e.description);
    return out;
}

// A comment turns into "#" and its text, a file into its name. A blank entry has neither name nor
// comment flag and so shows as an empty string.
std::vector<std::string> names(const std::vector<Entry>& entries) {
    std::vector<std::string> out;
    for (const Entry& e : entries) out.push_back((e.flags & kFlagComment) ? "#" + e.description : e.name);
    return out;
}

TEST(CompareNames, FoldsLettersAndCountsBytesSigned) {
    // The expected signs follow from folding to upper case and signed bytes. "_" (95) comes after
    // "a" because that folds to 65. "\x80" counts as -128, below the 0 that stands for the end of
    // a string, so "A" comes after "A\x80", while "" still comes before "!" (33).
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
        // Only the sign is part of the contract, so any positive or negative result is reduced to
        // 1 or -1 before the comparison.
        EXPECT_EQ((got > 0) - (got < 0), c.sign) << '"' << c.a << "\" vs \"" << c.b << '"';
        // Swapping the arguments must flip the sign. A comparison without that symmetry would give
        // a sort no consistent order.
        const int back = compareNames(c.b, c.a);
        EXPECT_EQ((back > 0) - (back < 0), -c.sign) << '"' << c.b << "\" vs \"" << c.a << '"';
    }
}

TEST(SortFileTable, FilesMoveAcrossCommentsWhichKeepTheirPositions) {
    EXPECT_EQ(names(sorted({file("B.ZIP", "b"), comment("c"), file("A.ZIP", "a")}, kNameUp)),
              (std::vector<std::string>{"A.ZIP", "#c", "B.ZIP"}));
    // Files hold slots 0, 3 and 4. The sorted names A, B, C are laid into just those slots, while
    // the blank in slot 1 and the comment in slot 2 stay put.
    EXPECT_EQ(names(sorted({file("B.ZIP", "b"), blank(), comment("c"), file("C.ZIP", "x"), file("A.ZIP", "a")}, kNameUp)),
              (std::vector<std::string>{"A.ZIP", "", "#c", "B.ZIP", "C.ZIP"}));
}

TEST(SortFileTable, NamesIgnoreCaseAndHighBytesComeFirst) {
    EXPECT_EQ(names(sorted({file("B.ZIP", ""), file("a.zip", "")}, kNameUp)), (std::vector<std::string>{"a.zip", "B.ZIP"}));
    // The same pair in the other input order, so the expected result cannot come from leaving the
    // list alone.
    EXPECT_EQ(names(sorted({file("a.zip", ""), file("B.ZIP", "")}, kNameUp)), (std::vector<std::string>{"a.zip", "B.ZIP"}));
    // As a signed byte 0x82 is -126, below "A" at 65, so the accented name leads when ascending
    // and trails when descending.
    EXPECT_EQ(names(sorted({file("A.ZIP", ""), file("\x82T\x82.ZIP", "")}, kNameUp)),
              (std::vector<std::string>{"\x82T\x82.ZIP", "A.ZIP"}));
    EXPECT_EQ(names(sorted({file("A.ZIP", ""), file("\x82T\x82.ZIP", "")}, kNameDown)),
              (std::vector<std::string>{"A.ZIP", "\x82T\x82.ZIP"}));
}

TEST(SortFileTable, EqualKeysAscendingReverseDescendingKeep) {
    // The third argument is the size, the fourth the date. Sizes 1, 2, 3 follow the input order,
    // so Z, Y, X can only come from reversing equal dates.
    const std::vector<Entry> sameDay = {file("X", "x", 1, 100), file("Y", "y", 2, 100), file("Z", "z", 3, 100)};
    EXPECT_EQ(names(sorted(sameDay, kDateUp)), (std::vector<std::string>{"Z", "Y", "X"}));
    EXPECT_EQ(names(sorted(sameDay, kDateDown)), (std::vector<std::string>{"X", "Y", "Z"}));
    const std::vector<Entry> sameSize = {file("X", "x", 5, 1), file("Y", "y", 5, 2), file("Z", "z", 5, 3)};
    EXPECT_EQ(names(sorted(sameSize, kSizeUp)), (std::vector<std::string>{"Z", "Y", "X"}));
    EXPECT_EQ(names(sorted(sameSize, kSizeDown)), (std::vector<std::string>{"X", "Y", "Z"}));
}

TEST(SortFileTable, EqualNamesAreReversedByEveryAscendingSort) {
    std::vector<Entry> list = {file("A", "first"), file("a", "second"), file("B", "b")};
    list = sorted(list, kNameUp);
    EXPECT_EQ(list, (std::vector<Entry>{file("a", "second"), file("A", "first"), file("B", "b")}));
    // "A" and "a" are equal after folding, so the second sort swaps them back to where they began.
    // Repeating an ascending sort is therefore not neutral when keys are equal; the descriptions
    // tell the two apart.
    list = sorted(list, kNameUp);
    EXPECT_EQ(list, (std::vector<Entry>{file("A", "first"), file("a", "second"), file("B", "b")}));
}

TEST(SortFileTable, SortingTwiceWithDistinctNamesIsSortingOnce) {
    const std::vector<Entry> once = sorted({file("C", "c"), file("A", "a"), comment("x"), file("B", "b")}, kNameUp);
    EXPECT_EQ(sorted(once, kNameUp), once);
}

TEST(SortFileTable, OfflineFilesFirstAscendingLastDescending) {
    // OFF is given no size or date and must rank below 100 and 8000. ON1 exceeds ON2 in both
    // fields, so date and size sorts expect the same order.
    const std::vector<Entry> list = {file("ON1", "", 300, 9000), file("OFF", ""), file("ON2", "", 100, 8000)};
    EXPECT_EQ(names(sorted(list, kDateUp)), (std::vector<std::string>{"OFF", "ON2", "ON1"}));
    EXPECT_EQ(names(sorted(list, kSizeUp)), (std::vector<std::string>{"OFF", "ON2", "ON1"}));
    EXPECT_EQ(names(sorted(list, kDateDown)), (std::vector<std::string>{"ON1", "ON2", "OFF"}));
    EXPECT_EQ(names(sorted(list, kSizeDown)), (std::vector<std::string>{"ON1", "ON2", "OFF"}));
}

TEST(SortFileTable, SizesCompareAsSigned32Bit) {
    // Read as unsigned, -5 would be 4294967291 and sort last. The pair 0x7FFFFFFF and -5 also
    // catches a comparison by subtraction, whose difference does not fit in 32 bits.
    const std::vector<Entry> list = {file("BIG", "", 0x7FFFFFFF), file("NEG", "", -5), file("ONE", "", 1)};
    EXPECT_EQ(names(sorted(list, kSizeUp)), (std::vector<std::string>{"NEG", "ONE", "BIG"}));
}

TEST(SortFileTable, DescriptionsFlagsSizesAndDatesTravelWithTheName) {
    const std::vector<Entry> list = {Entry{"C.ZIP", lines({"c1", "c2"}), kFlagTagged, 30, 3}, comment("header"),
                                     Entry{"A.ZIP", "a", 0, 10, 1}, blank(), Entry{"B.ZIP", "b", kFlagTagged, 20, 2}};
    EXPECT_EQ(sorted(list, kNameUp),
              (std::vector<Entry>{Entry{"A.ZIP", "a", 0, 10, 1}, comment("header"), Entry{"B.ZIP", "b", kFlagTagged, 20, 2},
                                  blank(), Entry{"C.ZIP", lines({"c1", "c2"}), kFlagTagged, 30, 3}}));
}

TEST(SortFileTable, ListsThatNothingMoves) {
    // No list here has more than one named entry, so there is nothing to reorder under any key or
    // direction.
    const std::vector<std::vector<Entry>> lists = {
        {},
        {comment("a"), comment("b")},
        {blank(), blank(), comment("c")},
        {file("ONLY.ZIP", "only", 5, 5)},
        {file("DUMMY.TXT", kNoDesc)},
    };
    for (const auto& list : lists)
        for (SortOrder order : kAllOrders)
            EXPECT_EQ(sorted(list, order), list) << orderName(order) << " size " << list.size();
}

// The sort tells whether FILES.BBS would read differently: entries with
// equal keys that trade places but read alike change nothing.
TEST(SortFileTable, TellsWhetherTheListReadsDifferently) {
    // An ascending sort swaps two entries with equal keys, so X of size 1 and X of size 2 do trade
    // places. The result must still be false, because their names and descriptions read the same
    // afterwards.
    const struct {
        const char* what;
        std::vector<Entry> list;
        SortOrder order;
        bool changed;
    } cases[] = {
        {"already in order", {file("A", "a"), comment("c"), file("B", "b")}, kNameUp, false},
        {"reordered", {file("B", "b"), comment("c"), file("A", "a")}, kNameUp, true},
        {"equal keys reversed, different descriptions", {file("X", "x", 1, 5), file("Y", "y", 2, 5)}, kDateUp, true},
        {"equal entries reversed, only their sizes differ", {file("X", "x", 1, 5), file("X", "x", 2, 5)}, kNameUp, false},
        {"only the tag moves", {Entry{"X", "x", kFlagTagged, 1, 5}, Entry{"X", "x", 0, 2, 5}}, kNameUp, false},
        {"nothing named", {comment("a"), blank()}, kNameDown, false},
        {"empty", {}, kSizeUp, false},
    };
    for (const auto& c : cases) {
        FileTable& table = sharedTable();
        const int last = fill(table, c.list);
        EXPECT_EQ(sortFileTable(table, c.order, last), c.changed) << c.what;
    }
}

TEST(SortFileTable, DoesNotTouchSlotsPastLast) {
    FileTable& table = sharedTable();
    // "0" (48) would sort ahead of "A" (65), so it would land in slot 0 if the sort looked beyond
    // the last index of 1 it is given.
    fill(table, {file("B", "b"), file("A", "a"), file("0", "past")});
    sortFileTable(table, kNameUp, 1);
    EXPECT_EQ(entriesOf(table, 3), (std::vector<Entry>{file("A", "a"), file("B", "b"), file("0", "past")}));
}

// The entries move, their reserved buffers with them: after any sort every
// slot still has room for the longest description, so nothing allocates later.
TEST(SortFileTable, EverySlotKeepsARoomyDescriptionBuffer) {
    FileTable& table = sharedTable();
    const int last = fill(table, {file("C", "c"), comment("x"), file("A", "a"), blank(), file("B", "b")});
    // The table is not refilled between orders: each sort starts from the previous result, so a
    // buffer lost in one pass would still be missing later.
    for (SortOrder order : kAllOrders) {
        sortFileTable(table, order, last);
        for (int i = 0; i <= last; ++i)
            EXPECT_GE(table[i].description.capacity(), static_cast<std::size_t>(kMaxDescriptionLength))
                << orderName(order) << " slot " << i;
    }
}

// A reference built from a library sort: named entries in key order (equal
// keys reversed for ascending, kept for descending), laid over the named
// positions; everything of an entry travels with it.
std::vector<Entry> referenceSort(const std::vector<Entry>& list, SortOrder order) {
    std::vector<Entry> named;
    // Positions of the named entries in rising order; named[i] later goes to slots[i], so both
    // vectors must grow together.
    std::vector<std::size_t> slots;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].name.empty()) continue;
        named.push_back(list[i]);
        slots.push_back(i);
    }
    const bool ascending = order.direction == SortDirection::Ascending;
    // Three-way result: the last comparison yields 1 or 0. Comparing instead of subtracting avoids
    // overflow with sizes far apart.
    auto compare = [order](const Entry& a, const Entry& b) {
        if (order.field == SortField::Name) return compareNames(a.name, b.name);
        if (order.field == SortField::Date) return a.date < b.date ? -1 : a.date > b.date;
        return a.size < b.size ? -1 : a.size > b.size;
    };
    if (ascending) {
        // A stable sort keeps equal keys in the order it finds them, so reversing first gives the
        // reversed ties: X, Y, Z with one date become Z, Y, X.
        std::reverse(named.begin(), named.end());
        std::stable_sort(named.begin(), named.end(), [&](const Entry& a, const Entry& b) { return compare(a, b) < 0; });
    } else {
        std::stable_sort(named.begin(), named.end(), [&](const Entry& a, const Entry& b) { return compare(a, b) > 0; });
    }
    // Starting from a copy leaves comments and blanks in place. With slots 0 and 2, only out[0]
    // and out[2] are overwritten.
    std::vector<Entry> out = list;
    for (std::size_t i = 0; i < slots.size(); ++i) out[slots[i]] = named[i];
    return out;
}

TEST(SortFileTable, AgreesWithAReferenceSortOnGeneratedLists) {
    // A fixed seed repeats the same lists on each run with the same standard library, so the round
    // number in a failure is enough to find the case.
    std::mt19937 rng(20240501);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    for (int round = 0; round < 300; ++round) {
        std::vector<Entry> list;
        // The first 297 rounds stay at 40 entries or fewer; the last three may fill the whole
        // table.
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
                // About half the names get a second letter, so one name can be the beginning of
                // another, such as "A" and "Aa".
                if (pick(0, 1)) name += static_cast<char>("aBc"[pick(0, 2)]);
                // The description holds the index, so misplaced equal keys show up. Sizes are
                // multiples of 1000, now and then less one, which gives near misses such as 999
                // and 1000 and also a negative -1. Braces evaluate the draws from left to right,
                // keeping the sequence fixed.
                list.push_back(Entry{name, "d" + std::to_string(i), pick(0, 1), pick(0, 3) * 1000 - (pick(0, 9) == 0),
                                     pick(0, 4)});
            }
        }
        for (SortOrder order : kAllOrders) {
            FileTable& table = sharedTable();
            const int last = fill(table, list);
            const bool changed = sortFileTable(table, order, last);
            const std::vector<Entry> expected = referenceSort(list, order);
            ASSERT_EQ(entriesOf(table, last + 1), expected) << "round " << round << " " << orderName(order);
            // The flag is checked against the reference too: it must be true exactly when the
            // visible text of the expected list differs from the input.
            ASSERT_EQ(changed, shown(expected) != shown(list)) << "round " << round << " " << orderName(order);
        }
    }
}

// Full tables in order, reversed, all equal and random: the shapes where the
// order of equal keys decides and the moves are longest.
TEST(SortFileTable, GivesTheReferenceOrderOnFullTables) {
    std::mt19937 rng(7031);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    // Shapes that the insertion form handles at its slowest and where equal
    // keys decide: full tables in order, reversed, all equal, and random.
    enum class Shape { Random, Ascending, Descending, AllEqual };
    for (int round = 0; round < 40; ++round) {
        // Relies on the enumerators counting from 0 to 3. Rounds 0 to 3 thus run each shape once
        // on a full table, and later rounds repeat them with up to 300 entries.
        const Shape shape = static_cast<Shape>(round % 4);
        const int count = round < 4 ? kFileTableSlots : pick(0, 300);
        std::vector<Entry> list;
        for (int i = 0; i < count; ++i) {
            // Only random lists get comments and blanks, about one entry in 13; in the other
            // shapes every slot is named and takes part in the sort.
            if (shape == Shape::Random && pick(0, 12) == 0) {
                list.push_back(pick(0, 1) ? comment("c" + std::to_string(i)) : blank());
                continue;
            }
            const int rank = shape == Shape::Ascending    ? i
                             : shape == Shape::Descending ? count - i
                             : shape == Shape::AllEqual   ? 7
                                                          : pick(0, 20);
            char name[16];
            // Zero padding makes text order match rank order: unpadded, "N10" would come before
            // "N9". The random case of the letter must make no difference to the key.
            std::snprintf(name, sizeof name, pick(0, 1) ? "N%05d" : "n%05d", rank);
            // Halving the rank makes neighbours share a date, as 6 and 7 both give 3, so ties
            // occur even in the ordered shapes. Taking one off a size, 70 to 69, splits equal
            // ranks without passing the 60 of the rank below.
            list.push_back(Entry{name, "d" + std::to_string(i), pick(0, 1), rank * 10 - (pick(0, 30) == 0), rank / 2});
        }
        for (SortOrder order : kAllOrders) {
            FileTable& table = sharedTable();
            const int last = fill(table, list);
            sortFileTable(table, order, last);
            ASSERT_EQ(entriesOf(table, count), referenceSort(list, order)) << "round " << round << " " << orderName(order);
        }
    }
}

}  // namespace
}  // namespace bw
