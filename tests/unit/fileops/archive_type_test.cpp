/*
 * These tests check how an archive's type is found from its first bytes. readLeadingBytes takes up
 * to ten bytes from the file, and matchArchiverRow looks in them for the signature of each
 * configured archiver row, beginning at a given row, and returns the row or -1. Hand-written byte
 * strings cover the matching rules, and archives packed on the spot show that the two functions
 * work together.
 */
#include "fileops/archive_type.h"

#include <gtest/gtest.h>

#include "fileops_fixture.h"
#include "testbbs/test_archives.h"
#include "testbbs/test_bbs.h"

namespace bw::fileops {
namespace {

using test::configureArchivers;

// A file shorter than the window gives just what it has, and a missing one gives an empty string,
// which matchArchiverRow answers with -1.
TEST(ReadLeadingBytes, ReadsAtMostTenAndNothingFromAMissingFile) {
    testbbs::TestBbs bbs;
    const std::string path = bbs.root() + "/lead";
    testbbs::writeFile(path, "0123456789ABCDEF");
    EXPECT_EQ(readLeadingBytes(path), "0123456789");
    testbbs::writeFile(path, "PK");
    EXPECT_EQ(readLeadingBytes(path), "PK");
    ::unlink(path.c_str());
    EXPECT_EQ(readLeadingBytes(path), "");
}

// firstRow is where the search begins, and expected is -1 when no row matches.
struct SignatureCase {
    const char* what;
    std::string leading;
    int firstRow;
    int expected;
};

// The same ZIP bytes give kRowUnzip from row 0 and kRowZip from row 1, so the starting row decides
// between unpacking and packing.
TEST(MatchArchiverRow, TakesTheFirstConfiguredRowWhoseSignatureOccurs) {
    Settings settings;
    configureArchivers(settings);
    settings.archivers[kRowRar] = {"unrar", "RAR", "Rar!"};
    // Strings with zero bytes are built with an explicit length of 10, or they would end at the
    // first zero. In "12345678PK" the window closes after the second signature byte, so there is
    // no match.
    const SignatureCase cases[] = {
        {"zip from the import's first row", std::string("PK\x03\x04\x14\0\0\0\x08\0", 10), 0, kRowUnzip},
        {"zip from the shell's first row", std::string("PK\x03\x04\x14\0\0\0\x08\0", 10), 1, kRowZip},
        {"arj", std::string("\x60\xEA\x29\x00\x22\x0B\x01\x02\x10\x00", 10), 0, kRowArj},
        {"rar", "Rar!\x1A\x07\x00", 0, kRowRar},
        {"lzh: -lh at offset 2", std::string("\x25\x9B-lh0-\x10\0\0", 10), 0, kRowLzh},
        {"text", "Just text.", 0, -1},
        {"signature split by the window", std::string("12345678PK"), 0, -1},
        {"empty", "", 0, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(matchArchiverRow(settings, c.leading, c.firstRow), c.expected) << c.what;
}

// A search from row 0 must pass over empty rows to reach zip, and a search from row 1 must not go
// back to the unzip row before it.
TEST(MatchArchiverRow, SkipsRowsThatAreNotConfigured) {
    const std::string zip("PK\x03\x04\x14\0\0\0\x08\0", 10);
    Settings onlyUnzip;
    onlyUnzip.archivers[kRowUnzip] = {"unzip", "ZIP", std::string("PK\x03\x04", 4)};
    EXPECT_EQ(matchArchiverRow(onlyUnzip, zip, 0), kRowUnzip);
    EXPECT_EQ(matchArchiverRow(onlyUnzip, zip, 1), -1);

    Settings onlyZip;
    onlyZip.archivers[kRowZip] = {"zip", "ZIP", std::string("PK\x03\x04", 4)};
    EXPECT_EQ(matchArchiverRow(onlyZip, zip, 0), kRowZip);

    // A keyword without a program would put the archive's path first on the command line.
    Settings noProgram;
    noProgram.archivers[kRowUnzip] = {"", "ZIP", std::string("PK\x03\x04", 4)};
    EXPECT_EQ(matchArchiverRow(noProgram, zip, 0), -1);
}

// The three files go through readLeadingBytes, so this also shows that ten bytes are enough to
// reach each signature.
TEST(MatchArchiverRow, RecognisesArchivesMadeByTheRealTools) {
    Settings settings;
    configureArchivers(settings);
    testbbs::TestBbs bbs;
    const std::string zip = bbs.root() + "/a.zip";
    const std::string arj = bbs.root() + "/a.arj";
    const std::string lzh = bbs.root() + "/a.lzh";
    ASSERT_TRUE(testbbs::packZip(zip, {{"README.TXT", "hello"}}));
    ASSERT_TRUE(testbbs::packArj(arj, {{"README.TXT", "hello"}}));
    testbbs::writeLzhArchive(lzh, {{"README.TXT", "hello"}});
    EXPECT_EQ(matchArchiverRow(settings, readLeadingBytes(zip), 0), kRowUnzip);
    EXPECT_EQ(matchArchiverRow(settings, readLeadingBytes(arj), 0), kRowArj);
    EXPECT_EQ(matchArchiverRow(settings, readLeadingBytes(lzh), 0), kRowLzh);
}

}  // namespace
}  // namespace bw::fileops
