// The loader reads a list on disk in pieces through a buffer of fixed size;
// what it makes of the list must not depend on where the pieces end, and no
// line may cost more than the line limit.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "filelist/list_line_reader.h"
#include "filelist/list_loader.h"
#include "filelist/list_on_disk.h"
#include "unit/filelist/filelist_fixtures.h"

namespace bw {
namespace {

using namespace filelist_test;

struct Loaded {
    std::vector<Entry> entries;
    std::vector<int> calls;
    bool cut = false;
    bool opened = false;
    ListOnDisk onDisk;
};

Loaded fromDisk(AreaOnDisk& disk) {
    Loaded out;
    const LoadResult result =
        loadFileList(disk.drives, disk.area, kNoDesc, sharedTable(), [&](int n) { out.calls.push_back(n); });
    out.entries = entriesOf(sharedTable(), result.count);
    out.cut = result.cut;
    out.opened = result.opened;
    out.onDisk = result.onDisk;
    return out;
}

Loaded fromMemory(const std::string& text) {
    Loaded out;
    const LoadResult result = parseFileList(text, kNoDesc, sharedTable(), [&](int n) { out.calls.push_back(n); });
    out.entries = entriesOf(sharedTable(), result.count);
    out.cut = result.cut;
    out.opened = result.opened;
    return out;
}

// Lines of every length up to the limit, CRs inside and at the ends, blank
// lines and continuations, so that piece ends fall everywhere in them.
TEST(ListPieces, AListOnDiskLoadsAsItsBytesDo) {
    std::mt19937 rng(99);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    for (int round = 0; round < 6; ++round) {
        std::string text;
        while (text.size() < 400'000) {
            const int kind = pick(0, 9);
            const std::size_t length =
                pick(0, 3) == 0 ? static_cast<std::size_t>(pick(1000, static_cast<int>(kMaxListLineLength) - 20))
                                : static_cast<std::size_t>(pick(0, 80));
            std::string body(length, static_cast<char>('a' + pick(0, 25)));
            if (pick(0, 15) == 0 && !body.empty()) body[static_cast<std::size_t>(pick(0, static_cast<int>(body.size()) - 1))] = '\r';
            if (kind == 0) text += " " + body;
            else if (kind == 1) text += " >" + body;
            else if (kind == 2) text += "";
            else text += "F" + std::to_string(text.size()) + ".ZIP " + body;
            text += pick(0, 4) == 0 ? "\n" : "\r\n";
        }
        if (round % 2 == 1) text += "LAST.ZIP without a line end";
        if (round == 4) text.insert(text.size() / 2, "\x1A");
        AreaOnDisk disk;
        testbbs::writeFile(disk.areaHost("FILES.BBS"), text);
        const Loaded disked = fromDisk(disk);
        const Loaded memory = fromMemory(text);
        ASSERT_TRUE(disked.opened);
        EXPECT_EQ(disked.entries.size(), memory.entries.size()) << "round " << round;
        EXPECT_TRUE(disked.entries == memory.entries) << "round " << round;
        EXPECT_EQ(disked.calls, memory.calls) << "round " << round;
        EXPECT_EQ(disked.cut, memory.cut) << "round " << round;
        // The bytes were hashed as they were read, as a second read of the
        // whole list would; past a Ctrl-Z they were not all read.
        const ListOnDisk whole = listOnDiskOf(disked.onDisk.identity, text);
        EXPECT_EQ(disked.onDisk.contentKnown, round != 4) << "round " << round;
        if (round != 4) {
            EXPECT_EQ(disked.onDisk.contentHash, whole.contentHash) << "round " << round;
            EXPECT_EQ(disked.onDisk.openEnded, whole.openEnded) << "round " << round;
        }
    }
}

TEST(ListPieces, TheContentHashDoesNotDependOnWhereThePiecesEnd) {
    std::string bytes;
    for (int i = 0; i < 300; ++i) bytes += static_cast<char>(i * 7 + 3);
    const std::uint64_t whole = contentHash(bytes);
    for (const std::size_t first : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 17u, 299u, 300u}) {
        for (const std::size_t step : {1u, 3u, 8u, 13u, 64u}) {
            ContentHasher hasher;
            hasher.add(std::string_view(bytes).substr(0, first));
            for (std::size_t at = first; at < bytes.size(); at += step) hasher.add(std::string_view(bytes).substr(at, step));
            EXPECT_EQ(hasher.value(), whole) << first << " then " << step;
        }
    }
    // Lengths and trailing bytes count.
    EXPECT_NE(contentHash(std::string("ab")), contentHash(std::string("ab\0", 3)));
    EXPECT_NE(contentHash(std::string(8, '\0')), contentHash(std::string(16, '\0')));
    EXPECT_NE(contentHash("A.ZIP one\r\n"), contentHash("A.ZIP onf\r\n"));
}

TEST(ListPieces, ALineOverTheLimitEndsTheListAsCut) {
    const std::size_t limit = kMaxListLineLength;
    const std::string atLimit(limit - 6, 'x');  // "A.ZIP " and these make a line of the limit
    const std::string overLimit(limit - 5, 'x');
    const std::string longComment(limit - 1, 'c');
    // Written back with a full description, this name's line would pass the limit.
    const std::string tooLongName(limit - kMaxDescriptionLength, 'N');
    const std::string longName(limit / 2, 'N');
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> names;
        bool cut;
    } cases[] = {
        {"a line of the limit is read", "A.ZIP " + atLimit + "\nB.ZIP b\r\n", {"A.ZIP", "B.ZIP"}, true},
        {"one past the limit stops the reading", "A.ZIP a\r\nB.ZIP " + overLimit + "\r\nC.ZIP c\r\n", {"A.ZIP"}, true},
        {"CRs count towards the limit", "A.ZIP " + atLimit + "\r\nB.ZIP b\r\n", {}, true},
        {"over the limit without a line end", "A.ZIP a\r\nB.ZIP " + overLimit, {"A.ZIP"}, true},
        {"a comment of the limit", " " + longComment + "\nB.ZIP b\r\n", {"", "B.ZIP"}, true},
        {"a name too long to be written back", tooLongName + " x\r\nB.ZIP b\r\n", {tooLongName, "B.ZIP"}, true},
        {"a long name that can be written back", longName + " x\r\nB.ZIP b\r\n", {longName, "B.ZIP"}, false},
    };
    for (const auto& c : cases) {
        AreaOnDisk disk;
        testbbs::writeFile(disk.areaHost("FILES.BBS"), c.text);
        for (const Loaded& loaded : {fromDisk(disk), fromMemory(c.text)}) {
            std::vector<std::string> names;
            for (const Entry& e : loaded.entries) names.push_back(e.name);
            EXPECT_EQ(names, c.names) << c.what;
            EXPECT_EQ(loaded.cut, c.cut) << c.what;
        }
    }
}

// A list of one endless line (here a gigabyte of NUL bytes, sparse on disk)
// is refused after its first piece instead of being read whole.
TEST(ListPieces, AGigabyteOfNulBytesIsACutEmptyList) {
    AreaOnDisk disk;
    testbbs::writeSparseFile(disk.areaHost("FILES.BBS"), std::int64_t{1} << 30);
    const Loaded loaded = fromDisk(disk);
    EXPECT_TRUE(loaded.opened);
    EXPECT_TRUE(loaded.cut);
    EXPECT_TRUE(loaded.entries.empty());
    EXPECT_EQ(loaded.calls, (std::vector<int>{1}));
}

}  // namespace
}  // namespace bw
