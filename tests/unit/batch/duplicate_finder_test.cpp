#include "batch/duplicate_finder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/temp_dir.h"
#include "testbbs/test_bbs.h"

namespace bw::batch {
namespace {

using Groups = std::vector<std::vector<std::size_t>>;

struct File {
    const char* name;
    std::string bytes;     // ignored for a link
    // The named file has to stand earlier in the same row, because link() needs an existing
    // target.
    const char* linkTo = nullptr;  // a hard link to this earlier file instead
};

Groups groupsOf(const std::vector<File>& files, int threads) {
    test::TempDir dir;
    std::vector<DuplicateCandidate> candidates;
    for (const File& file : files) {
        const std::string path = dir.file(file.name);
        if (file.linkTo != nullptr) {
            EXPECT_EQ(::link(dir.file(file.linkTo).c_str(), path.c_str()), 0);
        } else {
            testbbs::writeFile(path, file.bytes);
        }
        candidates.push_back({path, static_cast<std::int64_t>(testbbs::readFile(path).size())});
    }
    return findDuplicateGroups(candidates, threads);
}

TEST(DuplicateFinder, GroupsTheFilesOfEqualBytesOnly) {
    const std::string big(200000, 'x');
    std::string bigOther = big;
    bigOther.back() = 'y';  // differs past the first block
    const struct {
        const char* what;
        std::vector<File> files;
        Groups groups;
    } cases[] = {
        {"a pair", {{"A", "same"}, {"B", "same"}}, {{0, 1}}},
        {"a pair of one size, other bytes", {{"A", "same"}, {"B", "diff"}}, {}},
        {"sizes differ", {{"A", "same"}, {"B", "same!"}}, {}},
        {"three of a size, two alike", {{"A", "12345"}, {"B", "54321"}, {"C", "12345"}}, {{0, 2}}},
        {"two groups of one size", {{"A", "ab"}, {"B", "cd"}, {"C", "ab"}, {"D", "cd"}}, {{0, 2}, {1, 3}}},
        {"a hard link is the same file", {{"A", "same"}, {"B", "", "A"}}, {}},
        {"a link and a copy", {{"A", "same"}, {"B", "", "A"}, {"C", "same"}}, {{0, 2}}},
        {"big files differing at the end", {{"A", big}, {"B", bigOther}, {"C", big}}, {{0, 2}}},
        {"groups in the order of their first file", {{"A", "zz"}, {"B", "yyy"}, {"C", "yyy"}, {"D", "zz"}},
         {{0, 3}, {1, 2}}},
        {"nothing at all", {}, {}},
    };
    // The sizes shared out among threads give the same groups in the same order.
    for (const int threads : {0, 1, 3})
        for (const auto& c : cases) EXPECT_EQ(groupsOf(c.files, threads), c.groups) << c.what << ", " << threads;
}

// Many sizes, their files interleaved, so that every thread takes some:
// file k and file k + 30 are copies, and every third size has a third file
// of other bytes.
TEST(DuplicateFinder, ManySizesOnThreadsGiveTheGroupsOfOneThreadInTheirOrder) {
    std::vector<File> files;
    std::vector<std::string> names;
    for (int k = 0; k < 70; ++k) names.push_back("F" + std::to_string(k));
    for (int k = 0; k < 70; ++k) {
        const int size = k < 60 ? k % 30 + 1 : (k - 60) * 3 + 1;
        std::string bytes(static_cast<std::size_t>(size), static_cast<char>('a' + (k < 60 ? 0 : 1)));
        files.push_back({names[static_cast<std::size_t>(k)].c_str(), bytes});
    }
    Groups expected;
    for (std::size_t k = 0; k < 30; ++k) expected.push_back({k, k + 30});
    const Groups alone = groupsOf(files, 0);
    EXPECT_EQ(alone, expected);
    for (const int threads : {1, 3, 8}) EXPECT_EQ(groupsOf(files, threads), alone) << threads << " threads";
}

}  // namespace
}  // namespace bw::batch
