#include "platform/key_decoder.h"

#include "platform/keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bw::platform {
namespace {

using Keys = std::vector<int>;

Keys ext(int scanCode) { return {kExtendedPrefix, scanCode}; }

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
        {"\r", {key::Enter}},
        {"\n", {key::Enter}},
        {"\t", {key::Tab}},
        {"\x7F", {key::Backspace}},
        {"\b", {key::Backspace}},
        {"\x01\x03\x06\x11\x13\x14\x19\x1A", {key::CtrlA, key::CtrlC, key::CtrlF, key::CtrlQ, key::CtrlS, key::CtrlT, key::CtrlY, key::CtrlZ}},
        {"\x04", {key::CtrlD}},
    });
}

TEST(KeyDecoder, FunctionKeysInEveryTerminalsForm) {
    expectDecodes({
        // xterm, tmux, screen
        {"\x1BOP", ext(scan::F1)},
        {"\x1BOQ", ext(scan::F2)},
        {"\x1BOR", ext(scan::F3)},
        {"\x1BOS", ext(scan::F4)},
        {"\x1B[15~", ext(scan::F5)},
        {"\x1B[17~", ext(scan::F6)},
        {"\x1B[18~", ext(scan::F7)},
        {"\x1B[19~", ext(scan::F8)},
        {"\x1B[20~", ext(scan::F9)},
        {"\x1B[21~", ext(scan::F10)},
        {"\x1B[23~", ext(scan::F11)},
        {"\x1B[24~", ext(scan::F12)},
        // VT220-style F1 to F4
        {"\x1B[11~", ext(scan::F1)},
        {"\x1B[12~", ext(scan::F2)},
        {"\x1B[13~", ext(scan::F3)},
        {"\x1B[14~", ext(scan::F4)},
        // the Linux console
        {"\x1B[[A", ext(scan::F1)},
        {"\x1B[[B", ext(scan::F2)},
        {"\x1B[[C", ext(scan::F3)},
        {"\x1B[[D", ext(scan::F4)},
        {"\x1B[[E", ext(scan::F5)},
        // with modifiers
        {"\x1B[1;2P", ext(scan::ShiftF1)},
        {"\x1B[1;5P", ext(scan::CtrlF1)},
        {"\x1B[1;3P", ext(scan::AltF1)},
        {"\x1B[15;2~", ext(scan::ShiftF5)},
        {"\x1B[21;5~", ext(scan::CtrlF10)},
        {"\x1BO2P", ext(scan::ShiftF1)},
        {"\x1B[11^", ext(scan::CtrlF1)},
    });
}

TEST(KeyDecoder, CursorBlockAndKeypad) {
    expectDecodes({
        // xterm and tmux, normal and application cursor mode
        {"\x1B[A", ext(scan::Up)},
        {"\x1B[B", ext(scan::Down)},
        {"\x1B[C", ext(scan::Right)},
        {"\x1B[D", ext(scan::Left)},
        {"\x1B[H", ext(scan::Home)},
        {"\x1B[F", ext(scan::End)},
        {"\x1BOA", ext(scan::Up)},
        {"\x1BOB", ext(scan::Down)},
        {"\x1BOC", ext(scan::Right)},
        {"\x1BOD", ext(scan::Left)},
        {"\x1BOH", ext(scan::Home)},
        {"\x1BOF", ext(scan::End)},
        {"\x1B[2~", ext(scan::Ins)},
        {"\x1B[3~", ext(scan::Del)},
        {"\x1B[5~", ext(scan::PgUp)},
        {"\x1B[6~", ext(scan::PgDn)},
        // the Linux console, tmux and screen
        {"\x1B[1~", ext(scan::Home)},
        {"\x1B[4~", ext(scan::End)},
        // rxvt
        {"\x1B[7~", ext(scan::Home)},
        {"\x1B[8~", ext(scan::End)},
        {"\x1B[a", ext(scan::Up)},
        {"\x1BOd", ext(scan::CtrlLeft)},
        // modifiers: Shift is the key alone, Ctrl and Alt have their own codes
        {"\x1B[1;2A", ext(scan::Up)},
        {"\x1B[1;5D", ext(scan::CtrlLeft)},
        {"\x1B[1;5C", ext(scan::CtrlRight)},
        {"\x1B[1;5H", ext(scan::CtrlHome)},
        {"\x1B[1;5F", ext(scan::CtrlEnd)},
        {"\x1B[5;5~", ext(scan::CtrlPgUp)},
        {"\x1B[6;5~", ext(scan::CtrlPgDn)},
        {"\x1B[1;3A", ext(scan::AltUp)},
        {"\x1B[1;3B", ext(scan::AltDown)},
        {"\x1B[3;3~", ext(scan::AltDel)},
        {"\x1B\x1B[A", ext(scan::AltUp)},  // Esc in front as Alt
        {"\x1B\x1BOP", ext(scan::AltF1)},
        // the keypad in application mode
        {"\x1BOM", {key::Enter}},
        {"\x1BOp\x1BOy\x1BOk", {'0', '9', '+'}},
        {"\x1B[Z", ext(scan::ShiftTab)},
    });
}

TEST(KeyDecoder, AltWithLettersGivesTheirScanCodes) {
    const std::string letters = "qwertyuiopasdfghjklzxcvbnm";
    const Keys scans = {scan::AltQ, scan::AltW, scan::AltE, scan::AltR, scan::AltT, scan::AltY, scan::AltU,
                        scan::AltI, scan::AltO, scan::AltP, scan::AltA, scan::AltS, scan::AltD, scan::AltF,
                        scan::AltG, scan::AltH, scan::AltJ, scan::AltK, scan::AltL, scan::AltZ, scan::AltX,
                        scan::AltC, scan::AltV, scan::AltB, scan::AltN, scan::AltM};
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const std::string lower = std::string("\x1B") + letters[i];
        const std::string upper = std::string("\x1B") + static_cast<char>(letters[i] - 'a' + 'A');
        EXPECT_EQ(decodeKeys(lower), ext(scans[i])) << "Alt-" << letters[i];
        EXPECT_EQ(decodeKeys(upper), ext(scans[i])) << "Alt-Shift-" << letters[i];
    }
    expectDecodes({
        {"\x1B" "1", ext(scan::Alt1)},
        {"\x1B" "0", ext(scan::Alt0)},
        // Alt-O and Alt-[ begin sequences too: the pause decides them
        {"\x1BO", ext(scan::AltO)},
        {"\x1B[", ext(scan::AltLeftBracket)},
        // kitty / fixterms and xterm's modifyOtherKeys
        {"\x1B[116;3u", ext(scan::AltT)},
        {"\x1B[115;5u", {key::CtrlS}},
        {"\x1B[27;5;115~", {key::CtrlS}},
        {"\x1B[27;3;109~", ext(scan::AltM)},
    });
}

// Both extended keyboard protocols tell a key by its code point and xterm's
// modifier parameter: CSI code ; mods u and modifyOtherKeys' CSI 27 ; mods ;
// code ~. Each key reads alike through both.
TEST(KeyDecoder, BothCodePointFormsOfAKeyReadAlike) {
    struct Form {
        int code;
        int modifiers;  // xterm's parameter: 1 + Shift 1, Alt 2, Ctrl 4
        Keys keys;
    };
    const std::vector<Form> forms = {
        {'t', 3, ext(scan::AltT)},
        {'T', 4, ext(scan::AltT)},           // Alt-Shift-t
        {'m', 3, ext(scan::AltM)},
        {'1', 3, ext(scan::Alt1)},
        {'s', 5, {key::CtrlS}},
        {'S', 6, {key::CtrlS}},              // Ctrl-Shift-s
        {'a', 7, {key::CtrlA}},              // Ctrl-Alt-a: Ctrl first
        {key::Tab, 2, ext(scan::ShiftTab)},
        {key::Tab, 4, ext(scan::AltTab)},    // Alt-Shift-Tab: Alt before Shift
        {key::Tab, 3, ext(scan::AltTab)},
        {key::Tab, 5, {key::Tab}},           // Ctrl-Tab: no key of its own
        {key::Enter, 3, ext(scan::AltEnter)},
        {0x7F, 3, ext(scan::AltBackspace)},
        {'x', 1, {'x'}},
        {0xE9, 1, {0x82}},                   // e acute, as CP437 holds it
        {0x263A, 1, {}},                     // a CP437 picture of a control code: nothing typed
    };
    for (const Form& form : forms) {
        const std::string csiU = "\x1B[" + std::to_string(form.code) + ";" + std::to_string(form.modifiers) + "u";
        const std::string other =
            "\x1B[27;" + std::to_string(form.modifiers) + ";" + std::to_string(form.code) + "~";
        EXPECT_EQ(decodeKeys(csiU), form.keys) << ::testing::PrintToString(csiU);
        EXPECT_EQ(decodeKeys(other), form.keys) << ::testing::PrintToString(other);
    }
}

TEST(KeyDecoder, EscapeIsDecidedByThePause) {
    KeyDecoder decoder(40);
    decoder.feed(key::Esc, 1000);
    EXPECT_FALSE(decoder.hasKey());
    ASSERT_TRUE(decoder.deadline().has_value());
    EXPECT_EQ(*decoder.deadline(), 1040);
    decoder.expire(1039);
    EXPECT_FALSE(decoder.hasKey());
    decoder.expire(1040);
    EXPECT_EQ(decoder.takeKeys(), Keys{key::Esc});
    EXPECT_FALSE(decoder.deadline().has_value());

    // Esc, then '[' and 'A' after the pause: three keys, no cursor key.
    decoder.feed(key::Esc, 2000);
    decoder.feed('[', 2100);
    decoder.feed('A', 2101);
    EXPECT_EQ(decoder.takeKeys(), (Keys{key::Esc, '[', 'A'}));

    // Esc then a letter after the pause is Esc and the letter, not Alt.
    decoder.feed(key::Esc, 3000);
    decoder.feed('t', 3050);
    EXPECT_EQ(decoder.takeKeys(), (Keys{key::Esc, 't'}));

    // Within the pause: Alt-T.
    decoder.feed(key::Esc, 4000);
    decoder.feed('t', 4010);
    EXPECT_EQ(decoder.takeKeys(), ext(scan::AltT));

    // A sequence split across reads but within the pause is still one key.
    decoder.feed("\x1B[", 5000);
    decoder.feed("1", 5020);
    decoder.feed("5~", 5039);
    EXPECT_EQ(decoder.takeKeys(), ext(scan::F5));

    // Esc Esc is two Escs; Esc before a letter takes the letter as Alt.
    decoder.feed("\x1B\x1B", 6000);
    decoder.expire(6100);
    EXPECT_EQ(decoder.takeKeys(), (Keys{key::Esc, key::Esc}));
    decoder.feed("\x1B\x1Bx", 7000);
    EXPECT_EQ(decoder.takeKeys(), (Keys{key::Esc, kExtendedPrefix, scan::AltX}));
}

TEST(KeyDecoder, SequencesThatMeanNoKeyAreDropped) {
    expectDecodes({
        {"\x1B[200~", {}},         // no key of ours
        {"\x1B[I\x1B[O", {}},      // focus reports
        {"\x1B[?1;2c", {}},        // a terminal's reply
        {"\x1B[1;2", {}},          // cut off by the pause
        {"\x1B[99~x", {'x'}},
        {"\x1B[12\rx", {key::Enter, 'x'}},  // broken off: the byte that broke it counts
        {"\x1B[1 q", {}},
        {"\x1B\x80", {key::Esc}},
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
    EXPECT_EQ(decoder.takeKeys(), (Keys{key::Enter, key::Enter}));
    decoder.feed("\r", 200);
    decoder.feed("\n", 300);  // Ctrl-J on its own, later
    EXPECT_EQ(decoder.takeKeys(), (Keys{key::Enter, key::Enter}));
    decoder.feed(std::string_view("\0", 1), 400);
    EXPECT_EQ(decoder.takeKeys(), ext(scan::CtrlAt));
}

TEST(KeyDecoder, TakeKeyHandsOutOneAtATime) {
    KeyDecoder decoder;
    decoder.feed("\x1B[Bq", 0);
    EXPECT_EQ(decoder.takeKey(), kExtendedPrefix);
    EXPECT_EQ(decoder.takeKey(), scan::Down);
    EXPECT_EQ(decoder.takeKey(), 'q');
    EXPECT_FALSE(decoder.hasKey());
}

}  // namespace
}  // namespace bw::platform
