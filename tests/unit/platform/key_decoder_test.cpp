#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bw::platform {
namespace {

using Keys = std::vector<int>;

Keys ext(int scanCode) { return {0, scanCode}; }

struct Case {
    const char* bytes;
    Keys keys;
};

void expectDecodes(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(decodeKeys(c.bytes), c.keys) << "bytes: " << ::testing::PrintToString(std::string(c.bytes));
    }
}

TEST(KeyDecoder, OrdinaryKeys) {
    expectDecodes({
        {"a", {'a'}},
        {"Q", {'Q'}},
        {" ~", {' ', '~'}},
        {"\r", {13}},
        {"\n", {13}},
        {"\t", {9}},
        {"\x7F", {8}},
        {"\b", {8}},
        {"\x01\x03\x06\x11\x13\x14\x19\x1A", {1, 3, 6, 17, 19, 20, 25, 26}},
        {"\x04", {4}},
    });
}

TEST(KeyDecoder, FunctionKeysInEveryTerminalsForm) {
    expectDecodes({
        // xterm, tmux, screen
        {"\x1BOP", ext(59)},
        {"\x1BOQ", ext(60)},
        {"\x1BOR", ext(61)},
        {"\x1BOS", ext(62)},
        {"\x1B[15~", ext(63)},
        {"\x1B[17~", ext(64)},
        {"\x1B[18~", ext(65)},
        {"\x1B[19~", ext(66)},
        {"\x1B[20~", ext(67)},
        {"\x1B[21~", ext(68)},
        {"\x1B[23~", ext(133)},
        {"\x1B[24~", ext(134)},
        // VT220-style F1 to F4
        {"\x1B[11~", ext(59)},
        {"\x1B[12~", ext(60)},
        {"\x1B[13~", ext(61)},
        {"\x1B[14~", ext(62)},
        // the Linux console
        {"\x1B[[A", ext(59)},
        {"\x1B[[B", ext(60)},
        {"\x1B[[C", ext(61)},
        {"\x1B[[D", ext(62)},
        {"\x1B[[E", ext(63)},
        // with modifiers
        {"\x1B[1;2P", ext(84)},
        {"\x1B[1;5P", ext(94)},
        {"\x1B[1;3P", ext(104)},
        {"\x1B[15;2~", ext(88)},
        {"\x1B[21;5~", ext(103)},
        {"\x1BO2P", ext(84)},
        {"\x1B[11^", ext(94)},
    });
}

TEST(KeyDecoder, CursorBlockAndKeypad) {
    expectDecodes({
        // xterm and tmux, normal and application cursor mode
        {"\x1B[A", ext(72)},
        {"\x1B[B", ext(80)},
        {"\x1B[C", ext(77)},
        {"\x1B[D", ext(75)},
        {"\x1B[H", ext(71)},
        {"\x1B[F", ext(79)},
        {"\x1BOA", ext(72)},
        {"\x1BOB", ext(80)},
        {"\x1BOC", ext(77)},
        {"\x1BOD", ext(75)},
        {"\x1BOH", ext(71)},
        {"\x1BOF", ext(79)},
        {"\x1B[2~", ext(82)},
        {"\x1B[3~", ext(83)},
        {"\x1B[5~", ext(73)},
        {"\x1B[6~", ext(81)},
        // the Linux console, tmux and screen
        {"\x1B[1~", ext(71)},
        {"\x1B[4~", ext(79)},
        // rxvt
        {"\x1B[7~", ext(71)},
        {"\x1B[8~", ext(79)},
        {"\x1B[a", ext(72)},
        {"\x1BOd", ext(115)},
        // modifiers: Shift is the key alone, Ctrl and Alt have their own codes
        {"\x1B[1;2A", ext(72)},
        {"\x1B[1;5D", ext(115)},
        {"\x1B[1;5C", ext(116)},
        {"\x1B[1;5H", ext(119)},
        {"\x1B[1;5F", ext(117)},
        {"\x1B[5;5~", ext(132)},
        {"\x1B[6;5~", ext(118)},
        {"\x1B[1;3A", ext(152)},
        {"\x1B[1;3B", ext(160)},
        {"\x1B[3;3~", ext(163)},
        {"\x1B\x1B[A", ext(152)},  // Esc in front as Alt
        {"\x1B\x1BOP", ext(104)},
        // the keypad in application mode
        {"\x1BOM", {13}},
        {"\x1BOp\x1BOy\x1BOk", {'0', '9', '+'}},
        {"\x1B[Z", ext(15)},
    });
}

TEST(KeyDecoder, AltWithLettersGivesTheirScanCodes) {
    const std::string letters = "qwertyuiopasdfghjklzxcvbnm";
    const Keys scans = {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 30, 31, 32, 33, 34, 35, 36, 37, 38, 44, 45, 46, 47, 48, 49, 50};
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const std::string lower = std::string("\x1B") + letters[i];
        const std::string upper = std::string("\x1B") + static_cast<char>(letters[i] - 'a' + 'A');
        EXPECT_EQ(decodeKeys(lower), ext(scans[i])) << "Alt-" << letters[i];
        EXPECT_EQ(decodeKeys(upper), ext(scans[i])) << "Alt-Shift-" << letters[i];
    }
    expectDecodes({
        {"\x1B" "1", ext(120)},
        {"\x1B" "0", ext(129)},
        // Alt-O and Alt-[ begin sequences too: the pause decides them
        {"\x1BO", ext(24)},
        {"\x1B[", ext(26)},
        // kitty / fixterms and xterm's modifyOtherKeys
        {"\x1B[116;3u", ext(20)},
        {"\x1B[115;5u", {19}},
        {"\x1B[27;5;115~", {19}},
        {"\x1B[27;3;109~", ext(50)},
    });
}

TEST(KeyDecoder, EscapeIsDecidedByThePause) {
    KeyDecoder decoder(40);
    decoder.feed(0x1B, 1000);
    EXPECT_FALSE(decoder.hasKey());
    ASSERT_TRUE(decoder.deadline().has_value());
    EXPECT_EQ(*decoder.deadline(), 1040);
    decoder.expire(1039);
    EXPECT_FALSE(decoder.hasKey());
    decoder.expire(1040);
    EXPECT_EQ(decoder.takeKeys(), Keys{27});
    EXPECT_FALSE(decoder.deadline().has_value());

    // Esc, then '[' and 'A' after the pause: three keys, no cursor key.
    decoder.feed(0x1B, 2000);
    decoder.feed('[', 2100);
    decoder.feed('A', 2101);
    EXPECT_EQ(decoder.takeKeys(), (Keys{27, '[', 'A'}));

    // Esc then a letter after the pause is Esc and the letter, not Alt.
    decoder.feed(0x1B, 3000);
    decoder.feed('t', 3050);
    EXPECT_EQ(decoder.takeKeys(), (Keys{27, 't'}));

    // Within the pause: Alt-T.
    decoder.feed(0x1B, 4000);
    decoder.feed('t', 4010);
    EXPECT_EQ(decoder.takeKeys(), ext(20));

    // A sequence split across reads but within the pause is still one key.
    decoder.feed("\x1B[", 5000);
    decoder.feed("1", 5020);
    decoder.feed("5~", 5039);
    EXPECT_EQ(decoder.takeKeys(), ext(63));

    // Esc Esc is two Escs; Esc before a letter takes the letter as Alt.
    decoder.feed("\x1B\x1B", 6000);
    decoder.expire(6100);
    EXPECT_EQ(decoder.takeKeys(), (Keys{27, 27}));
    decoder.feed("\x1B\x1Bx", 7000);
    EXPECT_EQ(decoder.takeKeys(), (Keys{27, 0, 45}));
}

TEST(KeyDecoder, SequencesThatMeanNoKeyAreDropped) {
    expectDecodes({
        {"\x1B[200~", {}},         // no key of ours
        {"\x1B[I\x1B[O", {}},      // focus reports
        {"\x1B[?1;2c", {}},        // a terminal's reply
        {"\x1B[1;2", {}},          // cut off by the pause
        {"\x1B[99~x", {'x'}},
        {"\x1B[12\rx", {13, 'x'}},  // broken off: the byte that broke it counts
        {"\x1B[1 q", {}},
        {"\x1B\x80", {27}},
    });
}

TEST(KeyDecoder, Utf8BecomesCp437AndWhatCp437LacksIsIgnored) {
    expectDecodes({
        {"\xC3\x9F", {0xE1}},                    // ß
        {"\xC3\xA9\xC3\xBC", {0x82, 0x81}},      // é ü
        {"\xE2\x96\x91", {0xB0}},                // ░
        {"\xE2\x82\xAC", {}},                    // € is not in code page 437
        {"\xF0\x9F\x98\x80z", {'z'}},            // neither is an emoji
        {"\xE2\x98\xBA", {}},                    // ☺ is CP437's picture of 1, never Ctrl-A
        {"\xC3", {}},                            // cut off
        {"\xC3x", {'x'}},                        // broken off
        {"\x9F\xFF\xC0\xAFy", {'y'}},            // stray and overlong bytes
        {"\xED\xA0\x80", {}},                    // a surrogate
    });
}

TEST(KeyDecoder, EnterSentAsTwoBytesIsOneEnter) {
    KeyDecoder decoder;
    decoder.feed("\r\n", 0);
    decoder.feed(std::string_view("\r\0", 2), 100);
    EXPECT_EQ(decoder.takeKeys(), (Keys{13, 13}));
    decoder.feed("\r", 200);
    decoder.feed("\n", 300);  // Ctrl-J on its own, later
    EXPECT_EQ(decoder.takeKeys(), (Keys{13, 13}));
    decoder.feed(std::string_view("\0", 1), 400);
    EXPECT_EQ(decoder.takeKeys(), ext(3));
}

TEST(KeyDecoder, TakeKeyHandsOutOneAtATime) {
    KeyDecoder decoder;
    decoder.feed("\x1B[Bq", 0);
    EXPECT_EQ(decoder.takeKey(), 0);
    EXPECT_EQ(decoder.takeKey(), 80);
    EXPECT_EQ(decoder.takeKey(), 'q');
    EXPECT_FALSE(decoder.hasKey());
}

}  // namespace
}  // namespace bw::platform
