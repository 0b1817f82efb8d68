// The browser and the list on disk: a list that cannot be read, and a list
// that another program changes while the area is open.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "browser_commands_fixture.h"

namespace bw::ui::test {
namespace {

const std::string kOverwriteQuestion = "Save over it? The version on disk becomes the backup.";

class ListOnDiskCommands : public CommandsTest {
protected:
    const std::vector<std::string> kLines{"FOO.ZIP       The foo", "BAR.ZIP       The bar"};

    void append(const std::string& bytes) const { std::ofstream(listHost(), std::ios::app | std::ios::binary) << bytes; }
};

// A list that exists but cannot be read is shown as the placeholder and is
// never written over: F2 says why, leaving asks nothing.
TEST_F(ListOnDiskCommands, AnUnreadableListIsToldAndNeverWritten) {
    bbs.writeAreas({area});
    std::filesystem::create_directories(listHost());
    keys.push(' ');  // the message on opening
    keys.pushExtended(scan::F2);
    keys.push(' ');
    keys.push(key::Esc);
    browse();
    EXPECT_TRUE(anyScreenShows("FILES.BBS cannot be read: Is a directory.")) << windowLines(keys.screens.front());
    EXPECT_TRUE(anyScreenShows("will not be saved: it exists but could not be")) << windowLines(keys.screens.back());
    EXPECT_TRUE(contains(windowRow(keys.screens.back(), 1), "DUMMY.TXT"));
    EXPECT_EQ(screensWith(kSaveQuestion), 0);
    EXPECT_TRUE(state->leave);
    EXPECT_TRUE(std::filesystem::is_directory(listHost()));
    EXPECT_FALSE(onDisk("FILES.BAK"));
}

// The same for a list the program's user may not read (a child without root's
// privileges, which would read anything).
TEST_F(ListOnDiskCommands, AListWithoutReadPermissionIsNeverWritten) {
    writeArea(kLines);
    openTreeToOthers();
    ::chmod(bbs.host(area.downloadPath).c_str(), 0777);
    ::chmod(listHost().c_str(), 0000);
    const std::string report = inChild(
        [this] {
            keys.push(' ');
            keys.push(key::Esc);
            browse();
            return std::string(anyScreenShows("FILES.BBS cannot be read: Permission denied.") ? "told" : "not told") +
                   (screensWith(kSaveQuestion) == 0 ? " unasked" : " asked");
        },
        {.unprivileged = true});
    if (report == "SKIP") GTEST_SKIP() << "no unprivileged user";
    EXPECT_EQ(report, "told unasked");
    ::chmod(listHost().c_str(), 0644);
    EXPECT_EQ(list(), crlf(kLines));
    EXPECT_FALSE(onDisk("FILES.BAK"));
}

// An upload processor adds an entry while the sysop edits: the save takes it
// into the table and says so, and nothing of either is lost.
TEST_F(ListOnDiskCommands, LinesAppendedMeanwhileJoinTheTable) {
    writeArea(kLines);
    writeFile("NEW.ZIP", 300);
    keys.push('R');
    keys.push('y');  // FOO.ZIP's entry goes
    keys.pushExtended(scan::F2);
    keys.push(' ');  // the message about the added lines
    keys.push(key::Esc);
    open();
    const std::string appended = "NEW.ZIP       Just uploaded\r\n >its second line\r\n";
    append(appended);
    const std::string onDiskBefore = list();
    run();
    EXPECT_TRUE(anyScreenShows("Another program added lines to FILES.BBS")) << windowLines(keys.screens.back());
    EXPECT_TRUE(anyScreenShows("(entry 2)")) << windowLines(keys.screens.back());
    EXPECT_EQ(list(), crlf({"BAR.ZIP       The bar", "NEW.ZIP       Just uploaded", " >its second line"}));
    EXPECT_EQ(backup(), onDiskBefore);
    EXPECT_EQ(names(), (std::vector<std::string>{"BAR.ZIP", "NEW.ZIP"}));
    EXPECT_EQ(app.table[1].size, 300);
    EXPECT_EQ(screensWith(kSaveQuestion), 0);
}

// Any other change asks first; no leaves the file as the other program made
// it, yes writes the table and keeps that version as the backup.
TEST_F(ListOnDiskCommands, AListRewrittenMeanwhileAsksBeforeItIsWrittenOver) {
    writeArea(kLines);
    keys.push('R');
    keys.push('y');
    keys.pushExtended(scan::F2);
    keys.push('n');
    keys.pushExtended(scan::F2);
    keys.push('y');
    keys.push(key::Esc);
    open();
    const std::string rewritten = crlf({"OTHER.ZIP     Sorted by another program", "BAR.ZIP       The bar"});
    testbbs::writeFile(listHost(), rewritten);
    run();
    EXPECT_EQ(screensWith(kOverwriteQuestion), 2);
    EXPECT_EQ(list(), crlf({"BAR.ZIP       The bar"}));
    EXPECT_EQ(backup(), rewritten);
    EXPECT_FALSE(state->isChanged());
}

}  // namespace
}  // namespace bw::ui::test
