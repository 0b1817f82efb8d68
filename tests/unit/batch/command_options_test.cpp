/*
 * Pins down how a batch command line is taken apart: help request, command word, then the options
 * behind it. The option tests go through optionsOf, which lets readOptions change a fresh
 * CommandLineOptions, so whatever a word does not touch keeps its default. This reader is lenient:
 * unknown words and unusable values raise no error, and the tests fix what they leave behind.
 * Group lists are checked both by membership and by count, up to the limits of the 16-bit group
 * number.
 */
#include "batch/command_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bw::batch {
namespace {

// Two rows have the type ZIP, one to unpack and one to pack, so a lookup by type alone could find
// the wrong one. RAR is left out on purpose of the tests that need an unconfigured type.
Settings settingsWithArchivers() {
    Settings settings;
    settings.archivers[kRowUnzip] = {"unzip", "ZIP", "PK\x03\x04"};
    settings.archivers[kRowZip] = {"zip", "ZIP", "PK\x03\x04"};
    settings.archivers[kRowArj] = {"arj", "ARJ", "\x60\xEA"};
    settings.archivers[kRowLzh] = {"lha", "LZH", "-lh"};
    return settings;
}

CommandLineOptions optionsOf(std::string_view rest, const Settings& settings = settingsWithArchivers()) {
    CommandLineOptions options;
    readOptions(rest, settings, options);
    return options;
}

// Shows only the groups below limit, so callers compare count() as well to notice groups selected
// higher up. The cast keeps its value only while limit is at most 65536.
std::vector<int> selectedBelow(const GroupSet& groups, int limit) {
    std::vector<int> out;
    for (int g = 0; g < limit; ++g) {
        if (groups.contains(static_cast<std::uint16_t>(g))) out.push_back(g);
    }
    return out;
}

TEST(CommandLine, HelpIsTheWholeLineInAnyCase) {
    EXPECT_TRUE(isHelpRequest("Help"));
    EXPECT_TRUE(isHelpRequest("help"));
    EXPECT_TRUE(isHelpRequest("HELP"));
    EXPECT_FALSE(isHelpRequest("Help FileList"));
    // The line is not trimmed: one blank before or after the word already makes it something other
    // than a help request.
    EXPECT_FALSE(isHelpRequest("Help "));
    EXPECT_FALSE(isHelpRequest(" Help"));
    EXPECT_FALSE(isHelpRequest("Helper"));
}

TEST(CommandLine, CommandWordAndRest) {
    struct Case {
        std::string line;
        std::string word;
        std::string rest;
    };
    // The split is at the first blank, and just that one blank is dropped. Two blanks therefore
    // leave one at the front of the rest, and a leading blank gives an empty command word.
    const std::vector<Case> cases = {
        {"FileList", "FileList", ""},
        {"FileList CD", "FileList", "CD"},
        {"FileList  CD", "FileList", " CD"},
        {"FileList ", "FileList", ""},
        {" FileList", "", "FileList"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const CommandWordSplit split = splitCommandWord(c.line);
        EXPECT_EQ(split.word, c.word) << c.line;
        EXPECT_EQ(split.rest, c.rest) << c.line;
    }
}

TEST(CommandLine, CommandWords) {
    EXPECT_EQ(commandOf("FileList"), Command::FileList);
    EXPECT_EQ(commandOf("filelist"), Command::FileList);
    EXPECT_EQ(commandOf("FILELIST"), Command::FileList);
    EXPECT_EQ(commandOf("BestDownload"), Command::BestDownload);
    EXPECT_EQ(commandOf("bestdownload"), Command::BestDownload);
    EXPECT_EQ(commandOf("Help"), Command::None);
    EXPECT_EQ(commandOf("FileLists"), Command::None);
    EXPECT_EQ(commandOf(""), Command::None);
    // A command word of any length is compared whole.
    EXPECT_EQ(commandOf("FileList" + std::string(300, 'x')), Command::None);
}

TEST(CommandLine, DefaultsListEverything) {
    const CommandLineOptions options = optionsOf("");
    EXPECT_TRUE(options.listCdAreas);
    EXPECT_TRUE(options.listOtherAreas);
    EXPECT_EQ(options.archiverRow, 0);
    // All values of a 16-bit group number are selected, 0 to 65535.
    EXPECT_EQ(options.groups.count(), 65536u);
}

TEST(CommandLine, CdOptions) {
    struct Case {
        std::string rest;
        bool cd;
        bool other;
    };
    // CD switches the other areas off and NoCD switches the CD areas off; neither switches
    // anything back on. Given together, in either order, they leave no areas at all.
    const std::vector<Case> cases = {
        {"cd", true, false},        {"NOCD", false, true},     {"CD CD", true, false},
        {"CD NoCD", false, false},  {"NoCD CD", false, false}, {" CD", true, false},
        {"CDROM", true, true},      {"xyz", true, true},       {"C D", true, true},
    };
    for (const auto& c : cases) {
        const CommandLineOptions options = optionsOf(c.rest);
        EXPECT_EQ(options.listCdAreas, c.cd) << c.rest;
        EXPECT_EQ(options.listOtherAreas, c.other) << c.rest;
    }
}

TEST(CommandLine, ThreadsOption) {
    // Numbers above 64 are held at 64, even those too long for an integer, and anything unusable
    // gives 0. The last Threads: word wins. A blank after the colon ends the word, so the 2 in the
    // last case is a separate, unknown word.
    const std::vector<std::pair<std::string, int>> cases = {
        {"", 0},           {"Threads:1", 1},  {"threads:4", 4},  {"THREADS:64", 64}, {"Threads:65", 64},
        {"Threads:99999999999999999999", 64}, {"Threads:0", 0},  {"Threads:-3", 0},  {"Threads:", 0},
        {"Threads:x", 0},  {"Threads", 0},    {"Threads:2 Threads:3", 3},            {"Threads: 2", 0},
    };
    for (const auto& [rest, threads] : cases) EXPECT_EQ(optionsOf(rest).threads, threads) << rest;
}

TEST(CommandLine, CompressChoosesAConfiguredRow) {
    struct Case {
        std::string rest;
        int row;
    };
    // A type that is unknown or not configured leaves the row as it was: 0 at the start, or the
    // row of an earlier Compress: word. Among usable types the last one wins.
    const std::vector<Case> cases = {
        {"Compress:ZIP", kRowZip},
        {"compress:zip", kRowZip},
        {"COMPRESS:Arj", kRowArj},
        {"Compress:LZH", kRowLzh},
        {"Compress:RAR", 0},  // not configured
        {"Compress:", 0},
        {"Compress", 0},
        {"Compress:nosuch", 0},
        {"Compress:zip Compress:nosuch", kRowZip},
        {"Compress:zip Compress:arj", kRowArj},
        {"Compress:ZIPX", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(optionsOf(c.rest).archiverRow, c.row) << c.rest;
}

TEST(CommandLine, CompressNeedsTheTypeInTheSettings) {
    Settings onlyUnzip;
    onlyUnzip.archivers[kRowUnzip] = {"unzip", "ZIP", "PK\x03\x04"};
    // A ZIP row is present, but it only unpacks, so there is nothing to pack with and the row
    // stays 0.
    EXPECT_EQ(optionsOf("Compress:ZIP", onlyUnzip).archiverRow, 0);
}

TEST(CommandLine, GroupOption) {
    std::vector<int> all20;
    for (int g = 0; g < 20; ++g) all20.push_back(g);
    struct Case {
        std::string rest;
        std::vector<int> groups;  // selected among 0..19
        std::size_t count;
    };
    // A part that has no digits reads as 0: 1,,3 adds group 0, and 5- becomes the range 5 to 0,
    // which is empty. A comma at the very end adds nothing. Reading stops at the first character
    // that does not fit, so 2-4-9 is 2 to 4. A later Group: word replaces the earlier selection
    // instead of adding to it.
    const std::vector<Case> cases = {
        {"Group:1,3-5", {1, 3, 4, 5}, 4},
        {"Group:-5", {0, 1, 2, 3, 4, 5}, 6},
        {"Group:5-", {}, 0},
        {"Group:1,,3", {0, 1, 3}, 3},
        {"Group:1,", {1}, 1},
        {"Group:2 Group:7", {7}, 1},
        {"Group:", all20, 65536},  // nothing behind the colon: ignored
        {"group:9", {9}, 1},
        {"Group:x", {0}, 1},
        {"Group: 4", all20, 65536},  // two words: "Group:" and "4"
        {"Group:\t4", {4}, 1},      // blanks before a number are skipped
        {"Group:+4", {4}, 1},
        {"Group:3x-6y", {3, 4, 5, 6}, 4},
        {"Group:6-3", {}, 0},
        {"Group:2-4-9", {2, 3, 4}, 3},
    };
    for (const auto& c : cases) {
        const CommandLineOptions options = optionsOf(c.rest);
        EXPECT_EQ(selectedBelow(options.groups, 20), c.groups) << c.rest;
        EXPECT_EQ(options.groups.count(), c.count) << c.rest;
    }
}

TEST(CommandLine, GroupsCoverTheWholeField) {
    const GroupSet high = parseGroupList("2000");
    EXPECT_TRUE(high.contains(2000));
    EXPECT_EQ(high.count(), 1u);

    // The upper end is cut to 65535, which leaves 65535 - 65000 + 1 = 536 groups.
    const GroupSet top = parseGroupList("65000-99999999999999999999");
    EXPECT_TRUE(top.contains(65535));
    EXPECT_TRUE(top.contains(65000));
    EXPECT_FALSE(top.contains(64999));
    EXPECT_EQ(top.count(), 536u);

    // A range that starts above 65535 is empty. It must not wrap into 16 bits, where 70000 would
    // become group 4464 and 65536 would become group 0.
    EXPECT_EQ(parseGroupList("70000-80000").count(), 0u);
    EXPECT_EQ(parseGroupList("65536").count(), 0u);
    EXPECT_EQ(parseGroupList("-99999999999999999999").count(), 65536u);
    EXPECT_EQ(parseGroupList("3--1").count(), 0u);

    EXPECT_TRUE(GroupSet::all().contains(65535));
    EXPECT_TRUE(GroupSet::all().contains(0));
}

TEST(CommandLine, AreaSelectionAcrossLongLines) {
    // Options of any length are read whole; a long unknown word changes nothing.
    const CommandLineOptions options = optionsOf(std::string(5000, 'z') + " NoCD Group:" + std::string(400, '0') + "3");
    EXPECT_FALSE(options.listCdAreas);
    // The 400 leading zeros do not change the number, so only group 3 is selected.
    EXPECT_EQ(selectedBelow(options.groups, 20), std::vector<int>{3});
}

}  // namespace
}  // namespace bw::batch
