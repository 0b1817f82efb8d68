/*
 * Sorts the words of a Find command line into options, pattern and the first word left over.
 * Nothing is refused here: conflicting or surplus words are only recorded for the caller to judge.
 */
#include "batch/find_words.h"

#include "platform/dos_path.h"

namespace bw::batch {

FindWords readFindWords(std::string_view rest) {
    FindWords words;
    bool patternRead = false;
    for (const std::string_view word : commandWords(rest)) {
        if (platform::equalsIgnoreCase(word, "CD")) {
            words.listOtherAreas = false;
        } else if (platform::equalsIgnoreCase(word, "NoCD")) {
            words.listCdAreas = false;
        } else if (platform::equalsIgnoreCase(word, "Json")) {
            words.json = true;
        } else if (startsWithIgnoringCase(word, kGroupPrefix)) {
            // A later group word replaces the earlier list instead of adding to it.
            words.groups = parseGroupList(word.substr(kGroupPrefix.size()));
        } else if (!patternRead) {
            patternRead = true;
            words.pattern = std::string(word);
        } else if (words.unknownWord.empty()) {
            words.unknownWord = std::string(word);
        }
    }
    return words;
}

}  // namespace bw::batch
