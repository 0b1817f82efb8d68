#pragma once
// A step the terminal tests share: the sysop opens an area from the
// selector and removes the entry under the bar (r, then y), as a change of
// the manager's own before another program touches the list.
#include <gtest/gtest.h>

#include <string>

#include "support/screen_capture.h"
#include "support/tmux_session.h"

namespace bw::test {

// Opens the area of the selector row `areaRow`, waits for `shown` in its
// list, and removes `first`, the entry under the bar, until its row is gone.
// Callers wrap it in ASSERT_NO_FATAL_FAILURE.
inline void openAndRemoveFirst(TmuxSession& tmux, const std::string& areaRow, const std::string& shown,
                               const std::string& first) {
    ASSERT_TRUE(tmux.waitFor(areaRow)) << tmux.capture();
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitFor(shown)) << tmux.capture();
    tmux.sendKeys({"r"});
    ASSERT_TRUE(tmux.waitFor("Remove " + first)) << tmux.capture();
    tmux.sendKeys({"y"});
    ASSERT_TRUE(waitUntilGone(tmux, first)) << tmux.capture();
}

}  // namespace bw::test
