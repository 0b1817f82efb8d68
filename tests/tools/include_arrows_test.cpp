/*
 * Checks the include rules from both ends: the reading of a table of allowed arrows between
 * folders, and the judging of a source tree against such a table. Table tests parse text in memory
 * and compare either the rows or the exact error. Tree tests write small files into a temporary
 * directory, run the real check over it and compare the refused includes as printed lines. Both
 * kinds share the two sample tables, which must stay valid, since the tree tests take the parsed
 * table without asking whether there is one.
 */
#include "arrows/include_arrows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace bw::arrows {
namespace {

// Parses from memory, so a bad table needs no file. The result carries either a table or an error,
// and callers look at `table` before they use it.
TableResult tableOf(const std::string& text) {
    std::istringstream in(text);
    return readArrowTable(in);
}

// Arrows are not followed onwards: main.cpp may use top, and top may use mid, yet a case below
// expects main.cpp to be refused mid/a.h. A row added or changed here alters what the tree cases
// expect, as they use this table unless they name another.
const char* const kTable =
    "# the house\n"
    "low ->\n"
    "\n"
    "mid -> low   # mid may use low\n"
    "top -> mid low\n"
    "main.cpp -> top\n";

// Folders inside a folder, each with a row: top's own files above both.
const char* const kNestedTable =
    "low ->\n"
    "top/base -> low\n"
    "top/upper -> top/base low\n"
    "top -> top/upper top/base low\n";

// A folder inside a folder is a row of its own, named by its path.
TEST(ArrowTable, ReadsRowsAndSkipsCommentsAndBlankLines) {
    // The expected rows are sets, so the order of names after an arrow does not matter. A row with
    // nothing after its arrow, like low, must still appear, with an empty set.
    const struct {
        const char* text;
        std::map<std::string, std::set<std::string>> allowed;
    } cases[] = {
        {kTable, {{"low", {}}, {"mid", {"low"}}, {"top", {"mid", "low"}}, {"main.cpp", {"top"}}}},
        {kNestedTable,
         {{"low", {}}, {"top/base", {"low"}}, {"top/upper", {"top/base", "low"}}, {"top", {"top/upper", "top/base", "low"}}}},
    };
    for (const auto& c : cases) {
        const TableResult result = tableOf(c.text);
        // Stops here when parsing failed, because the next line reads through `table`.
        ASSERT_TRUE(result.table) << result.error;
        EXPECT_EQ(result.table->allowed, c.allowed) << c.text;
    }
}

// Each text breaks one rule, and the whole message is compared, row number included. In the fifth,
// low points at top two rows before top has its row; the error expected is the circle low, top,
// mid, low, so naming a folder ahead of its row is not itself an error.
TEST(ArrowTable, RefusesATableItCannotTrust) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"low ->\nmid low\n", "row 2 is not \"folder -> folders\": mid low"},
        {"low ->\n-> low\n", "row 2 is not \"folder -> folders\": -> low"},
        {"low ->\nlow -> \n", "row 2 names low again (first in row 1)"},
        {"mid -> lwo\nlow ->\n", "row 1 points at lwo, which has no row of its own"},
        {"low -> top\nmid -> low\ntop -> mid\n", "the arrows from low lead back to it"},
        {"top/base -> top/upper\ntop/upper -> top/base\n", "the arrows from top/base lead back to it"},
    };
    for (const auto& c : cases) {
        const TableResult result = tableOf(c.text);
        EXPECT_FALSE(result.table) << c.text;
        EXPECT_EQ(result.error, c.error) << c.text;
    }
}

// `path` is relative to the root of the tree, and its leading folders decide which row the file
// falls under.
struct SourceFile {
    std::string path;
    std::string text;
};

CheckResult checkTree(const std::vector<SourceFile>& files, const char* table = kTable) {
    test::TempDir tree;
    for (const SourceFile& file : files) {
        const std::filesystem::path path = std::filesystem::path(tree.path()) / file.path;
        // An ofstream does not create missing folders, so they are made first.
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary: it is closed, and its text written out, at the end of this
        // statement, before the check reads the tree.
        std::ofstream(path) << file.text;
    }
    return checkIncludes(tree.path(), *tableOf(table).table);
}

// Keeps the order of the result and goes through describe(), so a comparison covers the file, line
// number, the include as spelt and both folders at once.
std::vector<std::string> refusedLines(const CheckResult& result) {
    std::vector<std::string> lines;
    for (const UpwardInclude& include : result.refused) lines.push_back(describe(include));
    return lines;
}

// An example of the deepest row winning: top/upper/deep has no row, so d.cpp counts as top/upper,
// which may not use top, and is refused. In the same case top/other/o.cpp falls back to top, which
// may use top/upper, and passes.
TEST(IncludeCheck, RefusesExactlyTheIncludesTheTableDoesNotHold) {
    const struct {
        const char* name;
        // Only these files exist in the tree; many included headers do not, and are judged by
        // their path alone. Existence matters for a quoted name: with mid/sub/top/c.h present,
        // "top/c.h" in mid/sub/a.cpp means that file, which belongs to mid.
        std::vector<SourceFile> files;
        std::vector<std::string> refused;
        // Cases that leave this out are judged by kTable.
        const char* table = kTable;
    } cases[] = {
        {"down and own folder",
         {{"mid/a.cpp", "#include \"mid/a.h\"\n#include \"low/b.h\"\n#include <vector>\n"}},
         {}},
        {"up",
         {{"mid/a.cpp", "#include \"mid/a.h\"\n\n#include \"top/c.h\"\n"}},
         {"mid/a.cpp:3 includes top/c.h: mid -> top is not an allowed arrow"}},
        {"up in angle brackets, spaced",
         {{"low/b.h", "#pragma once\n  #  include <mid/a.h>\n"}},
         {"low/b.h:2 includes mid/a.h: low -> mid is not an allowed arrow"}},
        {"a file at the top of the tree has its own row",
         {{"main.cpp", "#include \"top/c.h\"\n#include \"mid/a.h\"\n"}},
         {"main.cpp:2 includes mid/a.h: main.cpp -> mid is not an allowed arrow"}},
        {"a file deeper in a folder belongs to it",
         {{"low/deep/d.cpp", "#include \"top/c.h\"\n"}},
         {"low/deep/d.cpp:1 includes top/c.h: low -> top is not an allowed arrow"}},
        {"names outside the table, bare names and comments do not count",
         {{"low/b.cpp", "#include \"b.h\"\n#include \"gtest/gtest.h\"\n// #include \"top/c.h\"\n"}},
         {}},
        {"up through a relative path",
         {{"mid/a.cpp", "#include \"../top/c.h\"\n#include \"./../top/c.h\"\n#include \"../mid/../top/c.h\"\n"},
          {"top/c.h", ""}},
         {"mid/a.cpp:1 includes ../top/c.h: mid -> top is not an allowed arrow",
          "mid/a.cpp:2 includes ./../top/c.h: mid -> top is not an allowed arrow",
          "mid/a.cpp:3 includes ../mid/../top/c.h: mid -> top is not an allowed arrow"}},
        {"up from the top of the tree, spelt round about",
         {{"low/b.cpp", "#include <low/../top/c.h>\n#include \"low/../mid/a.h\"\n"}},
         {"low/b.cpp:1 includes low/../top/c.h: low -> top is not an allowed arrow",
          "low/b.cpp:2 includes low/../mid/a.h: low -> mid is not an allowed arrow"}},
        {"down through a relative path, and a path out of the tree",
         {{"top/a.cpp", "#include \"../low/b.h\"\n#include \"../../elsewhere/x.h\"\n"}, {"low/b.h", ""}},
         {}},
        {"a quoted name found beside the includer is the includer's own",
         {{"mid/sub/a.cpp", "#include \"top/c.h\"\n"}, {"mid/sub/top/c.h", ""}},
         {}},
        {"only sources are read",
         {{"low/notes.txt", "#include \"top/c.h\"\n"}},
         {}},
        // Folders inside a folder tell each other apart like any two folders.
        {"down to a sibling, its own folder, and from the parent into both",
         {{"top/upper/a.cpp", "#include \"top/upper/a.h\"\n#include \"top/base/b.h\"\n#include \"low/l.h\"\n"},
          {"top/t.cpp", "#include \"top/upper/a.h\"\n#include \"top/base/b.h\"\n#include \"top/t.h\"\n"}},
         {}, kNestedTable},
        {"up to a sibling",
         {{"top/base/b.cpp", "#include \"top/base/b.h\"\n#include \"top/upper/a.h\"\n"}},
         {"top/base/b.cpp:2 includes top/upper/a.h: top/base -> top/upper is not an allowed arrow"}, kNestedTable},
        {"up into the parent's own files",
         {{"top/upper/a.cpp", "#include \"top/t.h\"\n"}},
         {"top/upper/a.cpp:1 includes top/t.h: top/upper -> top is not an allowed arrow"}, kNestedTable},
        {"from below into a folder inside a folder",
         {{"low/l.cpp", "#include <top/base/b.h>\n"}},
         {"low/l.cpp:1 includes top/base/b.h: low -> top/base is not an allowed arrow"}, kNestedTable},
        {"through relative paths",
         {{"top/base/b.cpp", "#include \"../upper/a.h\"\n#include \"../t.h\"\n"},
          {"top/upper/a.h", ""},
          {"top/t.h", ""}},
         {"top/base/b.cpp:1 includes ../upper/a.h: top/base -> top/upper is not an allowed arrow",
          "top/base/b.cpp:2 includes ../t.h: top/base -> top is not an allowed arrow"},
         kNestedTable},
        {"a file deeper than any row belongs to the deepest folder with one",
         {{"top/upper/deep/d.cpp", "#include \"top/t.h\"\n"}, {"top/other/o.cpp", "#include \"top/upper/a.h\"\n"}},
         {"top/upper/deep/d.cpp:1 includes top/t.h: top/upper -> top is not an allowed arrow"}, kNestedTable},
        {"a folder without a row of its own inside a parent's is the parent's",
         {{"top/base/b.cpp", "#include \"top/other/o.h\"\n"}},
         {"top/base/b.cpp:1 includes top/other/o.h: top/base -> top is not an allowed arrow"}, kNestedTable},
    };
    for (const auto& c : cases) {
        const CheckResult result = checkTree(c.files, c.table);
        EXPECT_EQ(refusedLines(result), c.refused) << c.name;
        // Without this and the next check, an empty list of refusals could also come from a file
        // that matched no row or a tree that was not read.
        EXPECT_TRUE(result.unplaced.empty()) << c.name;
        EXPECT_EQ(result.failure, "") << c.name;
    }
}

// The table has no row for extra, so its include of low/b.h cannot be judged: the file is listed
// as unplaced and nothing is refused.
TEST(IncludeCheck, NamesFilesInAFolderWithoutARow) {
    const CheckResult result = checkTree({{"low/b.cpp", ""}, {"extra/e.cpp", "#include \"low/b.h\"\n"}});
    EXPECT_EQ(result.unplaced, std::vector<std::string>{"extra/e.cpp"});
    EXPECT_TRUE(result.refused.empty());
}

TEST(IncludeCheck, SaysSoWhenTheTreeCannotBeRead) {
    test::TempDir scratch;
    // The path is never created. Only the path and the colon after it are looked for, which leaves
    // the wording of the reason open.
    const CheckResult result = checkIncludes(scratch.file("absent"), *tableOf(kTable).table);
    EXPECT_NE(result.failure.find(scratch.file("absent") + ": "), std::string::npos) << result.failure;
}

}  // namespace
}  // namespace bw::arrows
