/*
 * Checks that hashing a file gives the same value as hashing its bytes in memory, and that two
 * files compare equal only when their whole contents do. A missing file gives an empty optional in
 * both cases, distinct from an answer of false.
 */
#include "platform/file_content.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "testbbs/test_bbs.h"

namespace bw::platform {
namespace {

TEST(FileContent, TheFilesHashIsTheHashOfItsBytesWhateverItsLength) {
    test::TempDir dir;
    // Empty, then on and one to either side of 8 and of 65536, then a length that is a multiple of
    // neither.
    for (std::size_t size : {0u, 1u, 7u, 8u, 9u, 65535u, 65536u, 65537u, 200003u}) {
        std::string bytes(size, '\0');
        for (std::size_t k = 0; k < size; ++k) bytes[k] = static_cast<char>((k * 131) ^ (k >> 7));
        testbbs::writeFile(dir.file("F"), bytes);
        const auto content = hashFileContents(dir.file("F"));
        ASSERT_TRUE(content.has_value()) << size;
        EXPECT_EQ(content->hash, hashBytes(bytes)) << size;
    }
    EXPECT_NE(hashBytes("ab"), hashBytes("ba"));
    // All bytes are zero in both, so only the length can tell them apart.
    EXPECT_NE(hashBytes(std::string(8, '\0')), hashBytes(std::string(9, '\0')));
    EXPECT_FALSE(hashFileContents(dir.file("ABSENT")).has_value());
}

TEST(FileContent, ComparesEveryByte) {
    test::TempDir dir;
    const std::string big(150000, 'q');
    const struct {
        std::string a, b;
        bool same;
    } cases[] = {
        {"", "", true},
        {"abc", "abc", true},
        {"abc", "abd", false},
        {"abc", "abcd", false},
        {big, big, true},
        {big, big.substr(0, big.size() - 1) + "r", false},
        {big, big + "q", false},
    };
    for (const auto& c : cases) {
        testbbs::writeFile(dir.file("A"), c.a);
        testbbs::writeFile(dir.file("B"), c.b);
        EXPECT_EQ(sameFileContents(dir.file("A"), dir.file("B")), std::optional<bool>(c.same)) << c.a.size();
    }
    EXPECT_FALSE(sameFileContents(dir.file("A"), dir.file("ABSENT")).has_value());
}

}  // namespace
}  // namespace bw::platform
