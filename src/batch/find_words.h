#pragma once
// The words of "Find PATTERN [NoCD|CD] [Group:...] [Json]".
#include <string>
#include <string_view>

#include "batch/command_options.h"

namespace bw::batch {

struct FindWords {
    std::string pattern;  // as typed, in the locale's encoding; empty: none given
    bool listCdAreas = true;
    bool listOtherAreas = true;
    GroupSet groups = GroupSet::all();
    bool json = false;
    std::string unknownWord;  // the first word Find does not take; empty when every one is known
    bool unknown() const { return !unknownWord.empty(); }
};

// The words after the command word: the options, and the first word that
// is none of them is the pattern (as the command line's table takes it).
// Empty words (two blanks in a row) count for nothing.
FindWords readFindWords(std::string_view rest);

}  // namespace bw::batch
