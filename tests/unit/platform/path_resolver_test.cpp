#include "platform/path_resolver.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/atomic_file.h"
#include "support/temp_dir.h"
#include "testbbs/test_bbs.h"

namespace bw::platform {
namespace {

// Threads that resolve at once, some of them in directories that change
// while they run, get what one thread would get. (The race-checking build
// runs this to find any access to the kept listings outside their lock.)
TEST(PathResolver, ThreadsResolvingAtOnceGetWhatOneThreadGets) {
    test::TempDir dir;
    DriveTable drives;
    drives.set('C', dir.path());
    constexpr int kDirectories = 12;
    constexpr int kFiles = 30;
    std::vector<std::string> paths;
    for (int d = 0; d < kDirectories; ++d) {
        const std::string directory = dir.file("files/area" + std::to_string(d));
        testbbs::makeDirectories(directory);
        for (int f = 0; f < kFiles; ++f) {
            const std::string name = "file" + std::to_string(f) + ".zip";
            testbbs::writeFile(directory + "/" + name, "x");
            paths.push_back("C:\\FILES\\AREA" + std::to_string(d) + "\\" + "FILE" + std::to_string(f) + ".ZIP");
        }
        paths.push_back("C:\\FILES\\AREA" + std::to_string(d) + "\\MISSING.ZIP");
    }

    PathResolver resolver(drives);
    constexpr int kThreads = 4;
    std::vector<std::vector<std::optional<std::string>>> results(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Each thread takes the paths in its own order.
            for (std::size_t i = 0; i < paths.size(); ++i) {
                const std::size_t at = (i * (2 * static_cast<std::size_t>(t) + 1)) % paths.size();
                results[static_cast<std::size_t>(t)].push_back(resolver.hostPath(paths[at]));
            }
        });
    }
    for (std::thread& thread : threads) thread.join();

    for (int t = 0; t < kThreads; ++t) {
        for (std::size_t i = 0; i < paths.size(); ++i) {
            const std::size_t at = (i * (2 * static_cast<std::size_t>(t) + 1)) % paths.size();
            EXPECT_EQ(results[static_cast<std::size_t>(t)][i], hostPath(drives, paths[at])) << paths[at];
        }
    }

    // A name made since its directory was read is found by every thread.
    testbbs::writeFile(dir.file("files/area3/Later.zip"), "new");
    threads.clear();
    std::vector<std::optional<std::string>> later(kThreads);
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] { later[static_cast<std::size_t>(t)] = resolver.hostPath("C:\\FILES\\AREA3\\LATER.ZIP"); });
    for (std::thread& thread : threads) thread.join();
    for (const auto& found : later) EXPECT_EQ(found, dir.file("files/area3/Later.zip"));
}

// The program's temporary names in a directory the resolver has read, for
// a sweep that then needs no listing of its own; none from a directory it
// has not read.
TEST(PathResolver, TellsTheTemporaryNamesOfTheDirectoriesItRead) {
    test::TempDir dir;
    DriveTable drives;
    drives.set('C', dir.path());
    const std::string lists = dir.file("files/lists");
    testbbs::writeFile(lists + "/a.bbs", "list");
    const std::string temporary = temporaryNameFor(lists, "A.BBS", 1);
    testbbs::writeFile(temporary, "half");
    testbbs::writeFile(lists + "/.hidden", "not one");
    PathResolver resolver(drives);
    EXPECT_EQ(resolver.keptTemporaries(lists), std::nullopt);
    ASSERT_EQ(resolver.hostPath("C:\\FILES\\LISTS\\A.BBS"), lists + "/a.bbs");
    const std::vector<std::string> expected{temporary.substr(lists.size() + 1)};
    EXPECT_EQ(resolver.keptTemporaries(lists), expected);
    EXPECT_EQ(resolver.keptTemporaries(lists + "/"), expected);
    EXPECT_EQ(resolver.keptTemporaries(dir.file("files")), std::vector<std::string>{});
    EXPECT_EQ(resolver.keptTemporaries(dir.file("elsewhere")), std::nullopt);
}

}  // namespace
}  // namespace bw::platform
