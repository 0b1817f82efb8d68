/*
 * Checks the output for files found by a search: a text line, a JSON object and the closing count.
 * Two helpers build the area and file records, and the expected strings fix columns, character
 * conversion and the treatment of files of size 0.
 */
#include "batch/find_hit_lines.h"

#include <gtest/gtest.h>

namespace {

bw::AreaRecord area(std::int16_t number, std::string name) {
    bw::AreaRecord record;
    record.number = number;
    record.name = std::move(name);
    return record;
}

bw::FileRecord entry(std::string name, std::int64_t size, std::string description) {
    bw::FileRecord record;
    record.name = std::move(name);
    record.size = size;
    // A packed DOS date counts years from 1980, so 19 means 1999.
    record.date = (19 << 9) | (12 << 5) | 31;  // 31 December 1999
    record.description = std::move(description);
    return record;
}

TEST(FindHitLines, TextShowsAreaNameSizeDateAndTheFirstLine) {
    // Size 0 prints Off-Line and leaves the date blank. The control bytes before Red vanish, and a
    // name over 12 characters pushes the later columns right.
    const struct {
        bw::FileRecord entry;
        std::string line;
    } cases[] = {
        {entry("FOO.ZIP", 123456, "A fine program\xA7second line"),
         "   12  FOO.ZIP          123456  31-12-99  A fine program\n"},
        {entry("GONE.ZIP", 0, "\x16\x01\x0C" "Red"), "   12  GONE.ZIP       Off-Line            Red\n"},
        {entry("LONGHOSTNAME.TAR.GZ", 5, "x"), "   12  LONGHOSTNAME.TAR.GZ          5  31-12-99  x\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(bw::batch::findHitText(area(12, "Utilities"), c.entry), c.line);
}

TEST(FindHitLines, JsonCarriesTheWholeDescriptionInUtf8) {
    // Byte 82 becomes é in UTF-8, A7 a line break, and the escape byte a visible arrow.
    EXPECT_EQ(bw::batch::findHitJson(3, area(12, "Caf\x82 \"A\""), entry("FOO.ZIP", 7, "Caf\x82\xA7\\two\x1B[2J")),
              "{\"record\":3,\"area\":12,\"areaName\":\"Caf\xC3\xA9 \\\"A\\\"\",\"name\":\"FOO.ZIP\",\"size\":7,"
              "\"date\":\"1999-12-31\",\"offLine\":false,\"description\":\"Caf\xC3\xA9\\n\\\\two\xE2\x86\x90[2J\"}\n");
    EXPECT_EQ(bw::batch::findHitJson(1, area(1, "A"), entry("GONE.ZIP", 0, "")),
              "{\"record\":1,\"area\":1,\"areaName\":\"A\",\"name\":\"GONE.ZIP\",\"size\":0,\"date\":null,"
              "\"offLine\":true,\"description\":\"\"}\n");
}

TEST(FindHitLines, TheCountSaysHowMany) {
    EXPECT_EQ(bw::batch::findCountText(0), "\n0 files found.\n");
    EXPECT_EQ(bw::batch::findCountText(1), "\n1 file found.\n");
    EXPECT_EQ(bw::batch::findCountText(12), "\n12 files found.\n");
}

}  // namespace
