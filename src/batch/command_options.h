#pragma once
// Reading the command line of the command-line mode: the help request, the
// command word and the options.
#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings.h"

namespace bw::batch {

enum class Command { None, FileList, BestDownload, Check, ImportUploads, Find };

// A set of area groups over every value of the 16-bit group field.
class GroupSet {
public:
    static constexpr long long kLastGroup = 0xFFFF;

    static GroupSet all();
    static GroupSet none() { return GroupSet(); }
    // Selects low..high, both included, clipped to 0..kLastGroup; nothing when low > high.
    void selectRange(long long low, long long high);
    bool contains(std::uint16_t group) const { return bits_.test(group); }
    std::size_t count() const { return bits_.count(); }

private:
    std::bitset<kLastGroup + 1> bits_;
};

struct CommandLineOptions {
    Command command = Command::None;
    bool listCdAreas = true;
    bool listOtherAreas = true;
    GroupSet groups = GroupSet::all();
    int archiverRow = 0;  // 0: no compression
    bool utf8 = false;    // "UTF8": the lists in UTF-8 instead of CP437
    int threads = 0;      // "Threads:N": at most N threads load the areas' lists; 0: a few, by the processors
};

// The whole line is "Help", in any case.
bool isHelpRequest(std::string_view commandLine);

struct CommandWordSplit {
    std::string_view word;  // before the first space (the whole line without one)
    std::string_view rest;  // after the first space; empty without one
};
CommandWordSplit splitCommandWord(std::string_view commandLine);

// The words of a line between single blanks; an empty word (two blanks in a
// row) is no word.
std::vector<std::string_view> commandWords(std::string_view line);

// The word begins with `prefix` ("Group:"), in any case.
bool startsWithIgnoringCase(std::string_view word, std::string_view prefix);

// The word that chooses areas by their group: "Group:" and the list.
inline constexpr std::string_view kGroupPrefix = "Group:";

Command commandOf(std::string_view word);

// Applies the option words of `rest` in order; unknown words are ignored.
void readOptions(std::string_view rest, const Settings& settings, CommandLineOptions& options);

// The console's line for a run in which no area passed the words that
// choose areas (CD, NoCD, Group:): those words, as given. Empty when the
// command line has none of them, for then nothing was chosen.
std::string noAreaMatchedNote(std::string_view rest);

// The text after "Group:": comma-separated numbers and low-high ranges.
GroupSet parseGroupList(std::string_view list);

}  // namespace bw::batch
