#include "platform/directory_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/temp_dir.h"

namespace bw::platform {
namespace {

using std::chrono::milliseconds;

// A second holder, here another process, waits; once the first lets go, it
// gets the lock.
TEST(DirectoryLock, ASecondHolderWaitsUntilTheFirstLetsGo) {
    test::TempDir dir;
    auto first = DirectoryLock::acquire(dir.path(), milliseconds(0));
    ASSERT_TRUE(first) << first.reason();
    ASSERT_TRUE(first->held());

    auto tryInChild = [&] {
        const pid_t pid = ::fork();
        if (pid == 0) ::_exit(DirectoryLock::acquire(dir.path(), milliseconds(0)) ? 0 : 1);
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    EXPECT_FALSE(tryInChild());
    const auto refused = DirectoryLock::acquire(dir.path(), milliseconds(0));
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.reason().find("locked"), std::string::npos) << refused.reason();

    first->release();
    EXPECT_TRUE(tryInChild());
}

// A directory that is not there has nothing to take turns on: the write
// that follows fails by itself and says why.
TEST(DirectoryLock, AMissingDirectoryGivesALockThatHoldsNothing) {
    test::TempDir dir;
    const auto lock = DirectoryLock::acquire(dir.file("absent"), milliseconds(0));
    ASSERT_TRUE(lock);
    EXPECT_FALSE(lock->held());
}

}  // namespace
}  // namespace bw::platform
