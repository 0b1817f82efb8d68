/*
 * Checks how one file record becomes lines of text in the all-files list and, when the entry is
 * new and not on a CD-ROM, in the new-files list. Dates are turned into day numbers, which decide
 * whether an entry is new; colour codes are stripped from the description, which is split at 0xA7
 * separators and wrapped. The layout tests go through format(), which starts with empty texts and
 * works on a copy of the record; the last two tests call appendListEntry directly to see what it
 * does to the record and to texts that already hold lines.
 */
#include "batch/list_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/date_word.h"
#include "support/file_records.h"

namespace bw::batch {
namespace {

using bw::test::commentRecord;
using bw::test::dateWord;
using bw::test::fileRecord;

// A continuation line starts in column 32, under the description: name 12, size 8, blank 1, date 8
// and gap 2 make 31.
const std::string kIndent(31, ' ');
// Years count from 1900, so 124 is 2024. With 0 days allowed, the entries dated 1996 to 2001 in
// the tests below are not new.
const NewFileTest kOldTest{dayNumber(10, 5, 124), 0};  // 10 May 2024

struct Formatted : ListEntryFacts {
    std::string allFiles;
    std::string newFiles;
};

// The record is taken by value because appendListEntry strips its description in place; the
// caller's record stays as it was.
Formatted format(FileRecord entry, bool cdRom = false, NewFileTest test = kOldTest) {
    Formatted out;
    static_cast<ListEntryFacts&>(out) = appendListEntry(entry, cdRom, test, out.allFiles, out.newFiles);
    return out;
}

// Ends each line with CR LF, the last one too, so a list holding one empty string stands for a
// blank line and not for an empty text.
std::string lines(const std::vector<std::string>& texts) {
    std::string out;
    for (const auto& text : texts) out += text + "\r\n";
    return out;
}

TEST(DayNumber, LeapDaysAndYearEnds) {
    // The leap day of a year divisible by 4 is counted from 1 January on.
    EXPECT_EQ(dayNumber(1, 1, 96) - dayNumber(31, 12, 95), 2);
    // Day numbers have jumps: the step into 2000 is 3, where the step into 1998 is 1.
    EXPECT_EQ(dayNumber(1, 1, 100) - dayNumber(31, 12, 99), 3);
    // February has 28 days in the month count, as the leap day was added in January already: 31 +
    // 29 and 59 + 1 both give 60.
    EXPECT_EQ(dayNumber(29, 2, 96), dayNumber(1, 3, 96));
    EXPECT_EQ(dayNumber(2, 3, 97) - dayNumber(1, 3, 97), 1);
    EXPECT_EQ(dayNumber(1, 12, 97) - dayNumber(30, 11, 97), 1);
    EXPECT_EQ(dayNumber(1, 1, 98) - dayNumber(31, 12, 97), 1);
}

// A FAT date keeps the month in four bits, so a damaged record can hold 0 or 13 to 15; such a
// month still has to give a number.
TEST(DayNumber, MonthsOutsideTheYearCountLikeJanuary) {
    EXPECT_EQ(dayNumber(5, 0, 96), dayNumber(5, 1, 96));
    EXPECT_EQ(dayNumber(5, 13, 96), dayNumber(5, 1, 96));
    EXPECT_EQ(dayNumber(5, 15, 96), dayNumber(5, 1, 96));
}

TEST(DayNumber, OfFatDate) {
    EXPECT_EQ(dayNumberOfFatDate(dateWord(1996, 3, 5)), dayNumber(5, 3, 96));
    EXPECT_EQ(dayNumberOfFatDate(dateWord(2024, 12, 31)), dayNumber(31, 12, 124));
    // FAT years count from 1980, so a zero word is day 0 of month 0 in year 80.
    EXPECT_EQ(dayNumberOfFatDate(0), dayNumber(0, 0, 80));
}

TEST(StripAvatarCodes, Cases) {
    struct Case {
        std::string in;
        std::string out;
    };
    // A code is 0x16 0x01 and one more byte, or two more when the first of them is 0x10. Some
    // literals are split because a hex escape takes in the hex digits that follow it: \x0FB would
    // be read as one escape.
    const std::vector<Case> cases = {
        {"\x16\x01\x0FWord", "Word"},
        {"\x16\x01\x10\x8FWord", "Word"},
        {"A\x16\x01\x0F" "B\x16\x01\x10\x8F" "C", "ABC"},
        {"plain \xA7 text", "plain \xA7 text"},
        {"", ""},
        // Codes cut short by the end of the text go to the end, nothing more.
        {"A\x16", "A"},
        {"A\x16\x01", "A"},
        {"A\x16\x01\x10", "A"},
        {"\x16\x01\x10", ""},
        // A bullet glyph (0x10) in the text does not change how long a code is.
        {"\x10\x16\x01\x10\x8Fx", "\x10x"},
        {"\x10 \x16\x01\x0Fx", "\x10 x"},
        // Codes side by side, and text between and after them.
        {"\x16\x01\x0F\x16\x01\x10\x8F" "AB\x16\x01\x0F" "CD\x16\x01\x0F", "ABCD"},
    };
    for (const auto& c : cases) {
        std::string text = c.in;
        stripAvatarCodes(text);
        EXPECT_EQ(text, c.out) << "input of " << c.in.size() << " bytes";
    }
}

// A size of zero or less puts Off-Line in place of size and date. Years show two digits, so 2000
// is 00.
TEST(AppendListEntry, Columns) {
    struct Case {
        FileRecord entry;
        std::string line;
    };
    const std::vector<Case> cases = {
        {fileRecord("FOO.ZIP", 1234, dateWord(1996, 3, 5), "A fine program"),
         "FOO.ZIP         1234 05-03-96  A fine program"},
        {fileRecord("Y2K.TXT", 7, dateWord(2000, 1, 1), "x"), "Y2K.TXT            7 01-01-00  x"},
        {fileRecord("DEC.ZIP", 12345678, dateWord(1999, 12, 24), "d"), "DEC.ZIP     12345678 24-12-99  d"},
        {fileRecord("GONE.ZIP", 0, dateWord(1999, 12, 24), "lost"), "GONE.ZIP             Off-Line  lost"},
        {fileRecord("NEG.ZIP", -5, 0, "odd"), "NEG.ZIP              Off-Line  odd"},
        // Names and sizes that do not fit their columns push the rest right.
        {fileRecord("VERYLONGNAME.ZIP", 1, dateWord(2001, 2, 3), "t"), "VERYLONGNAME.ZIP       1 03-02-01  t"},
        {fileRecord("BIG.ISO", 123456789, dateWord(2001, 2, 3), "t"), "BIG.ISO     123456789 03-02-01  t"},
        {fileRecord("EMPTY.TXT", 10, dateWord(2001, 2, 3), ""), "EMPTY.TXT         10 03-02-01  "},
    };
    for (const auto& c : cases) {
        const Formatted out = format(c.entry);
        EXPECT_EQ(out.allFiles, c.line + "\r\n") << c.entry.name;
        EXPECT_TRUE(out.named);
        EXPECT_FALSE(out.isNew);
        EXPECT_TRUE(out.newFiles.empty());
    }
}

TEST(AppendListEntry, ColumnsCountedFromOne) {
    const std::string line = format(fileRecord("FOO.ZIP", 1234, dateWord(1996, 3, 5), "Text")).allFiles;
    EXPECT_EQ(line.substr(0, 12), "FOO.ZIP     ");   // 1-12
    EXPECT_EQ(line.substr(12, 8), "    1234");       // 13-20
    EXPECT_EQ(line.substr(20, 1), " ");              // 21
    EXPECT_EQ(line.substr(21, 8), "05-03-96");       // 22-29
    EXPECT_EQ(line.substr(29, 2), "  ");             // 30-31
    EXPECT_EQ(line.substr(31), "Text\r\n");         // 32 on
    const std::string offLine = format(fileRecord("FOO.ZIP", 0, 0, "Text")).allFiles;
    // The 19 characters are size, blank, date and gap: nine blanks, the eight of Off-Line and two
    // blanks.
    EXPECT_EQ(offLine.substr(12, 19), "         Off-Line  ");
}

TEST(AppendListEntry, Classification) {
    Formatted onLine = format(fileRecord("A.ZIP", 500, dateWord(1996, 3, 5), "a"));
    EXPECT_TRUE(onLine.named);
    EXPECT_TRUE(onLine.onLine);
    EXPECT_EQ(onLine.size, 500);

    Formatted offLine = format(fileRecord("A.ZIP", 0, dateWord(1996, 3, 5), "a"));
    EXPECT_TRUE(offLine.named);
    EXPECT_FALSE(offLine.onLine);

    Formatted comment = format(commentRecord("---- Utilities ----"));
    EXPECT_FALSE(comment.named);
    EXPECT_FALSE(comment.onLine);
    EXPECT_FALSE(comment.isNew);
}

// An entry is new when its size is above zero and its day number plus the allowed days reaches
// today's number. With 1 day allowed, 9 May still counts on 10 May and 8 May does not; with -1,
// only a date after today does.
TEST(AppendListEntry, NewTestByDays) {
    const std::uint16_t today = dateWord(2024, 5, 10);
    const std::uint16_t yesterday = dateWord(2024, 5, 9);
    const std::uint16_t newYear = dateWord(2024, 1, 1);
    const int todayNumber = dayNumberOfFatDate(today);
    struct Case {
        std::uint16_t date;
        std::int32_t days;
        std::int32_t size;
        bool isNew;
    };
    const std::vector<Case> cases = {
        {today, 0, 1, true},          {yesterday, 0, 1, false}, {yesterday, 1, 1, true},
        {today, 1, 1, true},          {dateWord(2024, 5, 8), 1, 1, false},
        {today, 0, 0, false},  // off-line is never new
        {newYear, 200, 1, true},      {newYear, -1, 1, false},
        {dateWord(2024, 5, 11), -1, 1, true},  // a date in the future
    };
    for (const auto& c : cases) {
        const Formatted out =
            format(fileRecord("F.ZIP", c.size, c.date, "d"), false, NewFileTest{todayNumber, c.days});
        EXPECT_EQ(out.isNew, c.isNew) << "date " << c.date << " days " << c.days << " size " << c.size;
    }
}

TEST(AppendListEntry, NewMarkAndItsNewFilesForm) {
    const std::uint16_t today = dateWord(2024, 5, 10);
    const NewFileTest test{dayNumberOfFatDate(today), 0};

    const Formatted out = format(fileRecord("NEW.ZIP", 1234, today, "Fresh\xA7second line"), false, test);
    EXPECT_TRUE(out.isNew);
    // The star takes column 30, the first blank after the date; the new-files copy has a blank
    // there again, so the description keeps its column.
    EXPECT_EQ(out.allFiles, lines({"NEW.ZIP         1234 10-05-24* Fresh", kIndent + "second line"}));
    EXPECT_EQ(out.newFiles, lines({"NEW.ZIP         1234 10-05-24  Fresh", kIndent + "second line"}));

    // On a CD-ROM the entry is new (it counts) but goes to no new-files list.
    const Formatted cd = format(fileRecord("NEW.ZIP", 1234, today, "Fresh"), true, test);
    EXPECT_TRUE(cd.isNew);
    EXPECT_EQ(cd.allFiles, lines({"NEW.ZIP         1234 10-05-24* Fresh"}));
    EXPECT_TRUE(cd.newFiles.empty());

    // With a nine-digit size the mark sits one column further and stays.
    const Formatted big = format(fileRecord("BIG.ISO", 100000000, today, "Disc"), false, test);
    EXPECT_EQ(big.allFiles, lines({"BIG.ISO     100000000 10-05-24* Disc"}));
    EXPECT_EQ(big.newFiles, big.allFiles);

    // A new entry without description text: the mark is the line's end.
    const Formatted bare = format(fileRecord("BARE.ZIP", 3, today, ""), false, test);
    EXPECT_EQ(bare.allFiles, lines({"BARE.ZIP           3 10-05-24* "}));
    EXPECT_EQ(bare.newFiles, lines({"BARE.ZIP           3 10-05-24  "}));
}

TEST(AppendListEntry, Wrapping) {
    // The description gets 48 characters a line, which together with the 31 in front makes 79
    // columns.
    const std::string prefix = std::string("W.ZIP       ") + "     100 05-03-96  ";
    const std::string x48(48, 'x');
    const std::string a29(29, 'a');
    // 29 + 1 + 19 is 49 characters, one more than fits, so the line breaks at the blank.
    const std::string b19(19, 'b');
    const std::string w60(60, 'w');
    struct Case {
        std::string description;
        std::vector<std::string> lines;
    };
    // In the row of number words, ten would end exactly at character 48, but the blank after it
    // lies outside the first 48; the break falls at the blank before ten.
    const std::vector<Case> cases = {
        {x48, {prefix + x48}},
        {a29 + " " + b19, {prefix + a29, kIndent + b19}},
        {w60, {prefix + w60.substr(0, 48), kIndent + w60.substr(48)}},
        // The only space among the first 48 characters is the first one.
        {" " + w60, {prefix, kIndent + w60.substr(0, 48), kIndent + w60.substr(48)}},
        // Breaks at the last space of the first 48 characters; that space is dropped.
        {"one two three four five six seven eight nine ten eleven twelve",
         {prefix + "one two three four five six seven eight nine", kIndent + "ten eleven twelve"}},
        {"First\xA7\xA7Third", {prefix + "First", kIndent, kIndent + "Third"}},
        {"First\xA7 second", {prefix + "First", kIndent + " second"}},
        {"First\xA7", {prefix + "First", kIndent}},
        // Continuation lines wrap at 48 characters of their own.
        {"a\xA7" + a29 + " " + b19, {prefix + "a", kIndent + a29, kIndent + b19}},
        // A description that opens with a separator keeps the name, size and
        // date on a line of their own.
        {"\xA7Second\xA7Third", {prefix, kIndent + "Second", kIndent + "Third"}},
    };
    for (const auto& c : cases) {
        const Formatted out = format(fileRecord("W.ZIP", 100, dateWord(1996, 3, 5), c.description));
        EXPECT_EQ(out.allFiles, lines(c.lines)) << c.description;
    }
}

// A comment has no columns in front and wraps at 80, with the rest starting in column 1. The row
// of 70 and 20 letters is 91 characters long, so it breaks at its blank.
TEST(AppendListEntry, CommentEntries) {
    const std::string c80(80, 'c');
    const std::string words = std::string(70, 'a') + " " + std::string(20, 'b');
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"---- Utilities ----", {"---- Utilities ----"}},
        {"   indented", {"   indented"}},
        {"", {""}},
        {c80, {c80}},
        {c80 + "dd", {c80, "dd"}},
        {words, {std::string(70, 'a'), std::string(20, 'b')}},
        // After a separator a comment's line starts in the description column.
        {"Header\xA7more", {"Header", kIndent + "more"}},
    };
    // A window of 100000 days would make a dated on-line file new, so the empty new-files text
    // shows that comments are left out whatever the window.
    const NewFileTest anyDay{dayNumber(1, 1, 80), 100000};
    for (const auto& c : cases) {
        const Formatted out = format(commentRecord(c.text), false, anyDay);
        EXPECT_EQ(out.allFiles, lines(c.lines)) << c.text;
        EXPECT_TRUE(out.newFiles.empty());
    }
}

TEST(AppendListEntry, StripsTheTableDescription) {
    FileRecord entry = fileRecord("C.ZIP", 9, dateWord(1996, 3, 5), "\x16\x01\x0F" "Colour\xA7\x16\x01\x10\x8Fmore");
    std::string allFiles, newFiles;
    // Called directly, since format() works on a copy and would hide the change to
    // entry.description.
    appendListEntry(entry, false, kOldTest, allFiles, newFiles);
    EXPECT_EQ(entry.description, "Colour\xA7more");
    EXPECT_EQ(allFiles, lines({"C.ZIP              9 05-03-96  Colour", kIndent + "more"}));
}

// The lines go behind what the lists hold already; the new-files list gets
// only the new entry.
TEST(AppendListEntry, AppendsBehindWhatIsThere) {
    const NewFileTest test{dayNumber(10, 5, 124), 0};
    std::string allFiles = "before\r\n", newFiles = "before\r\n";
    FileRecord first = fileRecord("A.ZIP", 1, dateWord(2024, 5, 10), "new one");
    FileRecord second = fileRecord("B.ZIP", 1, dateWord(1996, 3, 5), "old one");
    // Only the first call may mark its entry: 5 March 1996 is far behind the test day, so the
    // second adds to allFiles alone.
    EXPECT_TRUE(appendListEntry(first, false, test, allFiles, newFiles).isNew);
    EXPECT_FALSE(appendListEntry(second, false, test, allFiles, newFiles).isNew);
    EXPECT_EQ(allFiles, lines({"before", "A.ZIP              1 10-05-24* new one", "B.ZIP              1 05-03-96  old one"}));
    EXPECT_EQ(newFiles, lines({"before", "A.ZIP              1 10-05-24  new one"}));
}

}  // namespace
}  // namespace bw::batch
