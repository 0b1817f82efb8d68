/*
 * Pins the exact bytes of the text blocks that frame a list: the file header, the heading and
 * footers of an area, and the closing totals. The numbers in them are grouped by formatThousands,
 * which is tested first on its own.
 */
#include "batch/list_blocks.h"

#include <gtest/gtest.h>

#include <string>

namespace bw::batch {
namespace {

// In code page 437 these bytes are the single and the double horizontal line. With the blank in
// front, a rule takes 79 columns.
const std::string kSingle(78, '\xC4');
const std::string kDouble(78, '\xCD');

TEST(FormatThousands, Groups) {
    // The rows on both sides of 2^32 and the largest 64-bit value would expose a narrowing to 32
    // bits.
    const std::pair<std::uint64_t, std::string> cases[] = {
        {0, "0"},
        {7, "7"},
        {12, "12"},
        {999, "999"},
        {1000, "1,000"},
        {1100, "1,100"},
        {12345, "12,345"},
        {123456, "123,456"},
        {1234567, "1,234,567"},
        {4294967295u, "4,294,967,295"},
        {4294967296u, "4,294,967,296"},
        {18446744073709551615u, "18,446,744,073,709,551,615"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(formatThousands(value), text) << value;
}

TEST(ListBlocks, FileHeader) {
    EXPECT_EQ(listFileHeader(), " " + kSingle + "\r\n\r\n   Brindlewicket version 0.25\xE1\r\n\r\n");
}

TEST(ListBlocks, AreaHeader) {
    EXPECT_EQ(areaHeader(7, "Utilities \x84"),
              "\r\n " + kDouble + "\r\n\r\n Area# 7 - Utilities \x84\r\n\r\n " + kSingle + "\r\n\r\n");
    EXPECT_EQ(areaHeader(-3, ""), "\r\n " + kDouble + "\r\n\r\n Area# -3 - \r\n\r\n " + kSingle + "\r\n\r\n");
}

TEST(ListBlocks, Footers) {
    EXPECT_EQ(allFilesAreaFooter(2, 1100),
              "\r\n " + kSingle + "\r\n\r\n 2 file(s) found, with a size of 1,100 bytes.\r\n");
    // Unlike the all-files footer, this one ends with a blank behind the last line break.
    EXPECT_EQ(newFilesAreaFooter(1, 12),
              "\r\n " + kSingle + "\r\n\r\n 1 file(s) found, with a size of 12 bytes.\r\n ");
}

TEST(ListBlocks, ClosingBlock) {
    EXPECT_EQ(closingBlock(0, 0), "\r\n " + kDouble + "\r\n\r\n A total of 0 file(s) found, with a size of 0 bytes.\r\n\r\n " +
                                      kSingle + "\r\n");
}

}  // namespace
}  // namespace bw::batch
