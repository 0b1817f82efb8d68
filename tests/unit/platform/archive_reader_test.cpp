/*
 * Checks the functions that look into archives: one reads a wanted member from the top level, one
 * lists the members, and one tells from the first bytes whether a file is of a readable kind.
 * Several tests pack the same members with different packers through forEachKind and demand the
 * same answer for all of them. Others write cut, foreign or oversized files and check how the
 * refusal is told, in one test against the archive library's own verdict on the same file. In a
 * member read, `found` is an index into the wanted names, not a position in the archive, and -1
 * means that none was found.
 */
#include "platform/archive_reader.h"


#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include "platform/archive_library.h"
#include "platform/dos_path.h"
#include "platform/files.h"
#include "support/temp_dir.h"
#include "testbbs/test_archives.h"
#include "testbbs/test_bbs.h"

namespace bw::platform {
namespace {

using testbbs::ArchiveMember;
using Packer = std::function<bool(const std::string&, const std::vector<ArchiveMember>&)>;

// One way to make an archive. `tool` has to be an empty string, not null, where nothing needs
// installing, because its first character is read to find that out.
struct Kind {
    const char* name;
    const char* tool;  // what must be installed; empty for the archive written here
    Packer pack;
};

// Every kind that Debian's tools (or the test's own writer) can make.
std::vector<Kind> kinds() {
    return {
        {"zip", "zip", [](auto& p, auto& m) { return testbbs::packZip(p, m); }},
        {"7z", "7z", [](auto& p, auto& m) { return testbbs::pack7z(p, m); }},
        {"cab", "gcab", [](auto& p, auto& m) { return testbbs::packCab(p, m); }},
        {"lzh by jlha", "jlha", [](auto& p, auto& m) { return testbbs::packJlha(p, m); }},
        {"lzh made on DOS", "",
         [](auto& p, auto& m) {
             // The writer's result is not used, so the lambda reports success itself to fit the
             // Packer type.
             testbbs::writeLzhArchive(p, m, 'M');
             return true;
         }},
    };
}

// The order is the order of preference, and `found` counts in it: 0 stands for FILE_ID.DIZ, 1 for
// DESC.SDI.
const std::vector<std::string_view> kDescriptionNames = {"FILE_ID.DIZ", "DESC.SDI"};

class ArchiveReaderTest : public ::testing::Test {
protected:
    // Packs the members with each kind whose tool is here; the test fails
    // when a tool the test script installs is missing.
    void forEachKind(const std::vector<ArchiveMember>& members,
                     const std::function<void(const Kind&, const std::string&)>& check) {
        // The names a0, a1 and so on have no extension, so the path gives no hint of the kind. The
        // count starts again at each call, so a test that calls this in a loop packs to the same
        // paths again and relies on the packer replacing what is there.
        int n = 0;
        for (const Kind& kind : kinds()) {
            const std::string path = dir.file("a" + std::to_string(n++));
            // A failed ASSERT leaves this function but not the test that called it. The failure
            // still counts, but the kinds after it are not tried.
            ASSERT_TRUE(*kind.tool == '\0' || testbbs::toolAvailable(kind.tool)) << kind.tool << " is not installed";
            ASSERT_TRUE(kind.pack(path, members)) << kind.name;
            check(kind, path);
        }
    }

    test::TempDir dir;
};

TEST_F(ArchiveReaderTest, FindsFileIdDizInEveryKindWhateverTheCaseOfItsName) {
    for (const char* spelling : {"FILE_ID.DIZ", "file_id.diz", "File_Id.Diz"}) {
        forEachKind({{"TOOL.EXE", "MZ tool"}, {spelling, "Line one\r\nLine two\r\n"}, {"README", "r"}},
                    [&](const Kind& kind, const std::string& path) {
                        const MemberRead read = readTopLevelMember(path, kDescriptionNames, 4096);
                        EXPECT_TRUE(read.opened) << kind.name << " " << spelling << ": " << read.error;
                        // The index is 0 although the member was packed second, after TOOL.EXE.
                        EXPECT_EQ(read.found, 0) << kind.name << " " << spelling;
                        EXPECT_EQ(read.bytes, "Line one\r\nLine two\r\n") << kind.name << " " << spelling;
                    });
    }
}

TEST_F(ArchiveReaderTest, AnEarlierWantedNameWinsWhereverTheMembersStand) {
    // The first case shows the rule: DESC.SDI is packed first, yet 0 and the bytes diz are
    // expected, so the search must not settle for the first wanted name it meets. The last case
    // does the same with a folder: DOCS/FILE_ID.DIZ comes first and must be passed over for the
    // one at the top.
    const struct {
        const char* what;
        std::vector<ArchiveMember> members;
        int found;
        std::string bytes;
    } cases[] = {
        {"DESC.SDI before FILE_ID.DIZ", {{"DESC.SDI", "sdi"}, {"FILE_ID.DIZ", "diz"}}, 0, "diz"},
        {"DESC.SDI alone", {{"TOOL.EXE", "MZ"}, {"DESC.SDI", "sdi"}}, 1, "sdi"},
        {"neither", {{"TOOL.EXE", "MZ"}}, -1, ""},
        {"only inside a folder", {{"DOCS/FILE_ID.DIZ", "deep"}, {"DOCS/DESC.SDI", "deep"}}, -1, ""},
        {"a folder's one does not hide the top one", {{"DOCS/FILE_ID.DIZ", "deep"}, {"FILE_ID.DIZ", "top"}}, 0, "top"},
    };
    for (const auto& c : cases) {
        forEachKind(c.members, [&](const Kind& kind, const std::string& path) {
            // The DOS writer knows no folders.
            if (*kind.tool == '\0' && std::string(c.what).find("folder") != std::string::npos) return;
            const MemberRead read = readTopLevelMember(path, kDescriptionNames, 4096);
            // An archive without a wanted member still counts as opened. That nothing was found is
            // told by -1 and empty bytes, which keeps it apart from a file that cannot be read.
            EXPECT_TRUE(read.opened) << c.what << " " << kind.name << ": " << read.error;
            EXPECT_EQ(read.found, c.found) << c.what << " " << kind.name;
            EXPECT_EQ(read.bytes, c.bytes) << c.what << " " << kind.name;
        });
    }
}

TEST_F(ArchiveReaderTest, ReadsNoMoreOfAMemberThanTheBound) {
    const std::string huge(1 << 20, 'A');
    forEachKind({{"FILE_ID.DIZ", huge}}, [&](const Kind& kind, const std::string& path) {
        // The member holds 1048576 bytes and the bound is 1000. The result is its first 1000 bytes
        // and still a match, so the bound shortens a long member and does not refuse it.
        const MemberRead read = readTopLevelMember(path, kDescriptionNames, 1000);
        EXPECT_EQ(read.found, 0) << kind.name;
        EXPECT_EQ(read.bytes, std::string(1000, 'A')) << kind.name;
    });
}

TEST_F(ArchiveReaderTest, ListsEveryMemberWithItsSizeAndDate) {
    // Noon leaves about twelve hours either way before a shifted time would fall on another day.
    const std::time_t when = testbbs::localNoon(2001, 7, 14);
    forEachKind({{"TOOL.EXE", std::string(300, 'x'), when}, {"FILE_ID.DIZ", "diz", when}},
                [&](const Kind& kind, const std::string& path) {
                    const auto listing = listArchive(path);
                    ASSERT_TRUE(listing) << kind.name << ": " << listing.reason();
                    ASSERT_EQ(listing->members.size(), 2u) << kind.name;
                    // These two are built without a date because just the name and the size are
                    // taken from them; the date is compared with `when`. The listing is searched
                    // by name, so the order in which a packer stores the members does not matter.
                    for (const ArchiveMember& member : {ArchiveMember{"TOOL.EXE", std::string(300, 'x')},
                                                        ArchiveMember{"FILE_ID.DIZ", "diz"}}) {
                        bool seen = false;
                        for (const auto& m : listing->members) {
                            if (!equalsIgnoreCase(m.name, member.name)) continue;
                            seen = true;
                            EXPECT_EQ(m.size, static_cast<std::int64_t>(member.bytes.size())) << kind.name;
                            // DOS times have two-second steps and no zone: the day is what counts.
                            EXPECT_EQ(fatDateOf(m.modified), fatDateOf(when)) << kind.name << " " << m.name;
                            EXPECT_FALSE(m.directory);
                        }
                        // Without this check a member missing from the listing would pass, since
                        // the loop above would have compared nothing.
                        EXPECT_TRUE(seen) << kind.name << " " << member.name;
                    }
                });
}

TEST_F(ArchiveReaderTest, WhatIsNoReadableArchiveIsToldInWords) {
    testbbs::writeFile(dir.file("TEXT.TXT"), "just text");
    // A local header's signature and 20 zero bytes make 24 bytes, fewer than the 30 that the fixed
    // part of a ZIP local header takes.
    testbbs::writeFile(dir.file("CUT.ZIP"), std::string("PK\x03\x04", 4) + std::string(20, '\0'));
    // This archive is whole; it is refused for its kind, in line with the ARJ mark that the
    // signature test below expects to be turned down.
    ASSERT_TRUE(testbbs::packArj(dir.file("TOOL.ARJ"), {{"FILE_ID.DIZ", "diz"}}));
    std::string noise;  // does not pack, so half the archive is half the member
    // The unsigned product wraps around, so the bytes are the same on every run. The top eight
    // bits are used because the low bits of such a generator repeat after a few steps.
    for (unsigned x = 1; noise.size() < 5000; x = x * 1103515245u + 12345u) noise += static_cast<char>(x >> 24);
    ASSERT_TRUE(testbbs::packZip(dir.file("WHOLE.ZIP"), {{"FILE_ID.DIZ", noise}}));
    const std::string whole = testbbs::readFile(dir.file("WHOLE.ZIP"));
    testbbs::writeFile(dir.file("HALF.ZIP"), whole.substr(0, whole.size() / 2));
    for (const char* name : {"TEXT.TXT", "CUT.ZIP", "TOOL.ARJ", "HALF.ZIP", "ABSENT.ZIP"}) {
        // A cut archive may show whole headers; its contents tell.
        const auto listing = listArchive(dir.file(name), ArchiveCheck::Contents);
        EXPECT_FALSE(listing) << name;
        EXPECT_FALSE(listing.reason().empty()) << name;
        // HALF.ZIP still begins with the header of FILE_ID.DIZ, so a bounded read may well find
        // the member there. The other four must give no match.
        if (std::string(name) != "HALF.ZIP") {
            EXPECT_EQ(readTopLevelMember(dir.file(name), kDescriptionNames, 100).found, -1) << name;
        }
    }
}

TEST_F(ArchiveReaderTest, ALinkMemberIsNoMatch) {
    ASSERT_TRUE(testbbs::toolAvailable("zip"));
    testbbs::writeFile(dir.file("stage/secret"), "root:password");
    ASSERT_EQ(::symlink("secret", dir.file("stage/FILE_ID.DIZ").c_str()), 0);
    // With -y zip stores the link itself. Without it zip would follow the link and pack the text
    // of `secret` as an ordinary FILE_ID.DIZ, and the test would no longer try a link.
    ASSERT_TRUE(testbbs::runQuietly({"zip", "-q", "-y", dir.file("LINK.ZIP"), "FILE_ID.DIZ"}, dir.file("stage")));
    const MemberRead read = readTopLevelMember(dir.file("LINK.ZIP"), kDescriptionNames, 100);
    EXPECT_TRUE(read.opened) << read.error;
    // The name matches and the archive opens, so it is the member's type that rules it out.
    EXPECT_EQ(read.found, -1);
    EXPECT_EQ(read.bytes, "");
}

// What the library itself says of a file, asked for the same kinds.
struct LibraryVerdict {
    bool opened = false;
    std::string error;
};

// Opens the file with the library directly, after the same supportBbsArchiveKinds setup that fixes
// which kinds it may recognise. If the library itself is not available, the reason for that
// becomes the verdict.
LibraryVerdict libraryVerdict(const std::string& path) {
    const Result<ArchiveLibrary>& library = archiveLibrary();
    if (!library) return {false, library.reason()};
    const ArchiveLibrary& la = *library;
    struct archive* a = la.archive_read_new();
    supportBbsArchiveKinds(la, a);
    LibraryVerdict verdict;
    verdict.opened = la.archive_read_open_filename(a, path.c_str(), 16384) == ARCHIVE_OK;
    // The text belongs to the handle and may be null, so it is checked and then copied into the
    // verdict before the handle is freed.
    if (!verdict.opened && la.archive_error_string(a) != nullptr) verdict.error = la.archive_error_string(a);
    la.archive_read_free(a);
    return verdict;
}

// Bytes with none of the letters an archive's or self-extractor's
// signature starts with.
std::string junk(std::size_t size) {
    std::string bytes;
    for (unsigned x = 7; bytes.size() < size; x = x * 1103515245u + 12345u) {
        // The top eight bits are brought into the range 0x20 to 0x5F; the starting value 7 gives 0
        // and so a blank. Characters from the list are dropped and the loop goes on, so the result
        // still has exactly `size` bytes.
        const char c = static_cast<char>(0x20 + (x >> 24) % 0x40);
        if (std::string_view("PMR7-ELF").find(c) == std::string_view::npos) bytes += c;
    }
    return bytes;
}

TEST_F(ArchiveReaderTest, AFileTheLibraryWouldRefuseIsRefusedInItsWordsFromItsFirstAndLastBytes) {
    ASSERT_TRUE(testbbs::packZip(dir.file("REAL.ZIP"), {{"FILE_ID.DIZ", "A tool"}}));
    const std::string zip = testbbs::readFile(dir.file("REAL.ZIP"));
    // No expected result is given, because the library's verdict on the same file is the
    // expectation. The paddings of 16000 and 17000 lie on either side of 16384, which puts the end
    // record once inside and once outside the last 16 KiB. The ELF mark is split into two literals
    // because E is a hex digit and would otherwise be read as part of the \x7F escape.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"zero-filled", std::string(100000, '\0')},
        {"text", junk(100000)},
        {"empty", ""},
        {"one byte", "x"},
        {"PK alone", "PK"},
        {"an archive", zip},
        {"an archive behind other bytes", junk(5000) + zip},
        {"its end record 16000 bytes before the end", junk(5000) + zip + std::string(16000, '\0')},
        {"its end record 17000 bytes before the end", junk(5000) + zip + std::string(17000, '\0')},
        {"its end record far before the end", junk(5000) + zip + std::string(200000, '\0')},
        {"a self-extractor's start alone", "MZ" + std::string(5000, '\0')},
        {"a self-extractor", "MZ" + junk(3000) + zip},
        {"a Linux self-extractor's start alone", "\x7F" "ELF" + std::string(5000, '\0')},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string path = dir.file("CASE" + std::to_string(n++) + ".ZIP");
        testbbs::writeFile(path, c.bytes);
        const LibraryVerdict library = libraryVerdict(path);
        const auto listing = listArchive(path);
        EXPECT_EQ(listing.ok(), library.opened) << c.name << ": " << listing.reason();
        // A refusal has to carry the library's words exactly, so whoever reads the message cannot
        // tell which of the two turned the file down.
        if (!library.opened) {
            EXPECT_EQ(listing.reason(), library.error) << c.name;
        }
        const MemberRead read = readTopLevelMember(path, kDescriptionNames, 100);
        EXPECT_EQ(read.opened, library.opened) << c.name << ": " << read.error;
        if (!library.opened) {
            EXPECT_EQ(read.error, library.error) << c.name;
        }
    }
}

TEST(ArchiveSignatures, TellTheKindsThisReaderKnows) {
    // The explicit lengths matter where a zero byte stands inside: without the 7, "\x1F\x00-lh5-"
    // would end after its first byte. The Rar! entry has no length, so its string stops before the
    // final zero and holds six bytes, which must be enough.
    const struct {
        std::string bytes;
        bool readable;
    } cases[] = {
        {std::string("PK\x03\x04", 4), true},          {std::string("PK\x05\x06", 4), true},
        {std::string("\x1F\x00-lh5-", 7), true},        {std::string("\x1F\x00-lz4-", 7), true},
        {"Rar!\x1A\x07\x00", true},                    {std::string("7z\xBC\xAF\x27\x1C", 6), true},
        {"MSCF", true},                        {"\x60\xEA", false},
        {"plain text", false},                         {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(looksLikeReadableArchive(c.bytes), c.readable) << c.bytes;
}

}  // namespace
}  // namespace bw::platform

namespace bw::platform {
namespace {

// A solid 7z unpacks what lies before FILE_ID.DIZ to get to it: past the
// bound the search stops and says why; within it the description is found.
TEST(ArchiveReaderBounds, ASolidArchiveIsUnpackedOnlyUpToTheBound) {
    // Here a missing 7z skips the test, where forEachKind would fail it.
    if (!testbbs::toolAvailable("7z")) GTEST_SKIP() << "7z is not installed";
    test::TempDir dir;
    const std::vector<std::string_view> names = {"FILE_ID.DIZ"};
    // The bound given below is 1u << 20, or 1048576 bytes. A filler of 200u << 10 is 204800 bytes
    // and stays under it; 3u << 20 is 3145728 bytes and goes over.
    const struct {
        std::size_t filler;
        bool found;
    } cases[] = {{200u << 10, true}, {3u << 20, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filler);
        const std::string archive = dir.file("SOLID" + std::to_string(c.filler) + ".7Z");
        // Named so that the filler comes first in the archive.
        ASSERT_TRUE(testbbs::pack7z(archive, {{"AAAA.BIN", std::string(c.filler, 'a')}, {"FILE_ID.DIZ", "Found\r\n"}}));
        // Two limits are at work: 4096 for the bytes kept of the wanted member, and the last
        // argument for what may be unpacked on the way to it.
        const MemberRead read = readTopLevelMember(archive, names, 4096, 1u << 20);
        EXPECT_EQ(read.found, c.found ? 0 : -1) << read.error;
        // `cut` tells a search that gave up at the bound from one that saw the whole archive, as
        // `found` is -1 in both cases.
        EXPECT_EQ(read.cut, !c.found);
        EXPECT_EQ(read.bytes, c.found ? "Found\r\n" : "");
        EXPECT_EQ(read.error, c.found ? "" : "its members before FILE_ID.DIZ unpack to more than 1 MB, more than is "
                                            "unpacked to look for it");
    }
}

}  // namespace
}  // namespace bw::platform
