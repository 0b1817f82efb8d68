/*
 * Checks the rules for reading and writing the lines of a file list, apart from loading one.
 * Reading goes from the kind of a line, through the parts of a file line, to walking a whole list;
 * the walk and the entry count are held against parseFileList, so the two readers cannot drift
 * apart. Writing covers the three kinds of entry, the name column, and finding where the text of a
 * list ends.
 */
#include "filelist/list_grammar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filelist/list_loader.h"
#include "unit/filelist/filelist_fixtures.h"

namespace bw {
namespace {

using namespace filelist_test;

// The first characters decide: " >" continues an entry, any other leading space makes a comment,
// and the rest are file lines, the empty line among them with an empty name.
TEST(ListGrammar, LineKindsAndTheNameOfAFileLine) {
    const struct {
        std::string line;
        LineKind kind;
        std::string name;
    } cases[] = {
        {"FOO.ZIP  A fine program", LineKind::File, "FOO.ZIP"},
        {"FOO.ZIP", LineKind::File, "FOO.ZIP"},
        {"FOO.ZIP\r", LineKind::File, "FOO.ZIP"},  // a CR before the line end is no part of the name
        {"FOO.ZIP\tA tab", LineKind::File, "FOO.ZIP\tA"},  // only a space ends the name
        {"", LineKind::File, ""},
        {" >second line", LineKind::Continuation, ""},
        {" >", LineKind::Continuation, ""},
        {"  >text", LineKind::Comment, ""},
        {" Header", LineKind::Comment, ""},
        {" ", LineKind::Comment, ""},
        {">FOO", LineKind::File, ">FOO"},
    };
    for (const auto& c : cases) {
        std::string_view line = c.line;
        // lineKind() is given the line without its CR, while fileLineName() below gets it with the
        // CR still on and has to drop it itself.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        EXPECT_EQ(lineKind(line), c.kind) << c.line;
        EXPECT_EQ(fileLineName(c.line), c.name) << c.line;
    }
}

// All spaces behind the name are skipped, but those inside the description stay. hasSpace tells
// "FOO.ZIP   ", whose description is empty, from a bare "FOO.ZIP", which the loader gives the
// default text.
TEST(ListGrammar, FileLineTakenApart) {
    const struct {
        std::string line;
        std::string name;
        std::string description;
        bool hasSpace;
    } cases[] = {
        {"FOO.ZIP   A  B", "FOO.ZIP", "A  B", true},
        {"FOO.ZIP   ", "FOO.ZIP", "", true},
        {"FOO.ZIP", "FOO.ZIP", "", false},
        {"FOO.ZIP \tTabbed", "FOO.ZIP", "\tTabbed", true},
        {"", "", "", false},
    };
    for (const auto& c : cases) {
        const FileLine parts = splitFileLine(c.line);
        EXPECT_EQ(parts.name, c.name) << c.line;
        EXPECT_EQ(parts.description, c.description) << c.line;
        EXPECT_EQ(parts.hasSpace, c.hasSpace) << c.line;
    }
}

// The lines of a list in memory and the entries a load makes of them agree
// with the loader itself.
TEST(ListGrammar, LinesAndEntriesAsTheLoaderReadsThem) {
    const struct {
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"A x\r\n >y\r\n Header\r\n", {"A x", " >y", " Header"}},
        {"A\nB", {"A", "B"}},                      // a last line without its line end
        {"A\r\n\r", {"A"}},                      // ... counts only when it holds more than CRs
        {"A\r\n\x1A" "B\r\n", {"A"}},           // the end byte ends the text
        {"\x1A", {}},
        {"\r\n\r\n", {"", ""}},                  // empty lines are blank entries
        {" >lost\r\nA\r\n", {" >lost", "A"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> got;
        std::vector<std::size_t> ends;
        ListLines lines(c.bytes);
        for (ListLine line; lines.next(line);) {
            got.emplace_back(line.text);
            // begin is an offset into the whole list, so a caller can find the line's bytes again
            // from it.
            EXPECT_EQ(c.bytes.substr(line.begin, line.text.size()), line.text);
            ends.push_back(line.end);
        }
        EXPECT_EQ(got, c.lines) << ::testing::PrintToString(c.bytes);
        for (std::size_t i = 1; i < ends.size(); ++i) EXPECT_LT(ends[i - 1], ends[i]);

        FileTable& table = sharedTable();
        const LoadResult loaded = parseFileList(c.bytes, kNoDesc, table);
        // Lines and entries are counted differently: " >lost" followed by "A" is two lines but one
        // entry, since a continuation with nothing before it is ignored.
        EXPECT_EQ(countEntries(c.bytes), loaded.count)
            << ::testing::PrintToString(c.bytes);
    }
}

// The append functions add to a string the caller holds; these wrappers start from an empty one so
// that a table row can show a single entry's bytes.
std::string fileEntry(std::string_view name, std::string_view description) {
    std::string out;
    appendFileEntry(out, name, description);
    return out;
}

std::string blankEntry(std::string_view description) {
    std::string out;
    appendBlankEntry(out, description);
    return out;
}

std::string commentEntry(std::string_view description, CommentLines further) {
    std::string out;
    appendCommentEntry(out, description, further);
    return out;
}

TEST(ListGrammar, EntriesAsTheListHoldsThem) {
    const std::string pad7(7, ' ');
    // A file without a description keeps the padding, because a bare name would load with the
    // default text. The default text of a blank entry is not written, as loading puts it back. In
    // a comment with own lines, ">x" becomes " >>x": written as " >x" it would be read as a
    // continuation holding just "x".
    const struct {
        const char* what;
        std::string lines;
        std::string expected;
    } cases[] = {
        {"file, one line", fileEntry("FOO.ZIP", "First"), "FOO.ZIP" + pad7 + "First\r\n"},
        {"file, no description", fileEntry("FOO.ZIP", ""), "FOO.ZIP" + pad7 + "\r\n"},
        {"file, three lines", fileEntry("FOO.ZIP", lines({"a", "", "c"})), "FOO.ZIP" + pad7 + "a\r\n >\r\n >c\r\n"},
        {"file, trailing separator: an empty last line", fileEntry("FOO.ZIP", lines({"a", ""})),
         "FOO.ZIP" + pad7 + "a\r\n >\r\n"},
        {"blank", blankEntry(lines({kNoDesc, "more"})), "\r\n >more\r\n"},
        {"comment, own lines", commentEntry(lines({"Head", "", ">x", "y"}), CommentLines::Own),
         " Head\r\n \r\n >>x\r\n y\r\n"},
        {"comment, continued", commentEntry(lines({"Head", "y"}), CommentLines::Continued), " Head\r\n >y\r\n"},
        {"comment, one line", commentEntry("Head", CommentLines::Own), " Head\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.lines, c.expected) << c.what;
}

// keep counts the given bytes up to the closing run of 0x1A: "A\r\n" and three of them give 3.
// When only end bytes were given there is no answer, and the caller has to look at an earlier part
// of the list.
TEST(ListGrammar, TheTailOfAList) {
    const struct {
        std::string lastBytes;
        bool decided;
        std::size_t keep;
        bool needsLineEnd;
    } cases[] = {
        {"A\r\n", true, 3, false},
        {"A\r\nB", true, 4, true},
        {"A\r\n\x1A", true, 3, false},
        {"A\r\n\x1A\x1A\x1A", true, 3, false},
        {"A\x1A", true, 1, true},
        {"\x1A\x1A", false, 0, false},  // all end bytes: the text ends further back
        {"", false, 0, false},
    };
    for (const auto& c : cases) {
        const auto tail = listTailOf(c.lastBytes);
        ASSERT_EQ(tail.has_value(), c.decided) << ::testing::PrintToString(c.lastBytes);
        if (!tail) continue;
        EXPECT_EQ(tail->keep, c.keep) << ::testing::PrintToString(c.lastBytes);
        EXPECT_EQ(tail->needsLineEnd, c.needsLineEnd) << ::testing::PrintToString(c.lastBytes);
    }
}

// One space is the least, since only a space ends a name. A name of 13 gets 1 and fills the 14
// columns; a name of 14 also gets 1 and comes to 15.
TEST(FormatNameColumn, PadsToFourteenOrAddsOneSpace) {
    const struct {
        std::string name;
        std::string column;
    } cases[] = {
        {"", std::string(14, ' ')},
        {"A", "A" + std::string(13, ' ')},
        {"FOO.ZIP", "FOO.ZIP" + std::string(7, ' ')},
        {"ABCDEFGH.ZIP", "ABCDEFGH.ZIP  "},
        {"ABCDEFGHI.ZIP", "ABCDEFGHI.ZIP "},
        {"ABCDEFGHIJ.ZIP", "ABCDEFGHIJ.ZIP "},
        {"A-VERY-LONG-NAME.TAR.GZ", "A-VERY-LONG-NAME.TAR.GZ "},
    };
    for (const auto& c : cases) EXPECT_EQ(formatNameColumn(c.name), c.column) << c.name;
}

}  // namespace
}  // namespace bw
