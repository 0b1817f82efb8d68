// The two ways codes are read side by side: the browser's rows (and the
// searches) and the lists agree but where a 0x10 stands outside a code.
#include "filelist/avatar_codes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bw {
namespace {

TEST(AvatarCodes, TheBrowsersRowsAndTheListsTakeCodesOutByTheirOwnRule) {
    const struct {
        const char* what;
        std::string text;
        std::string shown;   // the browser's rows and the searches
        std::string listed;  // the all-files and new-files lists
    } cases[] = {
        {"nothing to take", "plain \xA7 text", "plain \xA7 text", "plain \xA7 text"},
        {"empty", "", "", ""},
        {"a short code", "\x16\x01\x0FWord", "Word", "Word"},
        {"a long code", "\x16\x01\x10\x8FWord", "Word", "Word"},
        {"a code at the end", "AB\x16\x01\x0F", "AB", "AB"},
        {"a long code at the end", "AB\x16\x01\x10\x8F", "AB", "AB"},
        {"cut after its lead", "A\x16", "A", "A"},
        {"cut after its kind", "A\x16\x01", "A", "A"},
        {"cut after its long mark", "A\x16\x01\x10", "A", "A"},
        {"codes side by side", "\x16\x01\x10\x8F" "A\x16\x01\x10\x07" "B", "AB", "AB"},
        {"a lead as a code's byte", "\x16\x16\x01\x0FX", "\x0FX", "\x0FX"},
        {"a 0x10 after the codes", "\x16\x01\x10\x8F\x10", "\x10", "\x10"},
        // A 0x10 before a code is the text's first: the rows take the code as short.
        {"a 0x10 before a long code", "\x10\x16\x01\x10\x8Fx", "\x10\x8Fx", "\x10x"},
        {"a 0x10 between two codes", "\x16\x01\x0F\x10\x16\x01\x10\x07" "B", "\x10\x07" "B", "\x10" "B"},
        {"a 0x10 right after the lead", "\x16\x10\x10Zx", "Zx", "x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(withoutAvatarCodes(c.text), c.shown) << c.what;
        std::string text = c.text;
        removeAvatarCodes(text, AvatarLongCode::FirstMarkInText);
        EXPECT_EQ(text, c.shown) << c.what;
        text = c.text;
        removeAvatarCodes(text, AvatarLongCode::MarkInPlace);
        EXPECT_EQ(text, c.listed) << c.what;
    }
}

TEST(AvatarCodes, ThePiecesAreTheKeptRunsAndTheCodesInTheirOrder) {
    std::vector<std::string> pieces;
    forEachAvatarPiece(
        "A\x16\x01\x0F" "BC\x16\x01\x10\x8F\x16\x02", AvatarLongCode::FirstMarkInText,
        [&pieces](std::string_view run) { pieces.push_back("kept " + std::string(run)); },
        [&pieces](std::string_view code) { pieces.push_back("code of " + std::to_string(code.size())); });
    const std::vector<std::string> expected = {"kept A", "code of 3", "kept BC", "code of 4", "code of 2"};
    EXPECT_EQ(pieces, expected);
}

}  // namespace
}  // namespace bw
