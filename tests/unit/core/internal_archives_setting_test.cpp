/*
 * Checks that InternalArchives is switched on only by a value that begins with Yes, in any letter
 * case, after a blank. The other lines are accepted without an error and leave it off.
 */
#include <gtest/gtest.h>

#include "core/settings_loader.h"

namespace bw {
namespace {

TEST(InternalArchivesSetting, YesInAnyCaseTurnsItOnAndNothingElseChanges) {
    const struct {
        const char* line;
        bool on;
    } cases[] = {
        {"InternalArchives Yes", true},     {"internalarchives yes", true}, {"INTERNALARCHIVES    YES please", true},
        {"InternalArchives No", false},     {"InternalArchives", false},    {"InternalArchives\tYes", false},
        {";InternalArchives Yes", false},   {"InternalArchives Ye", false},
    };
    for (const auto& c : cases) {
        Settings settings;
        const platform::Result<> applied = applySettingsLine(settings, c.line);
        EXPECT_TRUE(applied) << c.line;
        EXPECT_EQ(settings.internalArchives, c.on) << c.line;
        // ShowAvatar takes a Yes too, so this catches a value stored in the wrong field.
        EXPECT_FALSE(settings.showAvatar) << c.line;
    }
    Settings fresh;
    EXPECT_FALSE(fresh.internalArchives);
}

}  // namespace
}  // namespace bw
