/*
 * Checks that new lines can be put behind the text of an existing list without disturbing it. Each
 * case is judged twice: by the exact bytes that come out, and by loading the list before and
 * after, which must differ by the new entry alone.
 */
#include "filelist/list_append.h"

#include <gtest/gtest.h>

#include "filelist/list_grammar.h"
#include "filelist/list_loader.h"
#include "unit/filelist/filelist_fixtures.h"

namespace bw {
namespace {

using namespace filelist_test;

// What the loader makes of a list: each entry's name and description.
std::vector<std::pair<std::string, std::string>> loaded(const std::string& bytes) {
    // The entries are copied out because the next load overwrites the same shared table.
    FileTable& table = sharedTable();
    const LoadResult result = parseFileList(bytes, kNoDesc, table);
    std::vector<std::pair<std::string, std::string>> entries;
    for (int k = 0; k < result.count; ++k) entries.emplace_back(table[k].name, table[k].description);
    return entries;
}

// The old bytes stay where they were, and the loader reads the old entries
// as before and the new one behind them.
TEST(ListWithLinesAppended, KeepsEveryOldByteAndLoadsTheNewEntryLast) {
    const std::string description = lines({"First", "Second"});
    std::string fresh;
    appendFileEntry(fresh, "NEW.ZIP", description);
    ASSERT_EQ(fresh, "NEW.ZIP       First\r\n >Second\r\n");
    // An unended last line gets its line end first, or the new name would run on from "one". The
    // new lines go before the first 0x1A, since the loader stops there. The literals are split
    // after \x1A where an A follows, which would otherwise be read as a further hex digit.
    const struct {
        const char* what;
        std::string old;
        std::string expected;
    } cases[] = {
        {"CR LF", "A.ZIP one\r\n", "A.ZIP one\r\n" + fresh},
        {"LF only", "A.ZIP one\n >two\n", "A.ZIP one\n >two\n" + fresh},
        {"no last line end", "A.ZIP one", "A.ZIP one\r\n" + fresh},
        {"a CR alone at the end", "A.ZIP one\r", "A.ZIP one\r\n" + fresh},
        {"a comment last", " Header\r\n", " Header\r\n" + fresh},
        {"Ctrl-Z and what follows", "A.ZIP one\r\n\x1A\x00junk", "A.ZIP one\r\n" + fresh + "\x1A\x00junk"},
        {"Ctrl-Z inside a line", "A.ZIP one\x1Atwo\r\n", "A.ZIP one\r\n" + fresh + "\x1Atwo\r\n"},
        {"Ctrl-Z first", "\x1A" "A.ZIP one\r\n", fresh + "\x1A" "A.ZIP one\r\n"},
        {"empty", "", fresh},
    };
    for (const auto& c : cases) {
        const std::string old(c.old.data(), c.old.size());
        const std::string out = listWithLinesAppended(old, fresh);
        EXPECT_EQ(out, c.expected) << c.what;
        auto before = loaded(old);
        before.emplace_back("NEW.ZIP", description);
        EXPECT_EQ(loaded(out), before) << c.what;
    }
}

}  // namespace
}  // namespace bw
