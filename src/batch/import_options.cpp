/*
 * Turns the text behind "Import" into an ImportOptions: each word is matched without regard to
 * case, and sets a flag, replaces a value or ends the reading with a failure. Words that carry a
 * value are known by their prefix, and the seconds go through readSettleSeconds. Nothing here
 * weighs one option against another, so CD and NoCD together set both flags.
 */
#include "batch/import_options.h"

#include "platform/dos_path.h"

namespace bw::batch {

namespace {

constexpr std::string_view kSettlePrefix = "Settle:";
// A year of seconds and more is no settling time; a longer number is a typo.
constexpr std::size_t kMostSettleDigits = 9;

}  // namespace

std::optional<long long> readSettleSeconds(std::string_view digits) {
    // The length is checked first, so at most nine digits reach the loop and the value stays at or
    // below 999999999, far inside a long long. A sign or a blank fails the digit test below.
    if (digits.empty() || digits.size() > kMostSettleDigits) return std::nullopt;
    long long value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

ImportWords readImportWords(std::string_view rest) {
    ImportWords words;
    ImportOptions& options = words.options;
    for (const std::string_view word : commandWords(rest)) {
        // The first word not understood is the one told.
        if (!words.understood) break;
        if (platform::equalsIgnoreCase(word, "CD")) {
            options.cdAreas = true;
        } else if (platform::equalsIgnoreCase(word, "NoCD")) {
            options.noCd = true;
        } else if (platform::equalsIgnoreCase(word, "DryRun")) {
            options.dryRun = true;
        } else if (platform::equalsIgnoreCase(word, "Json")) {
            options.json = true;
        } else if (platform::equalsIgnoreCase(word, "NoDupes")) {
            options.noDupes = true;
        } else if (startsWithIgnoringCase(word, kGroupPrefix)) {
            // As for the other commands: "Group:" with nothing behind it changes nothing.
            if (word.size() > kGroupPrefix.size()) options.groups = parseGroupList(word.substr(kGroupPrefix.size()));
        } else if (startsWithIgnoringCase(word, kSettlePrefix)) {
            // Unlike "Group:", a "Settle:" with nothing behind it is refused, since
            // readSettleSeconds gives nullopt for no digits. Settle:0 is accepted.
            const auto seconds = readSettleSeconds(word.substr(kSettlePrefix.size()));
            if (!seconds) {
                words.understood = platform::failure("Import cannot read " + std::string(word) +
                                                     ": Settle: takes a number of seconds, as in Settle:60.");
            } else {
                options.settleSeconds = *seconds;
            }
        } else {
            words.understood = platform::failure("Import does not know the word " + std::string(word) +
                                                 "; it takes NoCD, CD, Group:, DryRun, Json, Settle:N and NoDupes.");
        }
    }
    return words;
}

}  // namespace bw::batch
