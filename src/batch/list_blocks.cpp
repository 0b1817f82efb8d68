/*
 * Builds the text blocks that frame the entries of the generated lists, each returned as a
 * finished string. The rules and the count line are shared pieces, so a change to one of them
 * shows in several blocks. The rules come bare and the blocks put the blank and the line ends
 * around them, while the count line brings its own line end.
 */
#include "batch/list_blocks.h"

#include "core/version.h"

namespace bw::batch {
namespace {

const std::string& singleRule() {
    static const std::string rule(78, '\xC4');
    return rule;
}

const std::string& doubleRule() {
    static const std::string rule(78, '\xCD');
    return rule;
}

std::string countLine(std::uint64_t count, std::uint64_t size) {
    return std::to_string(count) + " file(s) found, with a size of " + formatThousands(size) + " bytes.\r\n";
}

std::string footerBody(std::uint64_t count, std::uint64_t size) {
    return "\r\n " + singleRule() + "\r\n\r\n " + countLine(count, size);
}

}  // namespace

std::string formatThousands(std::uint64_t value) {
    const std::string digits = std::to_string(value);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    // The first group takes the odd digits, so that the rest divides by three: 1234567 has 7 % 3 =
    // 1 and gives "1", ",234", ",567". For 123456 the remainder is 0 and the first group takes
    // three digits, or the text would begin with a comma.
    std::size_t firstGroup = digits.size() % 3;
    if (firstGroup == 0) firstGroup = 3;
    out.append(digits, 0, firstGroup);
    for (std::size_t at = firstGroup; at < digits.size(); at += 3) {
        out += ',';
        out.append(digits, at, 3);
    }
    return out;
}

std::string listFileHeader() {
    return " " + singleRule() + "\r\n\r\n   Brindlewicket version " + kVersionText + "\r\n\r\n";
}

std::string areaHeader(int number, std::string_view name) {
    std::string out = "\r\n " + doubleRule() + "\r\n\r\n Area# " + std::to_string(number) + " - ";
    out.append(name);
    out += "\r\n\r\n " + singleRule() + "\r\n\r\n";
    return out;
}

std::string allFilesAreaFooter(std::uint64_t count, std::uint64_t size) { return footerBody(count, size); }

std::string newFilesAreaFooter(std::uint64_t count, std::uint64_t size) { return footerBody(count, size) + " "; }

std::string closingBlock(std::uint64_t count, std::uint64_t size) {
    return "\r\n " + doubleRule() + "\r\n\r\n A total of " + countLine(count, size) + "\r\n " + singleRule() +
           "\r\n";
}

}  // namespace bw::batch
