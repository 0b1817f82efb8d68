#include "platform/state_directory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/current_directory.h"
#include "support/state_home.h"
#include "support/temp_dir.h"

namespace bw::platform {
namespace {

namespace fs = std::filesystem;

// Each list has a name of its own there: every absolute path maps to
// another name, a relative one is taken from the current directory, and a
// link to the list's directory gives the name of the directory itself.
TEST(StateFileName, EveryListHasANameOfItsOwn) {
    test::TempDir dir;
    const std::string real = fs::canonical(dir.path()).string();
    fs::create_directories(real + "/FILES");
    fs::create_directory_symlink(real + "/FILES", real + "/LINKED");
    const struct {
        std::string path, name;
    } cases[] = {
        {"/srv/bbs/FILES.BBS", "%2Fsrv%2Fbbs%2FFILES.BBS.kept"},
        {"/srv/100%/FILES.BBS", "%2Fsrv%2F100%25%2FFILES.BBS.kept"},
        {"/srv/100%2F/FILES.BBS", "%2Fsrv%2F100%252F%2FFILES.BBS.kept"},
    };
    for (const auto& c : cases) EXPECT_EQ(stateFileNameFor(c.path, ".kept"), c.name) << c.path;

    const std::string direct = stateFileNameFor(real + "/FILES/FILES.BBS", ".kept");
    EXPECT_EQ(stateFileNameFor(real + "/LINKED/FILES.BBS", ".kept"), direct);
    test::CurrentDirectory here(real);
    EXPECT_EQ(stateFileNameFor("FILES/FILES.BBS", ".kept"), direct);

    // Too long for one name: its end and a hash of the whole.
    const std::string deep = "/" + std::string(300, 'a') + "/FILES.BBS";
    const std::string deeper = "/" + std::string(301, 'a') + "/FILES.BBS";
    const std::string name = stateFileNameFor(deep, ".kept");
    EXPECT_LE(name.size(), 255u);
    EXPECT_TRUE(name.ends_with("aaa%2FFILES.BBS.kept")) << name;
    EXPECT_NE(name, stateFileNameFor(deeper, ".kept"));
}

TEST(StateDirectory, FollowsXdgStateHomeAndMakesItPrivate) {
    test::StateHome state;
    EXPECT_EQ(*stateDirectory(), state.directory());
    ::setenv("XDG_STATE_HOME", (state.home() + "/deeper/state/").c_str(), 1);
    const auto made = makeStateDirectory();
    ASSERT_TRUE(made) << made.reason();
    EXPECT_EQ(*made, state.home() + "/deeper/state/brindlewicket");
    EXPECT_EQ(fs::status(*made).permissions() & fs::perms::all, fs::perms::owner_all);

    // A relative XDG_STATE_HOME does not count: the home directory's default.
    ::setenv("XDG_STATE_HOME", "relative/state", 1);
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(*stateDirectory(), std::string(home) + "/.local/state/brindlewicket");
}

}  // namespace
}  // namespace bw::platform
