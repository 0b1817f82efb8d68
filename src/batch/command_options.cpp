/*
 * Turns the text of a command line into a command word and a filled CommandLineOptions.
 * splitCommandWord cuts a line at its first blank, commandWords repeats that cut until the line is
 * used up, and readOptions passes the words in order to applyOption, which changes the options in
 * place. Words it does not know leave the options as they were. The words handed out are views
 * into the caller's text, so that text must outlive them.
 */
#include "batch/command_options.h"

#include <algorithm>

#include "platform/decimal.h"
#include "platform/dos_path.h"

namespace bw::batch {
namespace {

constexpr std::string_view kCompressPrefix = "Compress:";
constexpr std::string_view kThreadsPrefix = "Threads:";
constexpr platform::DecimalRange kThreadCounts{0, 64};
// Far outside any group value, so that huge numbers clip instead of overflowing.
constexpr platform::DecimalRange kGroupNumbers{-1'000'000'000'000LL, 1'000'000'000'000LL};

// "Compress:" and "Group:" need something behind their colon.
bool isPrefixedOption(std::string_view word, std::string_view prefix) {
    // Strictly longer, so a bare "Group:" is no option: the groups stay as they were instead of
    // becoming an empty set that no area could pass.
    return word.size() > prefix.size() && startsWithIgnoringCase(word, prefix);
}

// Only the first colon counts: "Group:1:2" gives "1:2".
std::string_view afterFirstColon(std::string_view word) { return word.substr(word.find(':') + 1); }

void chooseArchiver(std::string_view name, const Settings& settings, CommandLineOptions& options) {
    // Row 0 is skipped because archiverRow 0 means no compression. The first row of a matching
    // type wins, and without a match the earlier choice stays.
    for (int row = 1; row < kArchiverRows; ++row) {
        const std::string& type = settings.archivers[static_cast<std::size_t>(row)].type;
        if (!type.empty() && platform::equalsIgnoreCase(type, name)) {
            options.archiverRow = row;
            return;
        }
    }
}

void applyOption(std::string_view word, const Settings& settings, CommandLineOptions& options) {
    if (platform::equalsIgnoreCase(word, "CD")) {
        // Each of the two words switches the other kind of area off, as both start switched on.
        // "CD NoCD" therefore leaves neither, which runCommandLineMode turns down.
        options.listOtherAreas = false;
    } else if (platform::equalsIgnoreCase(word, "NoCD")) {
        options.listCdAreas = false;
    } else if (platform::equalsIgnoreCase(word, "UTF8")) {
        options.utf8 = true;
    } else if (isPrefixedOption(word, kCompressPrefix)) {
        chooseArchiver(afterFirstColon(word), settings, options);
    } else if (isPrefixedOption(word, kGroupPrefix)) {
        // Replaces the set instead of adding to it: "Group:1 Group:3" lists group 3 alone.
        options.groups = parseGroupList(afterFirstColon(word));
    } else if (isPrefixedOption(word, kThreadsPrefix)) {
        // A count that reads as 0 leaves the choice to the program.
        options.threads = static_cast<int>(platform::readDecimal(afterFirstColon(word), kThreadCounts, ""));
    }
}

}  // namespace

GroupSet GroupSet::all() {
    GroupSet set;
    set.bits_.set();
    return set;
}

void GroupSet::selectRange(long long low, long long high) {
    // Clipping comes before the loop, so no index falls outside the bitset. -5..2 selects 0, 1 and
    // 2; 70000..80000 becomes 70000..65535 and selects nothing.
    low = std::max(low, 0LL);
    high = std::min(high, kLastGroup);
    for (long long group = low; group <= high; ++group) bits_.set(static_cast<std::size_t>(group));
}

bool isHelpRequest(std::string_view commandLine) { return platform::equalsIgnoreCase(commandLine, "Help"); }

CommandWordSplit splitCommandWord(std::string_view commandLine) {
    const std::size_t space = commandLine.find(' ');
    if (space == std::string_view::npos) return {commandLine, {}};
    return {commandLine.substr(0, space), commandLine.substr(space + 1)};
}

std::vector<std::string_view> commandWords(std::string_view line) {
    std::vector<std::string_view> words;
    while (!line.empty()) {
        const CommandWordSplit split = splitCommandWord(line);
        // Two blanks in a row leave a rest that starts with a blank, hence an empty word: "CD
        // UTF8" is cut into "CD", "" and "UTF8", and the middle one is dropped.
        if (!split.word.empty()) words.push_back(split.word);
        line = split.rest;
    }
    return words;
}

// A word equal to the prefix passes here too; isPrefixedOption is the stricter test.
bool startsWithIgnoringCase(std::string_view word, std::string_view prefix) {
    return word.size() >= prefix.size() && platform::equalsIgnoreCase(word.substr(0, prefix.size()), prefix);
}

Command commandOf(std::string_view word) {
    if (platform::equalsIgnoreCase(word, "FileList")) return Command::FileList;
    if (platform::equalsIgnoreCase(word, "BestDownload")) return Command::BestDownload;
    if (platform::equalsIgnoreCase(word, "Check")) return Command::Check;
    if (platform::equalsIgnoreCase(word, "Import")) return Command::ImportUploads;
    if (platform::equalsIgnoreCase(word, "Find")) return Command::Find;
    return Command::None;
}

void readOptions(std::string_view rest, const Settings& settings, CommandLineOptions& options) {
    for (const std::string_view word : commandWords(rest)) applyOption(word, settings, options);
}

std::string noAreaMatchedNote(std::string_view rest) {
    std::string words;
    for (const std::string_view word : commandWords(rest)) {
        // The same tests as in applyOption, so the note names just the words that did filter: "CD
        // UTF8 Group:7" gives "No area matched CD Group:7."
        if (platform::equalsIgnoreCase(word, "CD") || platform::equalsIgnoreCase(word, "NoCD") ||
            isPrefixedOption(word, kGroupPrefix)) {
            words += (words.empty() ? "" : " ") + std::string(word);
        }
    }
    if (words.empty()) return {};
    return "No area matched " + words + ".\n";
}

GroupSet parseGroupList(std::string_view list) {
    GroupSet groups = GroupSet::none();
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        const std::string_view item = list.substr(0, comma);
        const std::size_t minus = item.find('-');
        // The first minus always separates two ends, so "-5" is an empty low end and a high end of
        // 5, not a negative number.
        if (minus == std::string_view::npos) {
            const long long value = platform::readDecimal(item, kGroupNumbers);
            groups.selectRange(value, value);
        } else {
            groups.selectRange(platform::readDecimal(item.substr(0, minus), kGroupNumbers),
                              platform::readDecimal(item.substr(minus + 1), kGroupNumbers));
        }
        if (comma == std::string_view::npos) break;
        // After a comma at the end the list is empty and the loop stops, so "1," selects the same
        // as "1".
        list.remove_prefix(comma + 1);
    }
    return groups;
}

}  // namespace bw::batch
