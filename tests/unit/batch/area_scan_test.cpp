/*
 * Checks which area records a listing takes under given options and a level ceiling. Each row
 * pairs a hand-built record with one of four option sets, and the loop compares the verdict of
 * areaIsListed with the expected one.
 */
#include "batch/area_scan.h"

#include <gtest/gtest.h>

#include <vector>

namespace bw::batch {
namespace {

AreaRecord area(std::uint16_t group, std::uint8_t level, std::uint8_t flags) {
    AreaRecord record;
    record.group = group;
    record.level = level;
    record.flags = flags;
    return record;
}

TEST(AreaIsListed, GroupCdRomAndLevelTests) {
    CommandLineOptions all;
    CommandLineOptions onlyCd;
    onlyCd.listOtherAreas = false;
    CommandLineOptions noCd;
    noCd.listCdAreas = false;
    CommandLineOptions group7;
    group7.groups = parseGroupList("7");

    struct Case {
        AreaRecord area;
        // Refers to the option sets declared above, which therefore have to outlive the table.
        const CommandLineOptions& options;
        std::int32_t maxLevel;
        bool listed;
    };
    // A level passes up to and including maxLevel: 64 passes at 64, 65 does not, and at -1 even
    // level 0 fails. Of the flags only bit 0 makes a CD-ROM area, so 0xFF counts as one and 0xFE
    // does not.
    const std::vector<Case> cases = {
        {area(0, 0, 0), all, 0, true},
        {area(65535, 0, 0), all, 0, true},  // the default takes every group
        {area(0, 1, 0), all, 0, false},
        {area(0, 64, 0), all, 64, true},
        {area(0, 65, 0), all, 64, false},
        {area(0, 0, 0), all, -1, false},
        {area(0, 255, 0), all, 1000, true},
        {area(0, 0, 0x01), onlyCd, 0, true},
        {area(0, 0, 0xFF), onlyCd, 0, true},
        {area(0, 0, 0xFE), onlyCd, 0, false},
        {area(0, 0, 0x01), noCd, 0, false},
        {area(0, 0, 0xFE), noCd, 0, true},
        {area(7, 0, 0), group7, 0, true},
        {area(8, 0, 0), group7, 0, false},
        {area(7, 0, 1), group7, 0, true},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(areaIsListed(c.area, c.options, c.maxLevel), c.listed) << "case " << i;
    }
}

}  // namespace
}  // namespace bw::batch
