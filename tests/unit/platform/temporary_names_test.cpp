// Temporary files of this program, and which of them a later run may
// remove: only a file that bears the program's mark and this machine's
// name, whose writer has ended (a process id that another program has
// taken since counts as ended).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/atomic_file.h"
#include "support/forked_child.h"
#include "support/temp_dir.h"

namespace bw::platform {
namespace {

namespace fs = std::filesystem;
using bw::test::endedProcessId;

std::string leaf(const std::string& path) { return fs::path(path).filename().string(); }

// The parts of a name, swapped one at a time: pid, start, boot, host.
std::string withField(const std::string& name, int field, const std::string& value) {
    const auto marker = name.rfind(".bw-tmp-") + 8;
    std::string rest = name.substr(marker);
    std::size_t begin = 0;
    for (int k = 0; k < field; ++k) begin = rest.find('-', begin) + 1;
    const std::size_t end = rest.find('-', begin);
    return name.substr(0, marker) + rest.substr(0, begin) + value + rest.substr(end);
}

TEST(TemporaryNames, OnlyThoseWhoseWriterHasEndedAreStranded) {
    const std::string own = leaf(temporaryNameFor("/x", "FILES.BBS"));
    const std::string live = leaf(temporaryNameFor("/x", "FILES.BBS", 1));  // pid 1 runs as long as the machine
    const std::string ended = leaf(temporaryNameFor("/x", "FILES.BBS", endedProcessId()));
    const auto host = parseTemporaryName(own)->host;
    const struct {
        const char* what;
        std::string name;
        bool stranded;
    } cases[] = {
        {"this process's own", own, false},
        {"a live writer", live, false},
        {"an ended writer", ended, true},
        {"pid 1 with another start: the id was taken since", withField(live, 1, "12345"), true},
        {"written in an earlier boot", withField(live, 2, "0123abcd"), true},
        {"another machine's", withField(ended, 3, "elsewhere"), false},
        {"of an earlier version, its writer ended", ".FILES.BBS.bw-tmp-" + std::to_string(endedProcessId()) + "-" + host + "-a1b2c3", true},
        {"of an earlier version, pid 1", ".FILES.BBS.bw-tmp-1-" + host + "-a1b2c3", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto parsed = parseTemporaryName(c.name);
        ASSERT_TRUE(parsed) << c.name;
        EXPECT_EQ(writerIsGone(*parsed), c.stranded) << c.name;
    }
}

// A name that only looks like one, or something other than a file under a
// proper one, is never taken for a temporary of this program.
TEST(TemporaryNames, NothingElseIsEverRemoved) {
    test::TempDir dir;
    const std::string ended = leaf(temporaryNameFor(dir.path(), "FILES.BBS", endedProcessId()));
    const std::string host = parseTemporaryName(ended)->host;
    const std::string pid = std::to_string(endedProcessId());
    const std::set<std::string> lookalikes = {
        ".FILES.BBS.bw-tmp-" + pid + "-" + host + "-A1B2C3",        // a suffix of other letters
        ".FILES.BBS.bw-tmp-" + pid + "-" + host + "-a1b2c3d",       // a longer suffix
        ".FILES.BBS.bw-tmp-x" + pid + "-" + host + "-a1b2c3",       // no process id
        ".FILES.BBS.bw-tmp-" + pid + "-1-BOOTBOOT-" + host + "-a1b2c3",  // a boot that is no id
        "FILES.BBS.bw-tmp-" + pid + "-" + host + "-a1b2c3",         // not hidden
        ".bw-tmp-" + pid + "-" + host + "-a1b2c3",                  // no name before the mark
    };
    for (const std::string& name : lookalikes) std::ofstream(dir.file(name)) << "an upload";
    std::ofstream(dir.file(ended)) << "half a list";
    const std::string directoryName = leaf(temporaryNameFor(dir.path(), "DIR", endedProcessId()));
    fs::create_directory(dir.file(directoryName));
    const std::string linkName = leaf(temporaryNameFor(dir.path(), "LINK", endedProcessId()));
    fs::create_symlink(dir.file(ended), dir.file(linkName));

    auto namesThere = [&] {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path())) names.insert(entry.path().filename().string());
        return names;
    };
    const std::set<std::string> before = namesThere();
    std::set<std::string> expected = lookalikes;
    expected.insert(directoryName);
    expected.insert(linkName);

    EXPECT_EQ(strandedTemporaries(dir.path()), std::vector<std::string>{ended});
    EXPECT_EQ(removeStrandedTemporaries(dir.path()), 1);
    EXPECT_EQ(namesThere(), expected);

    // The same from a listing read before: only what is still such a file goes.
    std::ofstream(dir.file(ended)) << "half a list";
    const std::vector<std::string> listed(before.begin(), before.end());
    EXPECT_EQ(removeStrandedTemporariesAmong(dir.path(), listed), 1);
    EXPECT_EQ(namesThere(), expected);
    EXPECT_EQ(removeStrandedTemporariesAmong(dir.path(), listed), 0) << "gone since the listing";
}

}  // namespace
}  // namespace bw::platform
