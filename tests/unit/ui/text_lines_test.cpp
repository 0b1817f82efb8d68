/*
 * Checks how a text is split into lines when it is walked by byte offset, forwards from the start
 * and backwards from the last line. Both walks must yield the same line starts, first for small
 * texts held in memory and then for a file several blocks long. Opening paths that are not
 * ordinary files is tested at the end.
 */
#include "ui/viewer/text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "testbbs/test_bbs.h"

namespace bw::ui {
namespace {

// Every line start going down from the top, and going up from the end:
// the two must agree whatever the text's shape.
std::vector<std::int64_t> startsDown(TextLines& lines) {
    std::vector<std::int64_t> starts;
    // The walk ends when next reaches the size of the text, so an empty text gives no starts at
    // all.
    for (std::int64_t at = 0; at < lines.size(); at = lines.next(at)) starts.push_back(at);
    return starts;
}

std::vector<std::int64_t> startsUp(TextLines& lines) {
    std::vector<std::int64_t> starts;
    // An empty text has no last line to begin from.
    if (lines.empty()) return starts;
    for (std::int64_t at = lines.lastLine();; at = lines.previous(at)) {
        // Inserted at the front, so the starts come out in ascending order and compare directly
        // with those found going down.
        starts.insert(starts.begin(), at);
        if (at == 0) break;
    }
    return starts;
}

TEST(TextLines, LinesFoundGoingDownAreTheLinesFoundGoingUp) {
    const std::string full(kViewerLineBytes, 'x');
    // A line end closes a line and does not open an empty one after it, so "one\r\ntwo\r\n" is two
    // lines. A line is cut after kViewerLineBytes bytes, but when the line end follows exactly
    // there, no empty line appears between the two.
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"empty", "", {}},
        {"CR LF ends", "one\r\ntwo\r\n", {"one", "two"}},
        {"no end on the last line", "one\ntwo", {"one", "two"}},
        {"empty lines", "\n\n\nx\n", {"", "", "", "x"}},
        {"a line of exactly the longest length", full + "\nnext\n", {full, "next"}},
        {"one byte longer", full + "y\nnext", {full, "y", "next"}},
        {"three lengths and a bit, no line end", full + full + full + "zz", {full, full, full, "zz"}},
        {"a lone CR stays", "a\rb\n", {"a\rb"}},
    };
    for (const auto& c : cases) {
        platform::TextPages pages = platform::TextPages::ofBytes(c.text);
        TextLines lines(pages);
        const std::vector<std::int64_t> down = startsDown(lines);
        EXPECT_EQ(down, startsUp(lines)) << c.what;
        std::vector<std::string> texts;
        for (std::int64_t start : down) texts.push_back(lines.text(start));
        EXPECT_EQ(texts, c.lines) << c.what;
    }
}

TEST(TextLines, AFileIsReadInBlocksAcrossTheirBorders) {
    test::TempDir dir;
    std::string text;
    std::vector<std::string> expected;
    // The text grows past five blocks. The 0 to 96 dashes vary the line lengths, so block borders
    // fall at differing places within the lines.
    for (int k = 0; text.size() < 5 * platform::TextPages::kBlockSize; ++k) {
        expected.push_back("line " + std::to_string(k) + std::string(static_cast<std::size_t>(k % 97), '-'));
        text += expected.back() + "\r\n";
    }
    const std::string path = dir.path() + "/BIG.TXT";
    testbbs::writeFile(path, text);
    platform::Result<platform::TextPages> pages = platform::TextPages::openFile(path);
    ASSERT_TRUE(pages) << pages.reason();
    TextLines lines(*pages);
    const std::vector<std::int64_t> down = startsDown(lines);
    // Both lists must have the same length before the loop below uses one index for both.
    ASSERT_EQ(down.size(), expected.size());
    EXPECT_EQ(down, startsUp(lines));
    // ASSERT stops at the first wrong line, as one bad start would likely spoil many that follow.
    for (std::size_t k = 0; k < down.size(); ++k) ASSERT_EQ(lines.text(down[k]), expected[k]) << k;
}

TEST(TextLines, OnlyAnOrdinaryFileOpens) {
    test::TempDir dir;
    const platform::Result<platform::TextPages> directory = platform::TextPages::openFile(dir.path());
    EXPECT_FALSE(directory);
    // A directory is turned down with a wording of its own, whereas the missing file below gives
    // the system's message for that error.
    EXPECT_EQ(directory.reason(), "it is not an ordinary file");
    const platform::Result<platform::TextPages> missing = platform::TextPages::openFile(dir.path() + "/NONE.TXT");
    EXPECT_EQ(missing.reason(), "No such file or directory");
}

}  // namespace
}  // namespace bw::ui
