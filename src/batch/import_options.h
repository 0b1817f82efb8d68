#pragma once
// The words of "Import": which areas (NoCD, CD, Group:), and how
// (DryRun, Json, Settle:N, NoDupes).
#include <optional>
#include <string>
#include <string_view>

#include "batch/command_options.h"
#include "platform/result.h"

namespace bw::batch {

constexpr long long kDefaultSettleSeconds = 60;

struct ImportOptions {
    bool cdAreas = false;  // "CD": only the CD-ROM areas; otherwise only the others
    bool noCd = false;
    GroupSet groups = GroupSet::all();
    bool dryRun = false;
    bool json = false;
    long long settleSeconds = kDefaultSettleSeconds;
    bool noDupes = false;
};

struct ImportWords {
    ImportOptions options;
    // A failure saying what was not understood, in plain words; the words
    // before it are in `options` all the same.
    platform::Result<> understood;
};

// The number of seconds after "Settle:": digits only; nullopt otherwise.
std::optional<long long> readSettleSeconds(std::string_view digits);

// Every word after "Import"; an empty word (two blanks in a row) is no word.
// The command line has been refused before when a word is not understood;
// `understood` says so all the same for a caller that did not ask first.
ImportWords readImportWords(std::string_view rest);

}  // namespace bw::batch
