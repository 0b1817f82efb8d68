#include "platform/cp437_case.h"

#include <array>

namespace bw::cp437 {
namespace {

// Small letter and capital pairs of the code page beyond ASCII.
constexpr unsigned char kPairs[][2] = {
    {0x81, 0x9A},  // ü Ü
    {0x82, 0x90},  // é É
    {0x84, 0x8E},  // ä Ä
    {0x86, 0x8F},  // å Å
    {0x87, 0x80},  // ç Ç
    {0x91, 0x92},  // æ Æ
    {0x94, 0x99},  // ö Ö
    {0xA4, 0xA5},  // ñ Ñ
};

constexpr std::array<unsigned char, 256> makeTable() {
    std::array<unsigned char, 256> table{};
    for (int b = 0; b < 256; ++b) table[static_cast<std::size_t>(b)] = static_cast<unsigned char>(b);
    for (int b = 'a'; b <= 'z'; ++b) table[static_cast<std::size_t>(b)] = static_cast<unsigned char>(b - 'a' + 'A');
    for (const auto& pair : kPairs) table[pair[0]] = pair[1];
    return table;
}

constexpr std::array<unsigned char, 256> kUpper = makeTable();

}  // namespace

unsigned char upperCase(unsigned char byte) { return kUpper[byte]; }

std::string upperCased(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(kUpper[static_cast<unsigned char>(c)]);
    return out;
}

}  // namespace bw::cp437
