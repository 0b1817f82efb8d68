#include "batch/command_words.h"

#include <unistd.h>

#include <algorithm>
#include <vector>

#include "batch/command_options.h"
#include "batch/import_options.h"
#include "platform/decimal.h"
#include "platform/dos_path.h"
#include "platform/std_output.h"

namespace bw::batch {
namespace {

// What is wrong with a value, in the words that finish "cannot be read: ";
// empty when the value reads.
using ValueReader = std::string (*)(std::string_view value);
// What the settings say against a value that reads; empty when nothing.
using SettingsReader = std::string (*)(std::string_view word, std::string_view value, const Settings& settings);

struct OptionWord {
    // A word compared whole ("NoCD"), or, ending in a colon, a word that
    // carries a value behind it ("Group:1,3-5").
    std::string_view name;
    ValueReader readValue = nullptr;
    SettingsReader readAgainstSettings = nullptr;
};

struct CommandWords {
    std::string_view command;
    // The option words it takes, as named in kOptionWords, between blanks.
    std::string_view options;
    // A word of the command's own that is no option (a search pattern, say),
    // named as the messages call it; empty when the command takes none. The
    // first word that is none of the command's options is taken as it, and
    // the command line must hold one.
    std::string_view freeWord = {};
};

// A number as the options write them: blanks before it, a plus sign, and
// nothing but digits after that.
// Far outside any group value, so that huge numbers compare without overflowing.
constexpr platform::DecimalRange kGroupNumbers{-1'000'000'000'000LL, 1'000'000'000'000LL};

bool isPlainNumber(std::string_view text) {
    text.remove_prefix(std::min(text.find_first_not_of(" \t"), text.size()));
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string groupListProblem(std::string_view list) {
    constexpr char kExpected[] = "expected group numbers and ranges, as in Group:1,3-5";
    if (list.empty()) return kExpected;
    // Items as the group reader takes them: a comma at the end adds none.
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        const std::string_view item = list.substr(0, comma);
        const std::size_t minus = item.find('-');
        if (minus == std::string_view::npos) {
            if (!isPlainNumber(item)) return kExpected;
        } else {
            // "-5" is every group up to 5.
            const std::string_view low = item.substr(0, minus);
            const std::string_view high = item.substr(minus + 1);
            if ((!low.empty() && !isPlainNumber(low)) || !isPlainNumber(high)) return kExpected;
            const std::int64_t from = low.empty() ? 0 : platform::readDecimal(low, kGroupNumbers);
            if (from > platform::readDecimal(high, kGroupNumbers)) {
                return "the range " + std::string(item) + " runs backwards; expected the lower number first, as in Group:3-5";
            }
        }
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return {};
}

std::string settleProblem(std::string_view seconds) {
    if (readSettleSeconds(seconds)) return {};
    return "expected a number of seconds, as in Settle:60";
}

std::string threadCountProblem(std::string_view count) {
    if (isPlainNumber(count)) return {};
    return "expected a number of threads, as in Threads:4";
}

// The packers the lists can go through: the archiver rows after the unpacker's.
std::string packerTypes() {
    std::string types;
    const std::size_t packers = std::size(kArchiverKeywords) - 1;
    for (std::size_t i = 1; i <= packers; ++i) {
        if (i > 1) types += i == packers ? " or " : ", ";
        types += kArchiverKeywords[i].type;
    }
    return types;
}

std::string archiveTypeProblem(std::string_view type) {
    for (std::size_t i = 1; i < std::size(kArchiverKeywords); ++i) {
        if (platform::equalsIgnoreCase(type, kArchiverKeywords[i].type)) return {};
    }
    return "expected an archive type, " + packerTypes();
}

std::string packerProblem(std::string_view word, std::string_view type, const Settings& settings) {
    for (int row = 1; row < kArchiverRows; ++row) {
        const ArchiverEntry& entry = settings.archivers[static_cast<std::size_t>(row)];
        if (entry.type.empty() || !platform::equalsIgnoreCase(entry.type, type)) continue;
        if (!entry.program.empty()) return {};
        return std::string(word) + " names no archiver: the " + entry.type + " line of BRINDLEW.CFG names no program";
    }
    return std::string(word) + " names no archiver: BRINDLEW.CFG has no " + platform::upperAscii(type) +
           " line to pack the lists with";
}

const OptionWord kOptionWords[] = {
    {"CD"},
    {"NoCD"},
    {"Group:", groupListProblem},
    {"Compress:", archiveTypeProblem, packerProblem},
    {"UTF8"},
    {"Threads:", threadCountProblem},
    {"Archives"},
    {"Json"},
    {"DryRun"},
    {"Settle:", settleProblem},
    {"NoDupes"},
};

// "Help" is the help request only as the whole line; the row makes it a
// command word, so that "Help FileList" names the word it does not take.
const CommandWords kCommandWords[] = {
    {"Help", ""},
    {"FileList", "CD NoCD Group: Compress: UTF8 Threads:"},
    {"BestDownload", "CD NoCD Group: Compress: Threads:"},
    {"Check", "CD NoCD Group: Archives Json Threads:"},
    {"Import", "CD NoCD Group: DryRun Json Settle: NoDupes"},
    {"Find", "CD NoCD Group: Json", "PATTERN"},
};

bool isValueWord(const OptionWord& option) { return option.name.back() == ':'; }

bool matches(const OptionWord& option, std::string_view word) {
    if (!isValueWord(option)) return platform::equalsIgnoreCase(word, option.name);
    return startsWithIgnoringCase(word, option.name);
}

const OptionWord* optionWordOf(std::string_view word) {
    for (const OptionWord& option : kOptionWords) {
        if (matches(option, word)) return &option;
    }
    return nullptr;
}

const CommandWords* commandWordsOf(std::string_view word) {
    for (const CommandWords& row : kCommandWords) {
        if (platform::equalsIgnoreCase(word, row.command)) return &row;
    }
    return nullptr;
}

bool takes(const CommandWords& row, const OptionWord& option) {
    const std::vector<std::string_view> names = commandWords(row.options);
    return std::find(names.begin(), names.end(), option.name) != names.end();
}

std::string whatItTakes(const CommandWords& row) {
    std::vector<std::string_view> names = commandWords(row.options);
    if (!row.freeWord.empty()) names.insert(names.begin(), row.freeWord);
    if (names.empty()) return std::string(row.command) + " takes no other word";
    std::string text = std::string(row.command) + " takes ";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    return text;
}

std::optional<std::string> refuse(std::string_view commandLine, const Settings* settings) {
    const CommandWordSplit split = splitCommandWord(commandLine);
    // No command word at all is the mode's own "no command arguments" failure.
    if (split.word.empty() || isHelpRequest(commandLine)) return std::nullopt;
    const CommandWords* row = commandWordsOf(split.word);
    if (row == nullptr) return "unknown command word " + std::string(split.word) + "; see brindlewicket --help";

    bool freeWordTaken = false;
    for (const std::string_view word : commandWords(split.rest)) {
        const OptionWord* option = optionWordOf(word);
        if (option == nullptr || !takes(*row, *option)) {
            if (!row->freeWord.empty() && !freeWordTaken) {
                freeWordTaken = true;
                continue;
            }
            if (option == nullptr) {
                return "unknown word " + std::string(word) + " after " + std::string(row->command) + "; " +
                       whatItTakes(*row);
            }
            return std::string(row->command) + " does not take the word " + std::string(word) + "; " +
                   whatItTakes(*row);
        }
        if (!isValueWord(*option)) continue;
        const std::string_view value = word.substr(option->name.size());
        if (const std::string problem = option->readValue(value); !problem.empty()) {
            return std::string(word) + " cannot be read: " + problem;
        }
        if (settings != nullptr && option->readAgainstSettings != nullptr) {
            if (std::string problem = option->readAgainstSettings(word, value, *settings); !problem.empty()) {
                return problem;
            }
        }
    }
    if (!row->freeWord.empty() && !freeWordTaken) {
        return std::string(row->command) + " needs a " + std::string(row->freeWord) + "; see brindlewicket --help";
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> refuseCommandLine(std::string_view commandLine) { return refuse(commandLine, nullptr); }

std::optional<std::string> refuseCommandLine(std::string_view commandLine, const Settings& settings) {
    return refuse(commandLine, &settings);
}

void tellRefusal(const std::string& line) {
    platform::flushOutput();
    // The words come from the command line; none of them may steer the terminal.
    std::string shown;
    shown.reserve(line.size() + 1);
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        shown.push_back(byte < 0x20 || byte == 0x7F ? '?' : c);
    }
    shown.push_back('\n');
    std::size_t written = 0;
    while (written < shown.size()) {
        const ssize_t n = ::write(STDERR_FILENO, shown.data() + written, shown.size() - written);
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
}

}  // namespace bw::batch
