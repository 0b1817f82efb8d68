/*
 * Checks the mapping between code page 437 bytes and Unicode in both directions, and the two ways
 * of turning such bytes into UTF-8. glyph() gives a picture for each of the 256 bytes, while
 * fromUnicode() goes back only to printable bytes and answers -1 otherwise, so control bytes can
 * be shown but not typed. glyphsToUtf8() draws control bytes as pictures; messageToUtf8() lets
 * line controls such as the line feed through.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace bw::cp437 {
namespace {

// Decodes well-formed UTF-8 and fails the test on anything else.
std::u32string decodeUtf8(const std::string& bytes) {
    std::u32string out;
    for (std::size_t i = 0; i < bytes.size();) {
        auto lead = static_cast<unsigned char>(bytes[i]);
        // The lead byte tells how many bytes follow, and the mask below keeps its payload: 0x1F,
        // 0x0F or 0x07 for one, two or three. E2 80 A2 gives 0x2, then 0x80, then 0x2022.
        int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        char32_t ch = extra == 0 ? lead : lead & (0x3F >> extra);
        EXPECT_LE(i + static_cast<std::size_t>(extra), bytes.size() - 1) << "truncated at " << i;
        // The size is tested again because EXPECT_LE does not stop the function: a truncated
        // sequence would otherwise be read past the end.
        for (int k = 1; k <= extra && i + k < bytes.size(); ++k) {
            auto cont = static_cast<unsigned char>(bytes[i + k]);
            EXPECT_EQ(cont & 0xC0, 0x80) << "bad continuation at " << i + k;
            ch = (ch << 6) | (cont & 0x3F);
        }
        out.push_back(ch);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

bool isControl(char32_t ch) { return ch < 0x20 || (ch >= 0x7F && ch < 0xA0); }

TEST(Cp437, EveryPrintableByteRoundTripsThroughItsGlyph) {
    // The counter is an int because an unsigned char could never exceed 0xFF and the loop would
    // not end.
    for (int b = 0x20; b <= 0xFF; ++b) {
        // 0x7F has a glyph but no way back, as the next test checks.
        if (b == 0x7F) continue;
        EXPECT_EQ(fromUnicode(glyph(static_cast<unsigned char>(b))), b) << std::hex << b;
    }
}

TEST(Cp437, ControlBytesShowPicturesThatNeverTypeBackAsControls) {
    for (int b = 0; b < 0x20; ++b) {
        char32_t g = glyph(static_cast<unsigned char>(b));
        EXPECT_FALSE(isControl(g)) << std::hex << b;
        int back = fromUnicode(g);
        // Coming back as a printable byte is fine: 0x00 is shown as a space, which is also a
        // character one can type.
        EXPECT_TRUE(back == -1 || back >= 0x20) << std::hex << b;
        EXPECT_NE(back, 0x7F);
    }
    EXPECT_EQ(fromUnicode(glyph(0x7F)), -1);
    for (char32_t c = 0; c < 0x20; ++c) EXPECT_EQ(fromUnicode(c), -1) << static_cast<int>(c);
    EXPECT_EQ(fromUnicode(0x7F), -1);
    // A control code point must not be taken for the byte of the same number: 0x85 is a printable
    // byte in this code page.
    EXPECT_EQ(fromUnicode(U'\u0085'), -1);
}

TEST(Cp437, KnownGlyphs) {
    struct Case { unsigned char byte; char32_t ch; };
    const Case cases[] = {
        {0x00, U' '},      {0x01, U'\u263A'}, {0x07, U'\u2022'}, {0x15, U'\u00A7'}, {0x1B, U'\u2190'},
        {0x41, U'A'},      {0x7F, U'\u2302'}, {0x80, U'\u00C7'}, {0xA7, U'\u00BA'}, {0xAE, U'\u00AB'},
        {0xAF, U'\u00BB'}, {0xB3, U'\u2502'}, {0xC4, U'\u2500'}, {0xC9, U'\u2554'}, {0xCD, U'\u2550'},
        {0xBB, U'\u2557'}, {0xDA, U'\u250C'}, {0xE1, U'\u00DF'}, {0xFB, U'\u221A'}, {0xFF, U'\u00A0'},
    };
    for (const auto& c : cases) EXPECT_EQ(glyph(c.byte), c.ch) << std::hex << int(c.byte);
}

TEST(Cp437, TypedCharactersOutsideTheCodePageAreRefused) {
    EXPECT_EQ(fromUnicode(U'\u00A7'), -1);  // only the control picture 0x15 has it
    EXPECT_EQ(fromUnicode(U'\u20AC'), -1);
    EXPECT_EQ(fromUnicode(U'\U0001F600'), -1);
    // Two characters lead to byte 0xE1: its own glyph U+00DF and the Greek beta, which looks like
    // it.
    EXPECT_EQ(fromUnicode(U'\u03B2'), 0xE1);
}

TEST(Cp437, GlyphsToUtf8ShowsEveryByteAndNoControl) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    std::string utf8 = glyphsToUtf8(all);
    for (char c : utf8) {
        auto u = static_cast<unsigned char>(c);
        EXPECT_FALSE(u < 0x20 || u == 0x7F) << "control byte " << int(u);
    }
    std::u32string decoded = decodeUtf8(utf8);
    // An ASSERT, since the loop below indexes 256 entries.
    ASSERT_EQ(decoded.size(), 256u);
    for (int b = 0; b < 256; ++b) EXPECT_EQ(decoded[b], glyph(static_cast<unsigned char>(b)));

    EXPECT_EQ(glyphsToUtf8("\x07\x1B"), "\xE2\x80\xA2\xE2\x86\x90");
}

TEST(Cp437, MessagesKeepTheirLineControls) {
    EXPECT_EQ(messageToUtf8("0.25\xE1\n"), "0.25\xC3\x9F\n");
    EXPECT_EQ(messageToUtf8("\a\r\t\b"), "\a\r\t\b");
    // With the escape byte turned into an arrow, the rest is plain text and a terminal does not
    // clear its screen.
    EXPECT_EQ(messageToUtf8("\x1B[2J"), "\xE2\x86\x90[2J");
    // The explicit length is needed: built from the literal alone, the string would end at the
    // zero byte and be empty.
    EXPECT_EQ(messageToUtf8(std::string("\0", 1)), " ");
    EXPECT_EQ(messageToUtf8("\xC9\xCD\xBB"), "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97");
}

TEST(Cp437, AppendUtf8EncodesEveryLength) {
    std::string out;
    // One character for each encoded length, from one byte to four.
    for (char32_t ch : {U'A', U'\u00DF', U'\u2554', U'\U0001F600'}) appendUtf8(out, ch);
    EXPECT_EQ(out, "A\xC3\x9F\xE2\x95\x94\xF0\x9F\x98\x80");
    out.clear();
    // It comes out as U+FFFD, the replacement character, so the output remains valid UTF-8.
    appendUtf8(out, 0xD800);  // a lone surrogate is not a character
    EXPECT_EQ(out, "\xEF\xBF\xBD");
}

TEST(Cp437, TheNearestAsciiOfAGlyphIsWhatItLooksLike) {
    const struct {
        unsigned char byte;
        char ascii;
    } cases[] = {{'A', 'A'}, {0x82, 'e'}, {0xE1, 's'}, {0xA4, 'n'}, {0x80, 'C'}, {0xC9, '+'}, {0xCD, '='},
                 {0xBA, '|'}, {0xC4, '-'}, {0xB3, '|'}, {0xDA, '+'}, {0xAF, '>'}, {0xFB, 'v'}, {0x00, ' '},
                 {0xFF, ' '}, {0xDB, '#'}, {0x01, '?'}};
    for (const auto& c : cases) EXPECT_EQ(nearestAscii(c.byte), c.ascii) << static_cast<int>(c.byte);
    // The table samples single bytes; this pass makes sure that none of the 256 yields a control
    // or a byte past ASCII.
    for (int byte = 0; byte < 256; ++byte) {
        const auto ascii = static_cast<unsigned char>(nearestAscii(static_cast<unsigned char>(byte)));
        EXPECT_TRUE(ascii >= 0x20 && ascii < 0x7F) << byte;
    }
}

}  // namespace
}  // namespace bw::cp437
