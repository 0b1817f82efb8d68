// What the file operations ask and tell, as the browser shows it: the
// replace question, the progress box, the same-area message, the import and
// picture popups and the failure box, each over the list of an opened area.
#include "ui/browser/browser_operator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "browser_commands_fixture.h"
#include "ui/browser/browser_message.h"
#include "testbbs/test_bbs.h"
#include "ui/screen/popup.h"

namespace bw::ui::test {
namespace {

using fileops::Destination;
using fileops::Transfer;

// The file in the destination and the one arriving, as the question shows them.
const fileops::FileFacts kThere{1234, testbbs::localNoon(1999, 12, 31)};
// The two dates and sizes differ in width on purpose: 31-12-99 fills its columns while " 2- 1-27"
// is padded with blanks, and 1,234,567 needs a second thousands comma.
const fileops::FileFacts kArriving{1234567, testbbs::localNoon(2027, 1, 2)};

// Opens a two-entry area before each test, so that a popup has list rows beneath it. What a box
// looked like while it waited for a key is read from keys.screens, and what stands now is read
// from console.
class BrowserOperatorTest : public CommandsTest {
protected:
    BrowserOperatorTest() {
        writeArea({"DEMO.ZIP      A demo", "OTHER.ZIP     Another"});
        open();
    }

    // Window rows that hold a box's top-left corner.
    static std::vector<int> boxTops(const platform::Console& screen) {
        // Looks for the double-line corner, 0xC9 in the DOS character set. A row is listed once
        // however many corners it holds, rows come in ascending order, and a list with no box over
        // it gives an empty vector.
        std::vector<int> rows;
        for (int row = 1; row <= 21; ++row) {
            if (windowText(screen, 1, row, 78).find('\xC9') != std::string::npos) rows.push_back(row);
        }
        return rows;
    }

    // Built at the first call, because a member initializer would run before the constructor body
    // has opened the area. Later calls return the same object, so a test can follow one box with
    // another on a single operator.
    BrowserOperator& asker() {
        if (!asker_) asker_ = std::make_unique<BrowserOperator>(*state);
        return *asker_;
    }

private:
    std::unique_ptr<BrowserOperator> asker_;
};

TEST_F(BrowserOperatorTest, TheProgressBoxCountsTheBytesInTheWordsOfItsOperation) {
    const struct {
        Transfer operation;
        const char* heading;
    } cases[] = {
        {Transfer::Copy, "\xBA File DEMO.ZIP     is being copied.     \xBA"},
        {Transfer::Move, "\xBA File DEMO.ZIP     is being moved.      \xBA"},
    };
    // Both operations go through one operator, so the second round also checks that the count
    // starts at 0 again after the first ended at 2500.
    for (const auto& c : cases) {
        asker().showTransferStarted(c.operation, "DEMO.ZIP", 2500);
        EXPECT_TRUE(popupAt(console, 18, 8,
                            {boxTop(40), c.heading, "\xBA Total file-size      :    2500         \xBA",
                             "\xBA Total bytes processed:       0         \xBA", boxBottom(40)}));
        // The totals are running sums, not block sizes. The last step is only 452 bytes, yet the
        // final 2500 must still appear in the box.
        for (long long total : {1024LL, 2048LL, 2500LL}) asker().showBytesProcessed(total);
        EXPECT_EQ(windowText(console, 18, 11, 42), "\xBA Total bytes processed:    2500         \xBA");
    }
}

TEST_F(BrowserOperatorTest, TheProgressReachesTheTerminalAtTheFirstBlockAndEvery64KiB) {
    // Drops the frames recorded so far, so that those compared below belong to this transfer
    // alone.
    keys.shown.clear();
    asker().showTransferStarted(Transfer::Copy, "BIG.ZIP", 200 * 1024);
    // 200 calls must give just four frames: the first block, then 65536, 131072 and 196608.
    // Neither the opening box with its 0 nor the final 204800 gets a frame of its own.
    for (long long total = 1024; total <= 200 * 1024; total += 1024) asker().showBytesProcessed(total);
    std::vector<std::string> processed;
    for (const auto& screen : keys.shown) processed.push_back(windowText(screen, 18, 11, 42));
    EXPECT_EQ(processed, (std::vector<std::string>{"\xBA Total bytes processed:    1024         \xBA",
                                                   "\xBA Total bytes processed:   65536         \xBA",
                                                   "\xBA Total bytes processed:  131072         \xBA",
                                                   "\xBA Total bytes processed:  196608         \xBA"}));
}

TEST_F(BrowserOperatorTest, TheReplaceQuestionTakesYOrEnterAsYes) {
    // An extended key arrives as two values, the prefix and a scan code, which is why a row holds
    // a list of keys.
    const struct {
        const char* what;
        std::vector<int> keys;
        bool yes;
    } cases[] = {
        {"N", {'n'}, false},
        {"Esc", {platform::key::Esc}, false},
        {"an extended key", {platform::kExtendedPrefix, scan::Down}, false},
        {"Enter", {platform::key::Enter}, true},
        {"y", {'y'}, true},
    };
    for (const auto& c : cases) {
        for (int key : c.keys) keys.push(key);
        EXPECT_EQ(asker().askReplace("DEMO.ZIP", kThere, kArriving), c.yes) << c.what;
        // The second half of an extended key must be consumed too, or it would answer the question
        // of the next row.
        EXPECT_TRUE(keys.empty()) << c.what;
        EXPECT_TRUE(popupAt(keys.screens.back(), 18, 8,
                            {boxTop(40), "\xBA Caution! The file DEMO.ZIP     already \xBA",
                             "\xBA exists in the destination directory.   \xBA",
                             "\xBA There now:        1,234 bytes 31-12-99 \xBA",
                             "\xBA Arriving:     1,234,567 bytes  2- 1-27 \xBA",
                             "\xBA Replace it with the new file? [Y/n]    \xBA", boxBottom(40)}))
            << c.what;
    }
}

// The name gaps hold an 8.3 name; a longer one ends in the "more" mark and
// keeps the blank before the box's next word.
TEST_F(BrowserOperatorTest, LongNamesAreMarkedInEveryPopup) {
    // The gap is 12 characters wide. TWELVE12.TXT just fills it; STILLHERE.TXT has 13, so its
    // first 11 are kept and the mark takes the twelfth place.
    const struct {
        std::string name;
        std::string question;
        std::string progress;
        std::string fileId;
        std::string picture;
    } cases[] = {
        {"TWELVE12.TXT", "\xBA Caution! The file TWELVE12.TXT already \xBA",
         "\xBA File TWELVE12.TXT is being copied.     \xBA", "\xBA Reading FILE_ID.DIZ from TWELVE12.TXT \xBA",
         "\xBA Reading picture size of TWELVE12.TXT \xBA"},
        {"STILLHERE.TXT", "\xBA Caution! The file STILLHERE.T\xAF already \xBA",
         "\xBA File STILLHERE.T\xAF is being copied.     \xBA", "\xBA Reading FILE_ID.DIZ from STILLHERE.T\xAF \xBA",
         "\xBA Reading picture size of STILLHERE.T\xAF \xBA"},
        {"VERY-LONG-FILENAME.TAR.GZ", "\xBA Caution! The file VERY-LONG-F\xAF already \xBA",
         "\xBA File VERY-LONG-F\xAF is being copied.     \xBA", "\xBA Reading FILE_ID.DIZ from VERY-LONG-F\xAF \xBA",
         "\xBA Reading picture size of VERY-LONG-F\xAF \xBA"},
    };
    for (const auto& c : cases) {
        // Only the replace question reads a key. The other three popups return at once, so their
        // text is taken from the console and not from a screen saved at a key read.
        keys.push('y');
        asker().askReplace(c.name, kThere, kArriving);
        EXPECT_EQ(windowText(keys.screens.back(), 18, 9, 42), c.question) << c.name;
        asker().showTransferStarted(Transfer::Copy, c.name, 3);
        EXPECT_EQ(windowText(console, 18, 9, 42), c.progress) << c.name;
        asker().showReadingFileId(c.name);
        EXPECT_EQ(windowText(console, 20, 10, 41), c.fileId) << c.name;
        asker().showReadingPictureSize(c.name);
        EXPECT_EQ(windowText(console, 20, 10, 40), c.picture) << c.name;
    }
}

TEST_F(BrowserOperatorTest, TheImportPopupIsOnTheTerminalWithTheCursorBelowIt) {
    keys.shown.clear();
    asker().showReadingFileId("DEMO.ZIP");
    // Stops the test here when no frame was sent, since back() on an empty vector is undefined.
    ASSERT_FALSE(keys.shown.empty());
    EXPECT_TRUE(popupAt(keys.shown.back(), 20, 9,
                        {boxTop(39), "\xBA Reading FILE_ID.DIZ from DEMO.ZIP     \xBA", boxBottom(39)}));
    // What the archiver writes starts at the left edge below the popup.
    EXPECT_EQ(console.whereX(), 1);
    // The popup has three rows, 9 to 11, so row 12 is the first one free.
    EXPECT_EQ(console.whereY(), 12);
}

TEST_F(BrowserOperatorTest, ThePicturePopup) {
    asker().showReadingPictureSize("README.TXT");
    EXPECT_TRUE(popupAt(console, 20, 9,
                        {boxTop(38), "\xBA Reading picture size of README.TXT   \xBA", boxBottom(38)}));
}

TEST_F(BrowserOperatorTest, TheCurrentAreaIsRefusedInTheWordsOfTheOperation) {
    const struct {
        Transfer operation;
        const char* text;
    } cases[] = {
        {Transfer::Copy, "\xBA You can't copy to the current file-area! \xBA"},
        {Transfer::Move, "\xBA You can't move to the current file-area! \xBA"},
    };
    for (const auto& c : cases) {
        keys.pushExtended(scan::Down);  // an extended key is read whole
        asker().tellSameArea(c.operation);
        EXPECT_TRUE(keys.empty());
        // The bottom border says that the box waits for a key.
        const std::string bottom =
            "\xC8" + std::string(13, '\xCD') + " Press any key " + std::string(14, '\xCD') + "\xBC";
        // The border text keeps the box's width: 13 + 15 + 14 makes the 42 columns of the top
        // border.
        EXPECT_TRUE(popupAt(keys.screens.back(), 17, 9, {boxTop(42), c.text, bottom}));
    }
}

// A failure is told over a clean list, not over the question or the progress
// box that came before it, and its own box goes once the key is read.
TEST_F(BrowserOperatorTest, AFailureNeverStandsOverAnEarlierBox) {
    keys.push('y');
    keys.push(' ');
    // The screens are counted from here, so the indexes below hold whatever was recorded earlier.
    const std::size_t before = keys.screens.size();
    asker().askReplace("DEMO.ZIP", kThere, kArriving);
    asker().showTransferStarted(Transfer::Move, "DEMO.ZIP", 5);
    asker().tellFailure({"Unable to move DEMO.ZIP.", "Adding its entry to C:\\FILES\\DST\\FILES.BBS failed."});
    // Two keys, two screens: the question and the failure each wait for one, the progress box
    // between them does not. The check must stop the test, because the lines below index both
    // screens.
    ASSERT_EQ(keys.screens.size(), before + 2);
    EXPECT_EQ(boxTops(keys.screens[before]), std::vector<int>{8}) << "the question";
    const platform::Console& failure = keys.screens[before + 1];
    // The question and the progress box start at row 8, so one left standing would show here as
    // {8, 9}.
    EXPECT_EQ(boxTops(failure), std::vector<int>{9}) << "only the failure's box";
    EXPECT_TRUE(contains(windowRow(failure, 1), "DEMO.ZIP")) << "over the list";
    EXPECT_TRUE(contains(windowLines(failure), "Unable to move DEMO.ZIP."));
    // The console is looked at after the key was read, when the failure's box must have gone as
    // well.
    EXPECT_TRUE(boxTops(console).empty());
    EXPECT_TRUE(contains(windowRow(console, 2), "Another")) << "the list again";
}

// A reason longer than the box is wide is broken at blanks over more lines;
// nothing of it is lost.
TEST_F(BrowserOperatorTest, ALongFailureIsWrappedNotCut) {
    const std::string reason = "Adding its entry to C:\\LISTS\\A-VERY-LONG-DIRECTORY-NAME\\ANOTHER-LEVEL\\HAMRADIO.BBS "
                               "failed: No such file or directory.";
    // Guards the test's own premise: a reason that fits in 74 columns would never be broken, and
    // the checks below would prove nothing.
    ASSERT_GT(reason.size(), 74u);
    keys.push(' ');
    asker().tellFailure({"Unable to copy DEMO.ZIP.", reason});
    const std::string shown = windowLines(keys.screens.back());
    // The wanted lines come from wrapMessage itself, so this checks that the box uses width 74 and
    // shows every line; where the breaks fall is tested with wrapMessage.
    for (const std::string& line : wrapMessage({"Unable to copy DEMO.ZIP.", reason}, 74)) {
        EXPECT_TRUE(contains(shown, line)) << line;
    }
    // Does not depend on wrapMessage. The path takes 62 columns, so a line filled to 74 would take
    // "failed: No" up behind it and split this sentence.
    EXPECT_TRUE(contains(shown, "failed: No such file or directory."));
}

TEST_F(BrowserOperatorTest, TheDestinationIsNoneWhenTheSelectorIsLeftAndMissingWithoutSysfileDat) {
    // A second area is needed so that Down from area 1 has somewhere to go.
    bbs.writeAreas({area, area});
    keys.push(platform::key::Esc);
    EXPECT_EQ(asker().chooseDestination(1), Destination::none());
    keys.pushExtended(scan::Down);
    keys.push(platform::key::Enter);
    EXPECT_EQ(asker().chooseDestination(1), Destination::area(2));
    std::filesystem::remove(bbs.host("C:\\LORA\\SYSFILE.DAT"));
    // No key is scripted for this call, so the missing file has to be noticed before the selector
    // waits for one, even though the two calls before it found the file.
    EXPECT_EQ(asker().chooseDestination(1), Destination::areaFileMissing());
    EXPECT_TRUE(keys.empty());
}

}  // namespace
}  // namespace bw::ui::test
