/*
 * Follows help text from its source to the screen: sources are compiled into a binary help file,
 * the file is drawn in a fixed box, and the characters on the console are compared. The fixture
 * joins a console to scripted keys that keep a copy of the screen at each key read, so a test
 * pushes its keys first, calls show, and then checks the kept screens or what is left on the
 * console. Some help files are built byte by byte instead. Further tests check plain printing to
 * standard output, the compiler's bytes and messages, and the help file of the build.
 */
#include "ui/help/help_viewer.h"
#include "ui/screen/popup.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "helpc/help_compiler.h"
#include "platform/console.h"
#include "support/scripted_keys.h"
#include "support/child_process.h"
#include "support/temp_dir.h"
#include "testbbs/test_bbs.h"

namespace bw::ui {
namespace {

using platform::Console;

// The box is 76 columns wide, 74 between two corners, and stands in window columns 2 to 77. The
// bytes are the double line characters of code page 437.
const std::string kTopBorder = "\xC9" + std::string(74, '\xCD') + "\xBB";
const std::string kEmptyBoxRow = "\xBA" + std::string(74, ' ') + "\xBA";
const std::string kBottomBorder = "\xC8" + std::string(74, '\xCD') + "\xBC";
// 28 characters, expected from window column 48 to 75, the last text column, on row 19, the last
// row inside the box.
const std::string kPrompt = "Press any key to continue...";

// The compiler is looked for in the directory of the program that BW_BINARY names, so both have to
// be built into the same place.
std::string helpCompilerPath() {
    return (std::filesystem::path(BW_BINARY).parent_path() / "bw-helpc").string();
}

// Binary mode keeps the bytes as given, which the help file layouts need. An existing file is
// replaced, so tests may reuse a path.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

using testbbs::readFile;

// A hand-made help file, for layouts the compiler never writes.
struct RawRecord {
    // Written as four bytes, low byte first, while the index keeps a topic in only two.
    std::int32_t topic;
    std::string text;   // up to 73 bytes; exactly 73 leaves no zero byte
};
// Builds an index of 64 bytes, 16 entries of four bytes each, and then 77 bytes per record: 4 of
// topic and 73 of text. An index entry is a 16-bit topic and the 16-bit number of its first
// record, both low byte first, so {95, 1000} becomes 5F 00 E8 03. Pairs after the sixteenth are
// ignored.
std::string rawHelpFile(const std::vector<std::pair<int, int>>& index, const std::vector<RawRecord>& records) {
    std::string bytes(64, '\0');
    for (int i = 0; i < 16; ++i) {
        // An unused entry carries topic -1, stored as FF FF, and record 0.
        int topic = i < static_cast<int>(index.size()) ? index[i].first : -1;
        int first = i < static_cast<int>(index.size()) ? index[i].second : 0;
        bytes[4 * i] = static_cast<char>(topic & 0xFF);
        bytes[4 * i + 1] = static_cast<char>((topic >> 8) & 0xFF);
        bytes[4 * i + 2] = static_cast<char>(first & 0xFF);
        bytes[4 * i + 3] = static_cast<char>((first >> 8) & 0xFF);
    }
    for (const RawRecord& r : records) {
        // The shifts work on the unsigned value, so a negative topic gives its two's complement
        // bytes: -3 becomes FD FF FF FF.
        auto v = static_cast<std::uint32_t>(r.topic);
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        std::string text = r.text;
        // Pads with zero bytes or cuts to 73, so that record k starts at 64 + 77 * k whatever its
        // text.
        text.resize(73, '\0');
        bytes += text;
    }
    return bytes;
}

// Keys from a script, and a copy of the screen each time a key is awaited.
class RecordingKeys : public bw::test::ScriptedKeys {
public:
    using ScriptedKeys::ScriptedKeys;
    void present(const Console& console) override {
        // The base class still gets its call; the copy comes on top of it. Console rows count from
        // 1 and the vector from 0, so screen row 5 is at index 4.
        ScriptedKeys::present(console);
        std::vector<std::string> rows;
        for (int row = 1; row <= platform::kScreenRows; ++row) rows.push_back(console.rowText(row));
        screens.push_back(rows);
    }
    // Grows by one for each key code read, so an extended key adds two. A display that does not
    // wait adds none, and tests use that to show that no key was asked for.
    std::vector<std::vector<std::string>> screens;  // [screen][row - 1]
};

// Gives each test a console with a working window of 78 columns by 21 rows. windowText reads the
// console as it is now, screenText a copy from keys.screens, and both take window positions
// counted from 1.
class HelpViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before show, because the key reads and the screen copies go through the
        // attached keys.
        console.attach(&keys);
        // The working window of the main frame.
        console.setWindow(2, 3, 79, 23);
    }

    // Window positions of the working window in screen terms.
    static constexpr int kLeft = 2, kTop = 3;
    // Window position (1, 1) is screen column 2, row 3, and the end column is inclusive: column 4,
    // row 3 with length 6 reads screen row 5, columns 5 to 10. The offsets are fixed, so a test
    // that moves the window has to use screen positions itself.
    std::string windowText(int column, int row, std::size_t length) const {
        return console.rowText(kTop + row - 1, kLeft + column - 1, kLeft + column - 1 + static_cast<int>(length) - 1);
    }
    // Subtracts one more than windowText in both directions, because the kept rows and their
    // characters count from 0.
    static std::string screenText(const std::vector<std::string>& screen, int column, int row, std::size_t length) {
        return screen[kTop + row - 2].substr(kLeft + column - 2, length);
    }
    // The box covers window rows 2 to 20: a border at each end and 17 text rows, 3 to 19, between
    // them.
    void expectEmptyBox() const {
        EXPECT_EQ(windowText(2, 2, 76), kTopBorder);
        for (int row = 3; row <= 19; ++row) EXPECT_EQ(windowText(2, row, 76), kEmptyBoxRow) << "row " << row;
        EXPECT_EQ(windowText(2, 20, 76), kBottomBorder);
    }

    // Compiles a UTF-8 source with the real bw-helpc into the temporary directory.
    std::string compile(const std::string& source) {
        // Both names are fixed, so a second call in one test replaces the source and the output of
        // the first.
        const std::string sourcePath = dir.file("topic.txt");
        const std::string output = dir.file("BRINDLEW.HLP");
        writeFile(sourcePath, source);
        auto result = test::runChild({helpCompilerPath(), output, sourcePath}, {});
        // An ASSERT would not compile in a function that returns a value. A failed run is reported
        // here and the test goes on with the path.
        EXPECT_EQ(result.exitCode, 0);
        return output;
    }

    void show(const std::string& path, int topic) { showHelpTopic(console, settings, path, topic); }

    test::TempDir dir;
    Settings settings;
    // Declared before console, which is given a pointer to it, so that it is destroyed after
    // console.
    RecordingKeys keys;
    Console console;
};

// Both ends are included.
std::string numberedLines(int from, int to) {
    std::string text;
    for (int i = from; i <= to; ++i) text += "Line " + std::to_string(i) + "\n";
    return text;
}

// Each page has ten lines in window rows 3 to 12, so row 13 has to be an empty box row on both.
TEST_F(HelpViewerTest, PagesWaitForAKeyAndTheBoxIsClearedBetweenThem) {
    const std::string path = compile("@topic 7\n" + numberedLines(1, 10) + "@page\n" + numberedLines(11, 20));
    keys.pushExtended(platform::scan::Down);  // read whole: one press ends the first page
    keys.push('x');
    show(path, 7);

    EXPECT_TRUE(keys.empty());
    // Three reads: the extended key's two codes, then the plain key.
    ASSERT_EQ(keys.screens.size(), 3u);
    const auto& first = keys.screens[0];
    EXPECT_EQ(screenText(first, 2, 2, 76), kTopBorder);
    // The frame tells which page this is.
    EXPECT_EQ(screenText(first, 2, 20, 76), boxBottomWithNote(74, " page 1 of 2 "));
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(screenText(first, 4, i + 2, 8), "Line " + std::to_string(i) + std::string(8 - 5 - std::to_string(i).size(), ' '));
    EXPECT_EQ(screenText(first, 3, 3, 1), " ");
    EXPECT_EQ(screenText(first, 2, 13, 76), kEmptyBoxRow);
    EXPECT_EQ(screenText(first, 48, 19, kPrompt.size()), kPrompt);

    // Screens 0 and 1 both belong to the first page, one for each code of the Down key, so the
    // second page is at index 2.
    const auto& second = keys.screens[2];
    EXPECT_EQ(screenText(second, 2, 20, 76), boxBottomWithNote(74, " page 2 of 2 "));
    for (int i = 11; i <= 20; ++i) EXPECT_EQ(screenText(second, 4, i - 10 + 2, 7), "Line " + std::to_string(i));
    EXPECT_EQ(screenText(second, 2, 13, 76), kEmptyBoxRow);
    EXPECT_EQ(screenText(second, 48, 19, kPrompt.size()), kPrompt);

    // The box and its text stand in the popup colours, and stay selected.
    const std::uint8_t popup = 0x4F;  // white on red
    // These two cells are the upper left corner of the box and the first character of its text.
    EXPECT_EQ(console.cell(kLeft + 1, kTop + 1).attribute, popup);
    EXPECT_EQ(console.cell(kLeft + 3, kTop + 2).attribute, popup);
    EXPECT_EQ(console.attribute(), popup);
    // Nothing outside the box was touched.
    EXPECT_EQ(windowText(1, 1, 78), std::string(78, ' '));
    // Window column 1 lies just left of the box and has to keep the console's usual grey on black.
    EXPECT_EQ(console.cell(kLeft, kTop + 1).attribute, 0x07);
    EXPECT_EQ(windowText(1, 21, 78), std::string(78, ' '));
}

TEST_F(HelpViewerTest, PgUpAndUpTurnBackAPageAndOnTheFirstPageStay) {
    const std::string path =
        compile("@topic 7\n" + numberedLines(1, 3) + "@page\n" + numberedLines(4, 6) + "@page\n" + numberedLines(7, 9));
    keys.push(' ');                           // page 1 -> 2
    keys.push(' ');                           // 2 -> 3
    keys.pushExtended(platform::scan::PgUp);  // 3 -> 2
    keys.pushExtended(platform::scan::Up);    // 2 -> 1
    keys.pushExtended(platform::scan::Up);    // stays on 1
    keys.push(' ');                           // 1 -> 2
    keys.push(platform::key::Esc);            // closes on any page
    show(path, 7);

    EXPECT_TRUE(keys.empty());
    // The page each key was read on; an extended key is read as two.
    const std::vector<std::string> firstLines = {"Line 1", "Line 4", "Line 7", "Line 7", "Line 4", "Line 4",
                                                 "Line 1", "Line 1", "Line 1", "Line 4"};
    // Seven presses make ten reads: four plain keys and three extended ones of two codes each.
    // This is an ASSERT because the loop below uses the same index for both vectors.
    ASSERT_EQ(keys.screens.size(), firstLines.size());
    for (std::size_t i = 0; i < firstLines.size(); ++i)
        EXPECT_EQ(screenText(keys.screens[i], 4, 3, 6), firstLines[i]) << "read " << i;
    EXPECT_EQ(screenText(keys.screens[2], 2, 20, 76), boxBottomWithNote(74, " page 3 of 3 "));
    // Turning back shows the page whole again, nothing of the later one left.
    EXPECT_EQ(screenText(keys.screens[4], 4, 6, 6), "      ");
}

// Both pages run through at once, so the second is what stays on the console. The longer line of
// the first page would show its tail behind the second if the box were not cleared in between, and
// the comparison of the whole row would catch it.
TEST_F(HelpViewerTest, TopicsFromNinetyOnNeverWaitEvenAcrossPages) {
    const std::string path = compile(
        "@topic 91\nFirst page, a long line that reaches further than the second\n@page\n"
        "Second page \xC3\x9F\n");
    show(path, 91);  // an empty script: any key read would throw
    EXPECT_EQ(keys.screens.size(), 0u);
    EXPECT_EQ(windowText(4, 3, 14), "Second page \xE1 ");
    // One side, a blank, 13 characters of text, 60 blanks and the other side make 76.
    EXPECT_EQ(windowText(2, 3, 76), "\xBA Second page \xE1" + std::string(60, ' ') + "\xBA");
    EXPECT_EQ(windowText(48, 19, kPrompt.size()), std::string(kPrompt.size(), ' '));
}

// The window starts one row higher here, so the box runs from screen row 3 to 21. windowText has
// the usual window built in and would read one row too low, hence the direct screen positions.
TEST_F(HelpViewerTest, ClosingScreenWindowKeepsTheBoxInsideIt) {
    const std::string path = compile("@topic 91\nGoodbye\n");
    console.setWindow(2, 2, 79, 23);
    show(path, 91);
    EXPECT_EQ(console.rowText(3, 3, 78), kTopBorder);
    EXPECT_EQ(console.rowText(4, 5, 11), "Goodbye");
    EXPECT_EQ(console.rowText(21, 3, 78), kBottomBorder);
}

// Topic 42 lies below 90, where a topic with text waits for a key. The script is empty, so a wait
// for a topic without text would fail the test.
TEST_F(HelpViewerTest, ATopicNotInTheFileShowsTheEmptyBoxWithoutWaiting) {
    const std::string path = compile("@topic 7\nSeven\n");
    console.clearWindow();
    show(path, 42);
    expectEmptyBox();
    EXPECT_EQ(keys.screens.size(), 0u);
}

// The message follows the waiting rule of the topics: topic 10 takes the one key, topic 91 takes
// none, so the number of screens is still 1 after the second call.
TEST_F(HelpViewerTest, AMissingFileIsToldInTheBox) {
    keys.push(' ');
    show(dir.file("NOFILE.HLP"), 10);
    EXPECT_EQ(windowText(4, 3, 64), "No help can be shown: the help file NOFILE.HLP is missing.      ");
    // And where it is looked for.
    EXPECT_EQ(windowText(4, 4, 64), "It belongs beside BRINDLEW.CFG, or in the share directory of the");
    EXPECT_EQ(windowText(4, 5, 54), "installation (brindlewicket --help names both places).");
    // It waits for a key and says so on its bottom border, not in the text.
    EXPECT_EQ(windowText(2, 20, 76),
              "\xC8" + std::string(29, '\xCD') + " Press any key " + std::string(30, '\xCD') + "\xBC");
    // The place where a topic's own prompt would stand stays blank.
    EXPECT_EQ(windowText(48, 19, 28), std::string(28, ' '));
    EXPECT_EQ(keys.screens.size(), 1u);
    // The closing screen's topic tells it too, without waiting.
    console.clearWindow();
    show(dir.file("NOFILE.HLP"), 91);
    EXPECT_EQ(windowText(4, 3, 58), "No help can be shown: the help file NOFILE.HLP is missing.");
    EXPECT_EQ(windowText(2, 20, 76), kBottomBorder) << "it does not wait, so it says nothing of a key";
    EXPECT_EQ(keys.screens.size(), 1u);
}

// The key comes on page 1 of 3, so there is a single read and the first page is left on the
// console.
TEST_F(HelpViewerTest, EscClosesTheHelpOnAnyPage) {
    const std::string path = compile("@topic 20\nFirst page\n@page\nSecond page\n@page\nThird page\n");
    keys.push(27);
    show(path, 20);
    EXPECT_EQ(keys.screens.size(), 1u);
    EXPECT_EQ(windowText(4, 3, 10), "First page");
    EXPECT_TRUE(keys.empty());
}

// Topic 95 does not wait, so no case needs a key. Records that are whole in the file are shown,
// and the row after the last of them has to be blank.
TEST_F(HelpViewerTest, DamagedFilesNeverReadPastTheirEnd) {
    // Five lines and the end mark make six records. The cut at 64 + 77 * 3 + 30 leaves three whole
    // ones and 30 bytes of the fourth, which must not appear although its text lies within those
    // bytes.
    const std::string good = readFile(compile("@topic 95\n" + numberedLines(1, 5)));
    struct Case { std::string name; std::string bytes; std::vector<std::string> shown; };
    const std::vector<Case> cases = {
        {"cut inside a record", good.substr(0, 64 + 77 * 3 + 30), {"Line 1", "Line 2", "Line 3"}},
        {"index only", good.substr(0, 64), {}},
        {"first record beyond the end", rawHelpFile({{95, 1000}}, {{95, "x"}}), {}},
        {"first record before the start", rawHelpFile({{95, -2}}, {{95, "x"}}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("DAMAGED.HLP");
        writeFile(path, c.bytes);
        // Removes what the case before drew, so that any text found afterwards comes from this
        // show.
        console.clearWindow();
        show(path, 95);
        for (std::size_t i = 0; i < c.shown.size(); ++i)
            EXPECT_EQ(windowText(4, 3 + static_cast<int>(i), c.shown[i].size()), c.shown[i]);
        EXPECT_EQ(windowText(4, 3 + static_cast<int>(c.shown.size()), 72), std::string(72, ' '));
    }
    // Cut inside the index: no help file at all, and the box says it cannot be read.
    const std::string path = dir.file("DAMAGED.HLP");
    // 30 bytes are less than the 64 that the index takes.
    writeFile(path, good.substr(0, 30));
    console.clearWindow();
    show(path, 95);
    EXPECT_EQ(windowText(4, 3, 63), "No help can be shown: the help file DAMAGED.HLP cannot be read.");
}

// Only the page mark takes a key: "alpha" waits there, while "beta" runs into the end of the file
// and stays on the screen. One key is therefore enough, although topic 8 is below 90.
TEST_F(HelpViewerTest, ATopicWithoutEndMarkIsShownToTheEndOfTheFileWithoutAFinalWait) {
    const std::string path = dir.file("NOEND.HLP");
    writeFile(path, rawHelpFile({{8, 0}}, {{8, "alpha"}, {8, "<EOP>"}, {8, "beta"}}));
    keys.push(' ');
    show(path, 8);
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(keys.screens.size(), 1u);
    EXPECT_EQ(windowText(4, 3, 4), "beta");
}

TEST_F(HelpViewerTest, IndexEntriesAddUpAndForeignEndMarksStopTheDisplay) {
    // Records 0-2 are decoys; two entries for topic 93 add up to record 3.
    const std::string summed = dir.file("SUM.HLP");
    // 1 + 2 = 3 is the record "right". Using only one of the two entries would put "decoy 1" or
    // "decoy 2" on the first row.
    writeFile(summed, rawHelpFile({{93, 1}, {4, 0}, {93, 2}},
                                  {{93, "decoy 0"}, {93, "decoy 1"}, {93, "decoy 2"}, {93, "right"}, {93, "<EOH>"}}));
    show(summed, 93);
    EXPECT_EQ(windowText(4, 3, 5), "right");
    EXPECT_EQ(windowText(4, 4, 5), "     ");

    // No entry for topic 96: from record 0, the other topic's records are
    // skipped, and its end mark ends the display (without a wait).
    const std::string unindexed = dir.file("NOINDEX.HLP");
    writeFile(unindexed, rawHelpFile({{1, 0}}, {{1, "one"}, {96, "mine"}, {1, "<EOH>"}, {96, "after"}, {96, "<EOH>"}}));
    console.clearWindow();
    show(unindexed, 96);
    // "mine" on the first row shows that "one" was skipped, and the blank row below it that
    // "after" was not reached.
    EXPECT_EQ(windowText(4, 3, 5), "mine ");
    EXPECT_EQ(windowText(4, 4, 5), "     ");
    EXPECT_EQ(keys.screens.size(), 0u);
}

TEST_F(HelpViewerTest, TextIsDrawnAsGlyphsAndUnterminatedRecordsAreCutAt72) {
    const std::string path = dir.file("GLYPHS.HLP");
    // Each of these control codes has to take one cell like a letter. If one were acted on, the
    // text would shift or break, or the beep count would rise.
    const std::string controls = "bell\a esc\x1B bs\b cr\r lf\n end";
    writeFile(path, rawHelpFile({{94, 0}}, {{94, std::string(73, 'X')}, {94, controls}, {94, "<EOH>"}}));
    show(path, 94);
    EXPECT_EQ(windowText(4, 3, 72), std::string(72, 'X'));
    // Window column 76 is the blank beside the border, where a 73rd X would land.
    EXPECT_EQ(windowText(76, 3, 2), " \xBA");
    EXPECT_EQ(windowText(4, 4, controls.size()), controls);
    EXPECT_EQ(keys.beeps, 0);
    EXPECT_EQ(windowText(2, 20, 76), kBottomBorder);
}

TEST_F(HelpViewerTest, LinesBeyondTheBoxAreNotDrawn) {
    const std::string path = dir.file("LONG.HLP");
    std::vector<RawRecord> records;
    // Nineteen lines meet 17 text rows. Without a limit "row 18" would overwrite the bottom border
    // in window row 20, and "row 19" the word written below the box in row 21.
    for (int i = 1; i <= 19; ++i) records.push_back({97, "row " + std::to_string(i)});
    writeFile(path, rawHelpFile({{97, 0}}, records));
    console.gotoXY(1, 21);
    console.write("below");
    show(path, 97);
    EXPECT_EQ(windowText(4, 19, 6), "row 17");
    EXPECT_EQ(windowText(2, 20, 76), kBottomBorder);
    EXPECT_EQ(windowText(1, 21, 6), "below ");
}

// Standard output while `body` runs, whatever layer writes it.
template <class Body>
std::string captureStdout(Body body) {
    test::TempDir capture;
    // Text still buffered from before would otherwise be flushed into the capture file.
    std::fflush(stdout);
    const int saved = dup(1);
    const int fd = open(capture.file("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Redirects descriptor 1 itself, so stdio output and direct writes both land in the file. fd
    // can be closed afterwards, because descriptor 1 keeps the file open.
    dup2(fd, 1);
    close(fd);
    body();
    // Has to run before descriptor 1 is restored, or text that body left in the buffer would go to
    // the real output.
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    return readFile(capture.file("out"));
}

TEST_F(HelpViewerTest, PlainPrintingGivesTheLinesInUtf8WithABlankLineBetweenPages) {
    // The text is turned into code page 437 for the file and has to come back as the same UTF-8.
    // The page mark becomes an empty line, and topic 6 must not follow topic 5.
    const std::string path = compile("@topic 5\nUsage \xC2\xBB here\n@page\n\xE2\x88\x9A done\n@topic 6\nother\n");
    bool ok = false;
    const std::string out = captureStdout([&] { ok = printHelpTopicPlain(path, 5); });
    EXPECT_TRUE(ok);
    EXPECT_EQ(out, "Usage \xC2\xBB here\n\n\xE2\x88\x9A done\n");

    // Both start as true, so the checks below pass only if the calls return false.
    bool missingTopic = true, missingFile = true;
    const std::string none = captureStdout([&] {
        missingTopic = printHelpTopicPlain(path, 42);
        missingFile = printHelpTopicPlain(dir.file("NOFILE.HLP"), 5);
    });
    EXPECT_FALSE(missingTopic);
    EXPECT_FALSE(missingFile);
    EXPECT_EQ(none, "");
}

// Topic 5 takes records 0 to 5, counting the page mark, the empty line and the end mark, and topic
// -3 takes 6 and 7. The comment and the blank line before the first topic give no record.
TEST(HelpCompilerTest, WritesTheIndexAndRecordsInCp437) {
    auto result = helpc::compileHelp({{"a.txt", "@# comment\n\n@topic 5\n\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 "
                                                 "0.25\xC3\x9F \xC2\xBB \xE2\x88\x9A \xE2\x94\x80\r\n@@at\n@page\n\nx\n"},
                                      {"b.txt", "@topic -3\ny\n"}});
    ASSERT_TRUE(result.ok) << result.error;
    const std::string& b = result.bytes;
    ASSERT_EQ(b.size(), 64u + 77 * 8);
    // Three index entries: topic 5 at record 0, topic -3 as FD FF at record 6, and an unused one.
    // The length is passed because the literal contains zero bytes, which would otherwise end it.
    EXPECT_EQ(b.substr(0, 12), std::string("\x05\x00\x00\x00\xFD\xFF\x06\x00\xFF\xFF\x00\x00", 12));
    const auto record = [&](int k) { return b.substr(64 + 77 * k, 77); };
    EXPECT_EQ(record(0).substr(0, 4), std::string("\x05\x00\x00\x00", 4));
    // Each UTF-8 character has become one byte, 15 in all, and the carriage return at the line end
    // is gone.
    EXPECT_EQ(record(0).substr(4), std::string("\xC9\xCD\xBB 0.25\xE1 \xAF \xFB \xC4") + std::string(73 - 15, '\0'));
    // A doubled @ at the start of a line stands for one literal @, so "@@at" is stored as "@at".
    const std::vector<std::string> texts = {"@at", "<EOP>", "", "x", "<EOH>", "y", "<EOH>"};
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(record(k).substr(4), texts[k - 1] + std::string(73 - texts[k - 1].size(), '\0'));
    EXPECT_EQ(record(6).substr(0, 4), std::string("\xFD\xFF\xFF\xFF", 4));
}

// The limits are 72 characters and 16 lines, as the last of the 17 text rows is kept for the
// prompt. The second full page shows that the count starts again at @page.
TEST(HelpCompilerTest, AcceptsLinesAndPagesThatJustFit) {
    std::string page;
    for (int i = 0; i < 16; ++i) page += std::string(72, 'a') + "\n";
    auto result = helpc::compileHelp({{"fit.txt", "@topic 1\n" + page + "@page\n" + page}});
    EXPECT_TRUE(result.ok) << result.error;
}

TEST(HelpCompilerTest, RefusesWhatTheViewerCouldNotShow) {
    std::string seventeen;
    for (int i = 0; i < 17; ++i) seventeen += "line\n";
    std::string manyTopics;
    for (int i = 0; i < 17; ++i) manyTopics += "@topic " + std::to_string(i) + "\nx\n";
    struct Case { std::string source; std::string error; };
    // Width is counted in characters, not bytes: 71 letters and two characters of two bytes each
    // are 73. Topic 40000 is refused because it does not fit the signed 16 bits of an index entry.
    const std::vector<Case> cases = {
        {"@topic 1\n" + std::string(73, 'a') + "\n", "s.txt:2: the line has 73 characters; a help line holds at most 72"},
        {"@topic 1\n" + std::string(71, 'a') + "\xC3\x9F\xC3\x9F\n", "s.txt:2: the line has 73 characters"},
        {"@topic 1\n" + seventeen, "s.txt:18: page 1 of topic 1 (from line 2) has more than 16 lines"},
        {"@topic 1\nx\n@page\n" + seventeen, "s.txt:20: page 2 of topic 1"},
        {"@topic 1\nan arrow \xE2\x86\x92\n", "s.txt:2: the character U+2192 has no place in code page 437"},
        {"@topic 1\na\ttab\n", "s.txt:2: a tab character"},
        {"@topic 1\nbad \xC3\n", "s.txt:2: the text is not valid UTF-8"},
        {"@topic 1\nbell \a\n", "control character"},
        {"hello\n@topic 1\nx\n", "s.txt:1: text before the first @topic"},
        {"@topic 1\nx\n@topic 1\ny\n", "s.txt:3: topic 1 is already defined at s.txt:1"},
        {"@topic one\n", "s.txt:1: @topic needs a number"},
        {"@topic 40000\n", "s.txt:1: @topic needs a number"},
        {"@topic 1\n<EOH>\n", "s.txt:2: the text \"<EOH>\" would be read as a marker"},
        {"@topic 1\nx\n@page\n", "s.txt:3: topic 1 ends with an empty page"},
        {"@topic 1\n@page\nx\n", "s.txt:2: page 1 of topic 1 is empty"},
        {"@topic 1\n", "s.txt:1: topic 1 has no text"},
        {"@topic 1\nx\n@pages\n", "s.txt:3: unknown directive \"@pages\""},
        {manyTopics, "s.txt:33: more than 16 topics"},
        {"@# only a comment\n", "no @topic in the help sources"},
    };
    for (const Case& c : cases) {
        auto result = helpc::compileHelp({{"s.txt", c.source}});
        EXPECT_FALSE(result.ok) << c.source;
        // Looks for the expected text anywhere in the message, so a case may give just the part
        // that matters.
        EXPECT_NE(result.error.find(c.error), std::string::npos) << "got: " << result.error;
        EXPECT_TRUE(result.bytes.empty());
    }
}

TEST(HelpCompilerTest, TheToolFailsWithoutLeavingAnOutput) {
    test::TempDir dir;
    const std::string source = dir.file("bad.txt");
    const std::string output = dir.file("BRINDLEW.HLP");
    writeFile(source, "@topic 1\n" + std::string(80, 'x') + "\n");
    // A failed run has to remove this older output, not merely avoid writing a new one.
    writeFile(output, "stale");
    auto result = test::runChild({helpCompilerPath(), output, source}, {});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_FALSE(std::filesystem::exists(output));

    // The output is already gone at this point, so this run shows that a source which does not
    // exist creates none.
    auto missing = test::runChild({helpCompilerPath(), output, dir.file("nosuch.txt")}, {});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_FALSE(std::filesystem::exists(output));
}

// The help file that the build makes from help/*.txt.
TEST(ShippedHelpFileTest, HoldsEveryTopicTheProgramShows) {
    const std::string bytes = readFile(BW_HELP_FILE);
    // An ASSERT, because the size is unsigned and the subtraction below would wrap for a shorter
    // file, and because the index loop reads bytes up to 61.
    ASSERT_GE(bytes.size(), 64u);
    ASSERT_EQ((bytes.size() - 64) % 77, 0u);
    std::set<int> indexed;
    // The cast to unsigned char keeps a low byte above 7F from spreading its sign over the high
    // byte. The cast to 16 bits then turns FF FF back into -1.
    for (int i = 0; i < 16; ++i)
        indexed.insert(static_cast<std::int16_t>(static_cast<unsigned char>(bytes[4 * i]) |
                                                 static_cast<unsigned char>(bytes[4 * i + 1]) << 8));
    for (int topic : {5, 10, 20, 30, 91}) EXPECT_TRUE(indexed.count(topic)) << "topic " << topic;

    // An index entry alone proves little; printing shows that the records behind it are found and
    // hold text.
    for (int topic : {5, 10, 20, 30, 91}) {
        SCOPED_TRACE(topic);
        std::string out;
        bool ok = false;
        out = captureStdout([&] { ok = printHelpTopicPlain(BW_HELP_FILE, topic); });
        EXPECT_TRUE(ok);
        EXPECT_GT(out.size(), 40u);
    }
    const std::string closing = captureStdout([] { printHelpTopicPlain(BW_HELP_FILE, 91); });
    EXPECT_NE(closing.find("Brindlewicket version 0.25\xC3\x9F"), std::string::npos) << closing;
    const std::string commandLine = captureStdout([] { printHelpTopicPlain(BW_HELP_FILE, 5); });
    for (const char* word : {"Help", "FileList", "BestDownload", "CD", "NoCD", "Compress:", "Group:"})
        EXPECT_NE(commandLine.find(word), std::string::npos) << word;
}

TEST_F(HelpViewerTest, ShippedTopicsPageThroughAndReturn) {
    for (int topic : {5, 10, 20, 30}) {
        SCOPED_TRACE(topic);
        // Lives for one round of the loop only, so the fixture's keys are attached again at the
        // end of the round, before this object is destroyed.
        RecordingKeys pageKeys(std::vector<int>(20, 27));
        console.attach(&pageKeys);
        show(BW_HELP_FILE, topic);
        // One key per page; every page ends with the prompt on the last row.
        ASSERT_FALSE(pageKeys.screens.empty());
        for (const auto& screen : pageKeys.screens) {
            EXPECT_EQ(screenText(screen, 48, 19, kPrompt.size()), kPrompt);
            EXPECT_NE(screenText(screen, 4, 3, 72), std::string(72, ' '));
            // Columns 4 to 47 are all that lies left of the prompt.
            EXPECT_EQ(screenText(screen, 4, 19, 44), std::string(44, ' '));  // nothing meets the prompt
        }
        console.attach(&keys);
    }
}

}  // namespace
}  // namespace bw::ui
