// Looking names up one stat at a time must find what a full scan of the
// directory finds, whichever way the host spells its names.
#include "platform/directory_lookup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/dos_path.h"
#include "platform/files.h"
#include "platform_scratch.h"

namespace bw::platform {
namespace {

using test::ScratchDir;

// Every query of `order` through one lookup, against the full scan.
void expectLikeTheScan(const ScratchDir& dir, const std::vector<std::string>& order, const char* what) {
    const DirectoryIndex scan = DirectoryIndex::scan(dir.path());
    DirectoryLookup lookup, namesOnly;
    ASSERT_TRUE(lookup.open(dir.path()));
    ASSERT_TRUE(namesOnly.open(dir.path()));
    for (const std::string& name : order) {
        const FileInfo* expected = scan.find(name);
        const auto found = lookup.find(name);
        ASSERT_EQ(found.has_value(), expected != nullptr) << what << ": " << name;
        FileInfo named;
        ASSERT_EQ(namesOnly.find(name, named, DirectoryLookup::FileWanted::NameOnly), expected != nullptr)
            << what << ": " << name;
        if (!found) continue;
        EXPECT_EQ(found->name, expected->name) << what << ": " << name;
        EXPECT_EQ(named.name, expected->name) << what << ": " << name;
        EXPECT_EQ(found->size, expected->size) << what << ": " << name;
        EXPECT_EQ(found->fatDate, expected->fatDate) << what << ": " << name;
    }
}

TEST(DirectoryLookup, FindsWhatTheScanFindsInEveryOrder) {
    ScratchDir dir;
    dir.write("EXACT.ZIP", "1");
    dir.write("lower.zip", "22");
    dir.write("Mixed.Zip", "333");
    dir.write("twice", "4444");  // two spellings: the smallest wins unless asked for exactly
    dir.write("TWICE", "55555");
    dir.write(".hidden", "6");
    dir.makeDir("ADIR.ZIP");
    dir.makeDir("shadow.zip");  // a directory by the asked spelling, a file by another
    dir.write("SHADOW.ZIP", "7777777");
    std::filesystem::create_symlink("EXACT.ZIP", dir.at("LINK.ZIP"));
    std::filesystem::create_symlink("ADIR.ZIP", dir.at("DIRLINK.ZIP"));
    std::filesystem::create_symlink("nowhere", dir.at("DANGLING.ZIP"));

    const std::vector<std::string> names = {
        "EXACT.ZIP", "exact.zip", "LOWER.ZIP", "lower.zip", "MIXED.ZIP", "twice", "TWICE", "Twice", "tWICE",
        ".hidden",   ".HIDDEN",   "ADIR.ZIP",  "adir.zip",  "shadow.zip", "Shadow.zip", "LINK.ZIP", "link.zip",
        "DIRLINK.ZIP", "DANGLING.ZIP", "MISSING.ZIP", "", ".", "..", "a/b", "EXACT.ZIP/", "C:EXACT.ZIP",
    };
    // Exact spellings first (the lookup stays on one stat a name), other
    // spellings first (it turns to the listing early), and each reversed.
    expectLikeTheScan(dir, names, "as listed");
    expectLikeTheScan(dir, {names.rbegin(), names.rend()}, "reversed");
    expectLikeTheScan(dir, {"lower.ZIP", "EXACT.ZIP", "twice", "TWICE", "MISSING.ZIP", "exact.zip"},
                      "another spelling first");
}

// Enough names that they share slots, of every length the folding handles in
// pieces, some with two spellings, and bytes past ASCII that no case covers.
TEST(DirectoryLookup, FindsWhatTheScanFindsAmongManyNames) {
    ScratchDir dir;
    std::vector<std::string> asked;
    for (int i = 0; i < 300; ++i) {
        std::string stem = std::to_string(i);
        stem = std::string(static_cast<std::size_t>(i % 19), 'q') + stem;  // 1 to 21 bytes
        const std::string lower = stem + ".zip";
        dir.write(lower, std::string(static_cast<std::size_t>(i % 7 + 1), 'x'));
        if (i % 10 == 0) dir.write(upperAscii(stem) + ".zip", "two");
        asked.push_back(upperAscii(lower));
        if (i % 3 == 0) asked.push_back(lower);
    }
    dir.write("caf\xE9.txt", "1");
    asked.insert(asked.end(), {"CAF\xE9.TXT", "CAF\xC9.TXT", "Q1.ZIP", "QQ.ZIP", "0.ZIP.", "0.ZI"});
    expectLikeTheScan(dir, asked, "upper case first");
    expectLikeTheScan(dir, {asked.rbegin(), asked.rend()}, "reversed");
}

// A lookup kept from one directory to the next (as the loader keeps one)
// starts with the listing after a directory that spelled names otherwise:
// the answers are still the scan's.
TEST(DirectoryLookup, KeptFromOneDirectoryToTheNext) {
    ScratchDir lower, exact;
    lower.write("one.zip", "1");
    lower.write("files.bbs", "22");
    exact.write("ONE.ZIP", "333");
    exact.write("one.zip", "4444");
    exact.write("TWO.ZIP", "55555");
    const std::vector<std::string> names = {"FILES.BBS", "ONE.ZIP", "one.zip", "TWO.ZIP", "two.zip", "THREE.ZIP"};
    DirectoryLookup lookup;
    for (const ScratchDir* dir : {&lower, &exact, &lower, &lower, &exact, &exact}) {
        const DirectoryIndex scan = DirectoryIndex::scan(dir->path());
        ASSERT_TRUE(lookup.open(dir->path()));
        for (const std::string& name : names) {
            const FileInfo* expected = scan.find(name);
            const auto found = lookup.find(name);
            ASSERT_EQ(found.has_value(), expected != nullptr) << dir->path() << ": " << name;
            if (found) {
                EXPECT_EQ(found->name, expected->name) << dir->path() << ": " << name;
            }
        }
    }
}

TEST(DirectoryLookup, ADirectoryThatCannotBeOpenedFindsNothing) {
    ScratchDir dir;
    DirectoryLookup lookup;
    EXPECT_FALSE(lookup.open(dir.at("missing")));
    EXPECT_FALSE(lookup.find("ANY.ZIP").has_value());
    EXPECT_EQ(lookup.trouble(), "") << "a directory that is not there is an answer";
}

// Missing names, dangling links and directories are answers; a name that
// cannot be examined (here a link that leads to itself) is trouble, which
// the caller can tell, and the next pass starts without it.
TEST(DirectoryLookup, TellsANameThatCouldNotBeExamined) {
    ScratchDir dir;
    dir.write("ONE.ZIP", "1");
    dir.makeDir("ADIR.ZIP");
    std::filesystem::create_symlink("nowhere", dir.at("DANGLING.ZIP"));
    std::filesystem::create_symlink("LOOP.ZIP", dir.at("LOOP.ZIP"));
    DirectoryLookup lookup;
    ASSERT_TRUE(lookup.open(dir.path()));
    for (const char* name : {"ONE.ZIP", "one.zip", "MISSING.ZIP", "DANGLING.ZIP", "ADIR.ZIP"}) lookup.find(name);
    EXPECT_EQ(lookup.trouble(), "");
    EXPECT_FALSE(lookup.find("LOOP.ZIP").has_value());
    EXPECT_EQ(lookup.trouble(), "Too many levels of symbolic links");
    ASSERT_TRUE(lookup.open(dir.path()));
    EXPECT_EQ(lookup.trouble(), "");
}

// The listing a pass read tells the program's temporary names in it (and
// nothing else), so that they can be swept without another listing; a
// pass that needed no listing tells none.
TEST(DirectoryLookup, TellsTheTemporaryNamesOfTheListingItRead) {
    ScratchDir dir;
    dir.write("ONE.ZIP", "1");
    dir.write("two.zip", "22");
    dir.write(".hidden", "3");
    const std::string temporary = std::filesystem::path(temporaryNameFor(dir.path(), "FILES.BBS", 1)).filename();
    dir.write(temporary, "half");
    DirectoryLookup lookup;
    ASSERT_TRUE(lookup.open(dir.path()));
    ASSERT_TRUE(lookup.find("ONE.ZIP"));
    EXPECT_EQ(lookup.temporaries(), nullptr) << "found by its stat: no listing read";
    ASSERT_TRUE(lookup.find("TWO.ZIP"));
    ASSERT_NE(lookup.temporaries(), nullptr);
    EXPECT_EQ(*lookup.temporaries(), std::vector<std::string>{temporary});
    lookup.close();
    EXPECT_EQ(lookup.temporaries(), nullptr);
}

}  // namespace
}  // namespace bw::platform
