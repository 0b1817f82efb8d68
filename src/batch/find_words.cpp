#include "batch/find_words.h"

#include "platform/dos_path.h"

namespace bw::batch {
namespace {

constexpr std::string_view kGroupPrefix = "Group:";

bool isGroupWord(std::string_view word) {
    return word.size() >= kGroupPrefix.size() &&
           platform::equalsIgnoreCase(word.substr(0, kGroupPrefix.size()), kGroupPrefix);
}

}  // namespace

FindWords readFindWords(std::string_view rest) {
    FindWords words;
    bool patternRead = false;
    while (!rest.empty()) {
        const CommandWordSplit split = splitCommandWord(rest);
        rest = split.rest;
        const std::string_view word = split.word;
        if (word.empty()) continue;
        if (platform::equalsIgnoreCase(word, "CD")) {
            words.listOtherAreas = false;
        } else if (platform::equalsIgnoreCase(word, "NoCD")) {
            words.listCdAreas = false;
        } else if (platform::equalsIgnoreCase(word, "Json")) {
            words.json = true;
        } else if (isGroupWord(word)) {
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
