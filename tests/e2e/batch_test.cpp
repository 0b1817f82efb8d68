// Whole runs of the command-line mode: the real binary on a small BBS, the
// lists and the console output compared byte for byte.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/run_binary.h"
#include "support/screen_capture.h"
#include "support/tmux_session.h"
#include "testbbs/test_bbs.h"

namespace {

using bw::testbbs::AreaSpec;
using bw::testbbs::TestBbs;
using bw::test::crlf;

// Rules of the list files: a blank and 78 bytes of one line-drawing character, 79 columns in all,
// single (0xC4) here and double (0xCD) in D. They are single raw bytes, not UTF-8, because the
// lists are compared byte for byte.
const std::string S = " " + std::string(78, '\xC4');
const std::string D = " " + std::string(78, '\xCD');
// Continuation lines start under the description column. An entry such as "TODAY.ZIP       1234 "
// takes 21 columns, the date 8 and the mark with its blank 2, which makes 31.
const std::string kIndent(31, ' ');
const std::string kEntering = "Entering command-line processing mode.\n\n";

// The lines of the blocks one after the other, each ended with CR LF.
std::string joined(const std::vector<std::vector<std::string>>& blocks) {
    // Flattens the blocks first and adds the line ends in one place, so expected texts are written
    // without CR LF and an empty string in a block stands for an empty line.
    std::vector<std::string> lines;
    for (const auto& block : blocks) lines.insert(lines.end(), block.begin(), block.end());
    return crlf(lines);
}

using bw::testbbs::localNoon;

// Today and yesterday at noon, local time, and how the lists write them.
struct Days {
    std::time_t today;
    std::time_t yesterday;
    std::string todayText;
    std::string yesterdayText;
};

// Goes through noon rather than the current time, so the file dates lie well away from midnight.
// On the first of a month the day handed over for yesterday is 0, which localNoon has to carry
// back into the month before.
Days realDays() {
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    Days days{};
    days.today = localNoon(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    days.yesterday = localNoon(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday - 1);
    // A date such as 05-03-96 takes 8 characters and the closing zero, so 16 bytes are ample for
    // both uses.
    char text[16];
    std::tm d{};
    localtime_r(&days.today, &d);
    std::strftime(text, sizeof text, "%d-%m-%y", &d);
    days.todayText = text;
    localtime_r(&days.yesterday, &d);
    std::strftime(text, sizeof text, "%d-%m-%y", &d);
    days.yesterdayText = text;
    return days;
}

// One console line as standard output shows it when it is no terminal:
// padded to column 68. `shown` is the part before the count as UTF-8 and
// `columns` how many columns it takes.
std::string consoleLine(const std::string& shown, std::size_t columns, const std::string& count) {
    // `columns` must not exceed 67: the subtraction is unsigned and would wrap to a huge padding.
    // For "    1 - Utilities", 17 columns, it gives 50 blanks, so the count starts in column 68.
    // Longer names are put together by hand in consoleOf.
    return shown + std::string(67 - columns, ' ') + count + "\n";
}
// Takes the byte count for the column count, which holds only while each byte shows as one column.
// A name with a UTF-8 character needs the three-argument form.
std::string consoleLine(const std::string& asciiShown, const std::string& count) {
    return consoleLine(asciiShown, asciiShown.size(), count);
}

// Drops what stands before the command-line mode's first line, so the banner is not part of the
// comparisons. Without that line the result starts with a marker that no expected text has, and
// the failure message shows the whole output.
std::string afterBanner(const std::string& output) {
    const std::size_t at = output.find("Entering command-line");
    return at == std::string::npos ? "<no command-line mode in:>" + output : output.substr(at);
}

// True for a directory as well as a file; a link counts only if its target is there.
bool exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

const std::string kLongAreaName = "An area without any list at all, whose name runs on past column 68 ..";

// Builds one BBS with five areas, each there for a different rule, and gives the helpers that
// spell out what the lists and the console must hold. A test calls settings() or writes its own
// settings before run(), then compares. The sizes, dates and counts in SetUp are repeated in the
// expected texts, so a change to one has to be carried into the others.
class BatchRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The expected console lines cut this name at offsets 59 and 68, so its length must stay
        // 69. With the 8 columns of "   12 - " in front, it ends in column 77, just one past a
        // nine-character count that starts in column 68.
        ASSERT_EQ(kLongAreaName.size(), 69u);
        utilities = {"Utilities", 1, "C:\\FILES\\UTIL\\", "", 0, 0, 0};
        cdrom = {"CD-ROM Shareware", 2, "C:\\CDROM\\", "", 0, 0, 1};
        // The bell byte in the name must reach the console as a visible bullet. The level of 100
        // is above what "MaxLevel Normal" lets through, so the area is expected as "(excluded)";
        // the next area, with 64, is still listed.
        sysop = {"Sysop \x07 only", 3, "C:\\FILES\\SYSOP\\", "", 0, 100, 0};
        noList = {kLongAreaName, 12, "C:\\FILES\\NOLIST\\", "", 0, 64, 0};
        // The list lies outside the area's own directory, so this area also covers an explicit
        // list path. Its group of 2000 is what the Group: tests select or leave out.
        group2000 = {"Group 2000", 2000, "C:\\FILES\\G2000\\", "C:\\BBSLISTS\\G2000.BBS", 2000, 0, 0};
        bbs.writeAreas({utilities, cdrom, sysop, noList, group2000});
        // The run does not make this directory itself: a list whose directory is missing cannot be
        // created, as the test with C:\NOSUCH expects.
        bw::testbbs::makeDirectories(bbs.host("C:\\LISTS\\"));

        // Each line is a case of its own: a comment, a continuation, control bytes that must
        // vanish, a missing file, a description to wrap, an empty line, an entry without
        // description. The console counts 8 for these nine lines, since only the continuation
        // belongs to another entry. The literal is split after \x0F because the c of "coloured"
        // would otherwise be read as a further hex digit.
        bbs.writeList(utilities, {
                                     " ---- Tools ----",
                                     "TODAY.ZIP  A fresh tool",
                                     " >second line of it",
                                     "YEST.ZIP   Yesterday's tool \x16\x01\x0F" "coloured",
                                     "OLD.ZIP    An old one",
                                     "GONE.ZIP   Not on disk",
                                     "LONG.TXT   A long description that does not fit into the forty-eight "
                                     "columns of a list line",
                                     "",
                                     "EMPTY.DAT",
                                 });
        bbs.writeAreaFile(utilities, "TODAY.ZIP", std::string(1234, 't'), days.today);
        // Lower case on disk but upper case in the list: the entry must still find its file, and
        // the list shows the name as FILES.BBS spells it.
        bbs.writeAreaFile(utilities, "yest.zip", std::string(600, 'y'), days.yesterday);
        bbs.writeAreaFile(utilities, "OLD.ZIP", std::string(500, 'o'), localNoon(1996, 3, 5));
        bbs.writeAreaFile(utilities, "LONG.TXT", std::string(12, 'l'), localNoon(1999, 12, 31));
        // A file of no bytes is expected as Off-Line, the same as a missing one. Although dated
        // today, it must appear neither in the new-files list nor in the counts.
        bbs.writeAreaFile(utilities, "EMPTY.DAT", "", days.today);

        bbs.writeList(cdrom, {"CDNEW.ZIP Fresh on CD", "CDOLD.ZIP Old"});
        // Dated today on a CD-ROM area: it gets the star in the all-files list and counts in the
        // new-files total, but the new-files list must not show it.
        bbs.writeAreaFile(cdrom, "CDNEW.ZIP", std::string(2000, 'c'), days.today);
        bbs.writeAreaFile(cdrom, "CDOLD.ZIP", std::string(3000, 'c'), localNoon(1996, 3, 5));

        bbs.writeList(sysop, {"SECRET.ZIP Never listed"});
        // Dated today, so a level check that let this area through would show up in both lists and
        // in their totals.
        bbs.writeAreaFile(sysop, "SECRET.ZIP", "s", days.today);

        bbs.writeList(group2000, {"NEWG.ZIP New in group 2000"});
        // Only size and date matter to the lists, so no real content is written. The size makes
        // the full total 2,346 + 5,000 + 123,456 = 130,802 bytes.
        bw::testbbs::writeSparseFile(bbs.host("C:\\FILES\\G2000\\NEWG.ZIP"), 123456, days.today);
    }

    // With newFilesDays 0 only files dated today are new; with 1 yesterday's are too. The extra
    // lines go last and bring in the archiver commands.
    void settings(int newFilesDays, const std::vector<std::string>& extra = {}) {
        std::vector<std::string> lines = {"AllFilesList C:\\LISTS\\ALLFILES.TXT", "NewFilesList C:\\LISTS\\NEWFILES.TXT",
                                          "MaxLevel Normal", "NewFilesDays " + std::to_string(newFilesDays)};
        lines.insert(lines.end(), extra.begin(), extra.end());
        bbs.writeSettings(lines);
    }

    // A fileSizeLimit, in bytes, makes writes to the lists fail partway, as on a full disk; the
    // other tests leave it at its default.
    bw::test::RunResult run(const std::vector<std::string>& arguments, long fileSizeLimit = -1) {
        bw::test::RunOptions options;
        options.workingDirectory = bbs.runDirectory();
        options.fileSizeLimit = fileSizeLimit;
        return bw::test::runBinary(arguments, options);
    }

    std::string allFiles() const { return bw::testbbs::readFile(bbs.host("C:\\LISTS\\ALLFILES.TXT")); }
    std::string newFiles() const { return bw::testbbs::readFile(bbs.host("C:\\LISTS\\NEWFILES.TXT")); }

    // The parts of the lists that every run shares.
    std::vector<std::string> fileHeader() const {
        // The version is part of the compared bytes, so a new version number has to be entered
        // here as well.
        return {S, "", "   Brindlewicket version 0.25\xE1", ""};
    }
    static std::vector<std::string> areaHeader(const std::string& numberAndName) {
        return {"", D, "", " Area# " + numberAndName, "", S, ""};
    }
    // Starts with an empty line, which also separates an area without entries from its header. It
    // ends at the count, without a closing empty line: the next block brings its own first line,
    // empty in the all-files list and a single blank in the new-files list.
    static std::vector<std::string> footer(const std::string& countLine) { return {"", S, "", " " + countLine}; }
    static std::vector<std::string> closing(const std::string& totalLine) { return {"", D, "", " A total of " + totalLine, "", S}; }

    // The star behind a date marks a new file, so only YEST.ZIP depends on the number of days.
    // LONG.TXT breaks after "into the": that is 45 characters, and " forty-eight" would make 57,
    // past the 48 allowed. Four entries have a size, 1,234 + 600 + 500 + 12 = 2,346 bytes, which
    // is why the footers say 4 files while the console says 8.
    std::vector<std::string> utilitiesEntries(bool yesterdayIsNew) const {
        return {
            "---- Tools ----",
            "TODAY.ZIP       1234 " + days.todayText + "* A fresh tool",
            kIndent + "second line of it",
            "YEST.ZIP         600 " + days.yesterdayText + (yesterdayIsNew ? "* " : "  ") + "Yesterday's tool coloured",
            "OLD.ZIP          500 05-03-96  An old one",
            "GONE.ZIP             Off-Line  Not on disk",
            "LONG.TXT          12 31-12-99  A long description that does not fit into the",
            kIndent + "forty-eight columns of a list line",
            "<No description available>",
            "EMPTY.DAT            Off-Line  <No description available>",
        };
    }

    std::vector<std::string> cdromArea() const {
        std::vector<std::string> lines = areaHeader("2 - CD-ROM Shareware");
        // The second string is built explicitly because a braced list in a range-for needs all its
        // elements to be of one type; a bare literal beside the joined std::string would not
        // compile.
        for (const auto& line : {"CDNEW.ZIP       2000 " + days.todayText + "* Fresh on CD",
                                 std::string("CDOLD.ZIP       3000 05-03-96  Old")})
            lines.push_back(line);
        for (const auto& line : footer("2 file(s) found, with a size of 5,000 bytes.")) lines.push_back(line);
        return lines;
    }

    // Needs five counts in the order of the areas 1, 2, 3, 12 and 2000; the indexing is not
    // checked. Excluded areas keep their line, so a filter changes only the count text.
    std::string consoleOf(const std::vector<std::string>& counts) const {
        // Eight columns of number and dash and 59 of the name fill the 67 before the count, so the
        // name is cut there and no padding follows.
        const std::string longShown = "   12 - " + kLongAreaName.substr(0, 59);
        // The bullet takes three bytes but one column, so the Sysop line is 20 columns wide
        // although its string has 22 bytes; hence the explicit width.
        return consoleLine("    1 - Utilities", counts[0]) + consoleLine("    2 - CD-ROM Shareware", counts[1]) +
               consoleLine("    3 - Sysop \xE2\x80\xA2 only", 20, counts[2]) + longShown + counts[3] + "\n" +
               consoleLine(" 2000 - Group 2000", counts[4]);
    }

    TestBbs bbs;
    // Taken once for each test, when the fixture is built and before SetUp runs, so the file dates
    // and the expected texts come from the same moment.
    Days days = realDays();
    AreaSpec utilities, cdrom, sysop, noList, group2000;
};

TEST_F(BatchRun, FileListOfEveryGroup) {
    settings(0);
    const auto result = run({"FileList"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(afterBanner(result.output),
              kEntering + consoleOf({"8 file(s)", "2 file(s)", "(excluded)", "0 file(s)", "1 file(s)"}));

    EXPECT_EQ(allFiles(),
              joined({fileHeader(), areaHeader("1 - Utilities"), utilitiesEntries(false),
                      footer("4 file(s) found, with a size of 2,346 bytes."), cdromArea(),
                      areaHeader("12 - " + kLongAreaName), footer("0 file(s) found, with a size of 0 bytes."),
                      areaHeader("2000 - Group 2000"), {"NEWG.ZIP      123456 " + days.todayText + "* New in group 2000"},
                      footer("1 file(s) found, with a size of 123,456 bytes."),
                      closing("7 file(s) found, with a size of 130,802 bytes.")}));

    // Areas without a new file to show are left out here, and the entries carry no star. The total
    // is 1,234 + 2,000 + 123,456 = 126,690 bytes, with the unseen CD-ROM file among the 3.
    EXPECT_EQ(newFiles(),
              joined({fileHeader(), areaHeader("1 - Utilities"),
                      {"TODAY.ZIP       1234 " + days.todayText + "  A fresh tool", kIndent + "second line of it"},
                      footer("1 file(s) found, with a size of 1,234 bytes."),
                      // The new-files footer leaves a single space where the next block begins.
                      {" ", D, "", " Area# 2000 - Group 2000", "", S, ""},
                      {"NEWG.ZIP      123456 " + days.todayText + "  New in group 2000"},
                      footer("1 file(s) found, with a size of 123,456 bytes."),
                      // The CD-ROM's new file counts in the total but is not shown.
                      {" ", D, "", " A total of 3 file(s) found, with a size of 126,690 bytes.", "", S}}));
}

TEST_F(BatchRun, GroupFilterAndYesterdayWithOneDay) {
    settings(1);
    const auto result = run({"FileList", "Group:0"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(afterBanner(result.output),
              kEntering + consoleOf({"8 file(s)", "2 file(s)", "(excluded)", "0 file(s)", "(excluded)"}));

    // With area 2000 filtered out the total falls to 2,346 + 5,000 = 7,346 bytes, and YEST.ZIP now
    // has its star.
    EXPECT_EQ(allFiles(),
              joined({fileHeader(), areaHeader("1 - Utilities"), utilitiesEntries(true),
                      footer("4 file(s) found, with a size of 2,346 bytes."), cdromArea(),
                      areaHeader("12 - " + kLongAreaName), footer("0 file(s) found, with a size of 0 bytes."),
                      closing("6 file(s) found, with a size of 7,346 bytes.")}));

    // Yesterday's file joins today's: 1,234 + 600 = 1,834 bytes for the area, and 3,834 in the
    // total with the 2,000 of the CD-ROM file.
    EXPECT_EQ(newFiles(),
              joined({fileHeader(),
                      {"", D, "", " Area# 1 - Utilities", "", S, "",
                       "TODAY.ZIP       1234 " + days.todayText + "  A fresh tool", kIndent + "second line of it",
                       "YEST.ZIP         600 " + days.yesterdayText + "  Yesterday's tool coloured", "", S, "",
                       " 2 file(s) found, with a size of 1,834 bytes.", " ", D, "",
                       " A total of 3 file(s) found, with a size of 3,834 bytes.", "", S}}));
}

TEST_F(BatchRun, OnlyCdRomAreas) {
    settings(0);
    const auto result = run({"filelist", "cd"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(afterBanner(result.output),
              kEntering + consoleOf({"(excluded)", "2 file(s)", "(excluded)", "(excluded)", "(excluded)"}));
    EXPECT_EQ(allFiles(),
              joined({fileHeader(), cdromArea(), closing("2 file(s) found, with a size of 5,000 bytes.")}));
    // New on a CD-ROM: counted, never shown.
    EXPECT_EQ(newFiles(),
              joined({fileHeader(), {"", D, "", " A total of 1 file(s) found, with a size of 2,000 bytes.", "", S}}));
}

TEST_F(BatchRun, NoCdAndAnEmptyWordBetween) {
    settings(0);
    // An empty word behind the command is passed over and the option after it still counts; an
    // empty first word is an error, as UsageErrors shows.
    const auto result = run({"FILELIST", "", "NOCD"});
    EXPECT_EQ(afterBanner(result.output),
              kEntering + consoleOf({"8 file(s)", "(excluded)", "(excluded)", "0 file(s)", "1 file(s)"}));
}

TEST_F(BatchRun, LongCommandLinesAreTakenWhole) {
    settings(0);
    // The digits that matter come after 300 zeros. A word cut short would read as group 0 and list
    // the wrong areas, so the single count for area 2000 proves that the whole number was read.
    const auto result = run({"FileList", "Group:" + std::string(300, '0') + "2000"});
    EXPECT_EQ(afterBanner(result.output),
              kEntering + consoleOf({"(excluded)", "(excluded)", "(excluded)", "(excluded)", "1 file(s)"}));
    // A long word that is no option is refused whole, and nothing is written.
    const auto refused = run({"FileList", std::string(400, 'x'), "Group:2000"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.output, "");
}

TEST_F(BatchRun, MissingAreaFileIsTold) {
    settings(0);
    // Removes the file the areas are read from, after SetUp has written it; the run then has
    // nothing to scan and must end with 1.
    ASSERT_EQ(::unlink(bbs.host("C:\\LORA\\SYSFILE.DAT").c_str()), 0);
    const auto result = run({"FileList"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(afterBanner(result.output), kEntering + "\aUnable to find the file-area description of LoraBBS!\n" +
                                              "Please run Lora Setup, and re-configure your BBS.\n" +
                                              "The lists are not written; the previous ones are kept.\n");
    // No list was there before, and none is written.
    EXPECT_FALSE(exists(bbs.host("C:\\LISTS\\ALLFILES.TXT")));
    EXPECT_FALSE(exists(bbs.host("C:\\LISTS\\NEWFILES.TXT")));

    // BestDownload writes no list, but it saw no area either.
    const auto scanOnly = run({"BestDownload"});
    EXPECT_EQ(scanOnly.exitCode, 1);
    EXPECT_EQ(afterBanner(scanOnly.output), kEntering + "\aUnable to find the file-area description of LoraBBS!\n" +
                                                "Please run Lora Setup, and re-configure your BBS.\n");
}

TEST_F(BatchRun, BestDownloadWritesNothing) {
    settings(0, {"ZIP zip"});
    // An older list is put in place and packing is asked for: the scan must neither rewrite the
    // list nor pack it away.
    bw::testbbs::writeFile(bbs.host("C:\\LISTS\\ALLFILES.TXT"), "keep me");
    const auto result = run({"BestDownload", "Compress:ZIP"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(afterBanner(result.output),
              kEntering + consoleOf({"8 file(s)", "2 file(s)", "(excluded)", "0 file(s)", "1 file(s)"}));
    EXPECT_EQ(allFiles(), "keep me");
    EXPECT_FALSE(exists(bbs.host("C:\\LISTS\\NEWFILES.TXT")));
}

TEST_F(BatchRun, UsageErrors) {
    settings(0);
    // Help takes no further word. The refusal leaves standard output empty, without even the
    // banner, and FileList must not run.
    auto result = run({"Help", "FileList"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.output, "");
    EXPECT_FALSE(exists(bbs.host("C:\\LISTS\\ALLFILES.TXT")));

    // No command word at all (an empty first argument) is the old failure.
    result = run({"", "FileList"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(afterBanner(result.output), kEntering + "\aGeneral failure! No command arguments entered.\n");

    // Both orders are tried, so the clash must be found whichever option comes first.
    for (const auto& arguments : {std::vector<std::string>{"FileList", "CD", "NoCD"},
                                  std::vector<std::string>{"FileList", "NoCD", "cd"}}) {
        result = run(arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(afterBanner(result.output),
                  kEntering + "\aGeneral failure! You can't use the options 'CD' and 'NoCD' together.\n");
        // A usage error writes nothing: the lists of the night before stay.
        EXPECT_FALSE(exists(bbs.host("C:\\LISTS\\ALLFILES.TXT")));
        EXPECT_FALSE(exists(bbs.host("C:\\LISTS\\NEWFILES.TXT")));
    }
}

// A typo in a crontab must not look like a night whose lists were written.
TEST_F(BatchRun, AnUnknownCommandWordIsAUsageError) {
    settings(0);
    const auto result = run({"FileLsit"});
    EXPECT_EQ(result.exitCode, 2);
    // Told on standard error (see command_line_refusal_test), before the banner.
    EXPECT_EQ(result.output, "");
}

TEST_F(BatchRun, HelpRunsNoScan) {
    settings(0);
    const auto result = run({"hElP"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output.find("Entering command-line"), std::string::npos);
    EXPECT_FALSE(exists(bbs.host("C:\\LISTS\\ALLFILES.TXT")));
}

TEST_F(BatchRun, AListThatCannotBeCreatedIsToldAndTheRunGoesOn) {
    // Only the all-files path is bad, and NewFilesDays is left out. The new-files total below is
    // the one for 0 days; had yesterday counted, it would be 4 files with 127,290 bytes.
    bbs.writeSettings({"AllFilesList C:\\NOSUCH\\ALLFILES.TXT", "NewFilesList C:\\LISTS\\NEWFILES.TXT",
                       "MaxLevel Normal"});
    const auto result = run({"FileList"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(afterBanner(result.output),
              kEntering + "Unable to create the all-files list C:\\NOSUCH\\ALLFILES.TXT (" +
                  bbs.host("C:\\NOSUCH\\ALLFILES.TXT") + "): No such file or directory\n" +
                  consoleOf({"8 file(s)", "2 file(s)", "(excluded)", "0 file(s)", "1 file(s)"}));
    EXPECT_NE(newFiles().find(" A total of 3 file(s) found, with a size of 126,690 bytes.\r\n"), std::string::npos);
}

TEST_F(BatchRun, AListWithoutRoomIsTold) {
    settings(0);
    // Room for the file headers only: every later write fails.
    const auto result = run({"FileList"}, 200);
    EXPECT_EQ(result.exitCode, 1);
    // Writing past a file size limit raises SIGXFSZ, which ends a process by default. The run must
    // outlive it to get the plain write error and tell it.
    EXPECT_EQ(result.signal, 0);
    const std::string out = afterBanner(result.output);
    EXPECT_NE(out.find("Unable to write the all-files list C:\\LISTS\\ALLFILES.TXT (" + bbs.host("C:\\LISTS\\ALLFILES.TXT") +
                       "): File too large\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("Unable to write the new-files list C:\\LISTS\\NEWFILES.TXT (" + bbs.host("C:\\LISTS\\NEWFILES.TXT") +
                       "): File too large\n"),
              std::string::npos)
        << out;
    // Each failure is told once, and the console lines all come.
    EXPECT_EQ(out.find("Unable to write the all-files list"), out.rfind("Unable to write the all-files list"));
    EXPECT_NE(out.find(" 2000 - Group 2000"), std::string::npos);
}

TEST_F(BatchRun, ACutListIsSaidSo) {
    settings(0);
    std::vector<std::string> lines;
    // 2100 entries against the 2048 that are expected to be kept. None of the names exists on
    // disk; the console counts entries of the list, not files found.
    for (int i = 0; i < 2100; ++i) lines.push_back("F" + std::to_string(i) + ".ZIP entry");
    bbs.writeList(utilities, lines);
    const auto result = run({"BestDownload"});
    const std::string out = afterBanner(result.output);
    EXPECT_NE(out.find(consoleLine("    1 - Utilities", "2048 file(s)") +
                       "        (list cut: FILES.BBS holds more than fits; only what fitted is listed)\n"),
              std::string::npos)
        << out;
}

TEST_F(BatchRun, TheConsoleLineOnATerminal) {
    if (!bw::test::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    settings(0);
    // The sleep keeps the session open after the program ends, so its last screen can still be
    // captured.
    bw::test::TmuxSession session(std::string(BW_BINARY) + " BestDownload; sleep 30", bbs.runDirectory());
    ASSERT_TRUE(session.waitFor("Group 2000"));
    const std::string screen = session.capture();
    // The count is put at column 68 by moving the cursor: a name that runs
    // on shows its last character behind the count.
    const std::string longLine = "   12 - " + kLongAreaName.substr(0, 59) + "0 file(s)" + kLongAreaName.substr(68);
    EXPECT_NE(screen.find(longLine), std::string::npos) << screen;
    EXPECT_NE(screen.find("    1 - Utilities" + std::string(50, ' ') + "8 file(s)"), std::string::npos) << screen;
}

class BatchPacking : public BatchRun {
protected:
    // Returns only the output: the exit code is dropped, so callers must look for the text they
    // expect.
    std::string listing(const std::vector<std::string>& command) {
        bw::test::ChildOptions options;
        auto result = bw::test::runChild(command, options);
        return result.output;
    }
};

TEST_F(BatchPacking, ZipPacksBothLists) {
    if (!exists("/usr/bin/zip") || !exists("/usr/bin/unzip")) GTEST_SKIP() << "zip or unzip is not installed";
    settings(0, {"ZIP zip", "ARJ arj"});
    // Of several Compress: words the last one counts.
    const auto result = run({"FileList", "Compress:ARJ", "Compress:zip"});
    EXPECT_EQ(result.exitCode, 0);
    const std::string all = bbs.host("C:\\LISTS\\ALLFILES.TXT");
    const std::string fresh = bbs.host("C:\\LISTS\\NEWFILES.TXT");
    const std::string base = bbs.host("C:\\LISTS\\");
    // With -m zip removes the list once it is packed, and with -j it stores the bare name, which
    // is why the archive is later asked for NEWFILES.TXT without a path. The archive is named
    // without an extension and zip adds .zip.
    EXPECT_NE(result.output.find("\nExecuting 'zip -mj '" + base + "ALLFILES' '" + all + "''\n\n"), std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("\nExecuting 'zip -mj '" + base + "NEWFILES' '" + fresh + "''\n\n"),
              std::string::npos);
    EXPECT_FALSE(exists(all));
    EXPECT_FALSE(exists(fresh));
    ASSERT_TRUE(exists(base + "ALLFILES.zip"));
    ASSERT_TRUE(exists(base + "NEWFILES.zip"));
    EXPECT_NE(listing({"unzip", "-l", base + "ALLFILES.zip"}).find("ALLFILES.TXT"), std::string::npos);
    const std::string packed = listing({"unzip", "-p", base + "NEWFILES.zip", "NEWFILES.TXT"});
    EXPECT_NE(packed.find(" A total of 3 file(s) found, with a size of 126,690 bytes.\r\n"), std::string::npos);
}

TEST_F(BatchPacking, ArjPacksTheAllFilesListAndAnEmptyNewListGoes) {
    if (!exists("/usr/bin/arj")) GTEST_SKIP() << "arj is not installed";
    settings(0, {"ARJ arj"});
    // Replaces the long list of SetUp by its one entry from 1996. NoCD then keeps out CDNEW.ZIP
    // and Group:0 keeps out NEWG.ZIP, so the new-files list stays empty.
    bbs.writeList(utilities, {"OLD.ZIP An old one"});
    const auto result = run({"FileList", "NoCD", "Group:0", "Compress:ARJ"});  // nothing new is left
    EXPECT_EQ(result.exitCode, 0);
    const std::string base = bbs.host("C:\\LISTS\\");
    EXPECT_NE(result.output.find("\nExecuting 'arj m -e '" + base + "ALLFILES' '" + base + "ALLFILES.TXT''\n\n"),
              std::string::npos)
        << result.output;
    // An empty new-files list is not handed to the archiver at all, and the file itself must be
    // gone after the run.
    EXPECT_EQ(result.output.find("NEWFILES"), std::string::npos);
    EXPECT_FALSE(exists(base + "ALLFILES.TXT"));
    EXPECT_FALSE(exists(base + "NEWFILES.TXT"));
    ASSERT_TRUE(exists(base + "ALLFILES.arj"));
    EXPECT_NE(listing({"arj", "l", base + "ALLFILES.arj"}).find("ALLFILES.TXT"), std::string::npos);
}

TEST_F(BatchPacking, ListPathsAreOnlyData) {
    if (!exists("/usr/bin/zip")) GTEST_SKIP() << "zip is not installed";
    // The settings keep list paths in upper case, so the traps use only
    // what works in upper case: redirections.
    const std::string dir = "C:\\IT'S A;>PWNED;$(>PWNED2)\\";
    bw::testbbs::makeDirectories(bbs.host(dir));
    bbs.writeSettings({"AllFilesList " + dir + "ALL.TXT", "NewFilesList " + dir + "NEW.TXT", "ZIP zip"});
    const auto result = run({"FileList", "Compress:ZIP"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(exists(bbs.host(dir + "ALL.zip"))) << result.output;
    EXPECT_TRUE(exists(bbs.host(dir + "NEW.zip")));
    // A redirection taken up by a shell would leave its file in the working directory of the run,
    // so that is where the test looks.
    EXPECT_FALSE(exists(bbs.runDirectory() + "/PWNED"));
    EXPECT_FALSE(exists(bbs.runDirectory() + "/PWNED2"));
}

}  // namespace
