/*
 * Checks the window that lists an archive's members: first the text of a single row, then whole
 * runs of the browser over archives packed for the test. A run opens the area, queues its keys up
 * to Q and lets the browser read them; a copy of the screen is kept at each key read. Each copy
 * therefore shows what the keys before it did, and the tests pick the copies they need afterwards.
 */
#include "ui/browser/archive_window.h"

#include <gtest/gtest.h>

#include "browser_commands_fixture.h"
#include "testbbs/test_archives.h"
#include "ui/browser/area_browser.h"

namespace bw::ui::test {
namespace {

TEST(ArchiveMemberRow, NameSizeAndDateInTheirColumns) {
    const std::time_t noon = testbbs::localNoon(2001, 7, 14);
    const struct {
        std::string stored;
        std::int64_t bytes;
        std::time_t when;
        bool directory;
        std::string name, size, date;  // columns 2-49, 51-61 and 64-77 of the row; 78 stays blank
    } cases[] = {
        // The date as the browser writes it.
        {"TOOL.EXE", 1234, noon, false, "TOOL.EXE", "1234", "14- 7- 1 12:00"},
        {"DOCS/", -1, noon, true, "DOCS/", "<DIR>", "14- 7- 1 12:00"},
        {"NOSIZE", -1, 0, false, "NOSIZE", "?", ""},
        {std::string(60, 'n'), 7, noon, false, std::string(47, 'n') + "\xAF", "7", "14- 7- 1 12:00"},
    };
    // On a text of blanks alone the first erase takes everything and the second starts at npos +
    // 1, which is 0, so an empty date compares as "".
    auto trimmed = [](std::string text) {
        text.erase(0, text.find_first_not_of(' ') == std::string::npos ? text.size() : text.find_first_not_of(' '));
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    };
    for (const auto& c : cases) {
        platform::ArchiveMember member;
        member.name = c.stored;
        // A size of -1 is an unknown one: "?" for a file, "<DIR>" for a directory. A time of 0
        // leaves the date blank.
        member.size = c.bytes;
        member.modified = c.when;
        member.directory = c.directory;
        const std::string row = archiveMemberRow(member);
        // 1 blank, 48 for the name, 1, 11 for the size, 2, 14 for the date and 1 more make 78. A
        // name of 60 is cut to 47 characters and the mark, which together fill the 48.
        ASSERT_EQ(row.size(), 78u);
        EXPECT_EQ(trimmed(row.substr(1, 48)), c.name);
        EXPECT_EQ(row.substr(50, 11), std::string(11 - c.size.size(), ' ') + c.size) << c.stored;
        EXPECT_EQ(trimmed(row.substr(63)), c.date) << c.stored;
        EXPECT_EQ(row.back(), ' ') << "a blank before the frame";
    }
}

class ArchiveWindow : public CommandsTest {
protected:
    ArchiveWindow() {
        commands.target = &runner;
        std::vector<testbbs::ArchiveMember> members;
        // 25 members are more than the 19 rows the window shows, so it has to scroll; names, sizes
        // and days all follow k, so a row tells which member it holds.
        for (int k = 1; k <= 25; ++k) {
            members.push_back({"M" + std::to_string(100 + k) + ".TXT", std::string(static_cast<std::size_t>(k), 'm'),
                               testbbs::localNoon(1996, 3, k)});
        }
        writeArea({"TOOL.ZIP      A tool", "FAKE.ZIP      Not really", "TOOL.ARJ      ARJ's own", "NOTE.TXT      Text"});
        if (!testbbs::packZip(areaHost("TOOL.ZIP"), members)) ADD_FAILURE() << "zip is needed";
        // Begins with the signature of a ZIP file but holds no archive, so it is recognised and
        // then fails to be read.
        bbs.writeAreaFile(area, "FAKE.ZIP", std::string("PK\x03\x04", 4) + std::string(60, 'z'));
        if (!testbbs::packArj(areaHost("TOOL.ARJ"), {{"A.TXT", "a"}})) ADD_FAILURE() << "arj is needed";
        writeFile("NOTE.TXT", 10);
    }

    const platform::Console& lastScreen() const { return keys.last(); }

    // The screens, at each key read, that show the window.
    std::vector<const platform::Console*> windowScreens() const {
        // The pointers lead into keys.screens, so ask for them after the run, when no more screens
        // are added.
        std::vector<const platform::Console*> shown;
        for (const auto& screen : keys.screens) {
            if (contains(windowRow(screen, 1), "TOOL.ZIP: 25 members")) shown.push_back(&screen);
        }
        return shown;
    }

    bw::test::RecordingCommandRunner runner;
};

TEST_F(ArchiveWindow, ShowsTheMembersScrollsAndEscReturnsToTheList) {
    open();
    keys.push('a');
    keys.pushExtended(scan::Down);
    keys.pushExtended(scan::PgDn);
    keys.pushExtended(scan::End);
    keys.pushExtended(scan::Home);
    keys.push(key::Esc);
    keys.push('Q');
    run();
    // Four extended keys give two screens each and Esc one, 9 in all. The even ones show a
    // finished key: 0 the window as opened, 2 after Down, 4 after PgDn, 6 after End, 8 after Home.
    const std::vector<const platform::Console*> shown = windowScreens();
    // From the first half of Down to Esc: an extended key is read in two halves.
    ASSERT_EQ(shown.size(), 9u);
    auto memberRow = [](const platform::Console& screen, int row) { return windowRow(screen, row + 1); };
    const platform::Console& first = *shown[0];
    EXPECT_EQ(windowRow(first, 1), " TOOL.ZIP: 25 members");
    EXPECT_TRUE(rowHasAttribute(first, 1, barAttribute()));
    std::string firstRow = archiveMemberRow({"M101.TXT", 1, testbbs::localNoon(1996, 3, 1), false});
    firstRow.erase(firstRow.find_last_not_of(' ') + 1);  // the window's rows are read without trailing blanks
    EXPECT_EQ(memberRow(first, 1), firstRow);
    EXPECT_TRUE(contains(memberRow(first, 19), "M119.TXT"));
    EXPECT_TRUE(contains(windowRow(first, 21), "Esc returns to the list"));
    EXPECT_TRUE(contains(memberRow(*shown[2], 1), "M101.TXT")) << "Down moves the bar";
    EXPECT_TRUE(rowHasAttribute(*shown[2], 3, barAttribute())) << "the bar on the second member";
    // 25 members less 19 rows leave 6 above the page, so it starts with the seventh.
    EXPECT_TRUE(contains(memberRow(*shown[4], 1), "M107.TXT")) << "PgDn stops at the last page";
    EXPECT_TRUE(contains(memberRow(*shown[6], 19), "M125.TXT")) << "End shows the last member";
    EXPECT_TRUE(contains(memberRow(*shown[8], 1), "M101.TXT")) << "Home goes back to the first";
    // Esc: the list again, nothing run, nothing changed.
    EXPECT_TRUE(contains(windowLines(lastScreen()), "TOOL.ZIP")) << windowLines(lastScreen());
    EXPECT_FALSE(contains(windowRow(lastScreen(), 1), "members"));
    EXPECT_TRUE(runner.commands.empty());
    EXPECT_FALSE(state->isChanged());
}

// Nothing went wrong with the program: each answer is a line in the status
// row, and the next key is the browser's again.
TEST_F(ArchiveWindow, WhatTheWindowCannotShowIsToldInTheStatusRow) {
    // No archiver is configured: the kind of TOOL.ARJ is told all the same.
    writeArea({"FAKE.ZIP      Not really", "TOOL.ARJ      ARJ's own", "NOTE.TXT      Text", "GONE.ZIP      Gone"});
    // Listed with its size, then taken away before A.
    writeFile("GONE.ZIP", 10);
    open();
    ::unlink(areaHost("GONE.ZIP").c_str());
    // Down after the refused A is read by the browser and moves to the next entry; on the last one
    // there is nowhere to go.
    for (int i = 0; i < 4; ++i) {
        keys.push('A');
        keys.pushExtended(scan::Down);
    }
    keys.push('Q');
    run();
    const std::vector<std::string> told = statusLines();
    ASSERT_EQ(told.size(), 4u) << ::testing::PrintToString(told);
    EXPECT_TRUE(told[0].starts_with("FAKE.ZIP cannot be read as an archive: ")) << told[0];
    EXPECT_EQ(told[1], "TOOL.ARJ: ARJ archives open only in an ArchiveShell");
    EXPECT_EQ(told[2], "NOTE.TXT is not an archive this program knows");
    EXPECT_EQ(told[3], "GONE.ZIP is not in the area's directory: nothing to open");
    EXPECT_FALSE(anyScreenShows("members"));
    EXPECT_TRUE(runner.commands.empty());
}

}  // namespace
}  // namespace bw::ui::test
