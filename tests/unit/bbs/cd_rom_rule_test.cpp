/*
 * Checks that bit 0 of an area's flags alone decides whether its files may be changed: with it
 * set, all five listed changes are refused, and without it all five are allowed, whatever the
 * other bits say.
 */
#include "bbs/cd_rom_rule.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

TEST(CdRomRule, ACdRomAreaAllowsNoChangeToItsFilesAndAnyOtherAreaEvery) {
    const AreaChange changes[] = {AreaChange::DeleteFiles, AreaChange::RedateFiles, AreaChange::RemoveTaggedEntries,
                                  AreaChange::ReceiveFiles, AreaChange::MoveFilesAway};
    const struct {
        std::uint8_t flags;
        bool allows;
    } areas[] = {
        {0x00, true},
        {0x01, false},
        {0xFF, false},
        {0xFE, true},  // only bit 0 marks a CD-ROM
    };
    for (const auto& a : areas) {
        AreaRecord area;
        area.flags = a.flags;
        for (AreaChange change : changes)
            EXPECT_EQ(areaAllows(area, change), a.allows) << "flags " << int(a.flags) << " change " << int(change);
    }
}

}  // namespace
}  // namespace bw
