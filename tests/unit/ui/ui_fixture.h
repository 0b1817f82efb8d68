#pragma once
// Shared set-up of the screen tests: a test BBS on disk, a session whose console
// takes its keys from a script, and a record of the screen as it stood at
// every key read.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/session.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "support/recording_command_runner.h"
#include "support/screen_recorder.h"
#include "support/state_home.h"
#include "testbbs/test_bbs.h"

namespace bw::ui::test {

namespace key = platform::key;

using bw::test::ScreenRecorder;
using bw::test::windowText;
using bw::test::PluggableRunner;

inline std::uint8_t attributeOf(platform::ColorPair colors) {
    return static_cast<std::uint8_t>((colors.foreground & 0x0F) | ((colors.background & 0x07) << 4) |
                                     (colors.foreground & 0x80));
}

// The list name of test entry `number`: F001.ZIP, F002.ZIP ... (wider past 999).
inline std::string numberedEntryName(int number) {
    std::string digits = std::to_string(number);
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return "F" + digits + ".ZIP";
}

// The whole window row, trailing blanks removed.
inline std::string windowRow(const platform::Console& console, int row) {
    std::string text = console.rowText(row + 2, 2, 79);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// Whether all 78 cells of a window row carry `attribute`.
inline bool rowHasAttribute(const platform::Console& console, int row, std::uint8_t attribute) {
    for (int column = 2; column <= 79; ++column) {
        if (console.cell(column, row + 2).attribute != attribute) return false;
    }
    return true;
}

class UiTest : public ::testing::Test {
protected:
    UiTest() {
        app.settings.drives.set('C', bbs.driveC());
        app.settings.bbsDirectory = "C:\\LORA\\";
        console.attach(&keys);
        app.helpFilePath = bbs.runDirectory() + "/BRINDLEW.HLP";
    }

    // n areas named "Area <position>", numbered 100 + position.
    static std::vector<testbbs::AreaSpec> numberedAreas(int n) {
        std::vector<testbbs::AreaSpec> areas;
        for (int i = 1; i <= n; ++i) {
            testbbs::AreaSpec area;
            area.name = "Area " + std::to_string(i);
            area.number = static_cast<std::int16_t>(100 + i);
            area.downloadPath = "C:\\FILES\\A" + std::to_string(i) + "\\";
            areas.push_back(area);
        }
        return areas;
    }

    std::uint8_t defaultAttribute() const { return attributeOf(app.settings.defaultColor); }
    std::uint8_t barAttribute() const { return attributeOf(app.settings.barColor); }
    std::uint8_t popupAttribute() const { return attributeOf(app.settings.popupColor); }

    // The window row that carries the bar (0 when none does).
    int barRow(const platform::Console& screen) const {
        for (int row = 1; row <= 21; ++row) {
            if (rowHasAttribute(screen, row, barAttribute())) return row;
        }
        return 0;
    }

    testbbs::TestBbs bbs;
    // Kept edits of an interrupted visit go here, never to a real home.
    bw::test::StateHome stateHome;
    PluggableRunner commands;
    Environment app{commands};
    platform::Console console;
    Session session{app, console};
    ScreenRecorder keys;
};

}  // namespace bw::ui::test
