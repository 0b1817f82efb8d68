#pragma once
// The operator's state directory of a test: XDG_STATE_HOME points into a
// temporary directory while an instance lives, so that kept edits never go
// to the home directory of whoever runs the tests.
#include <cstdlib>
#include <optional>
#include <string>

#include "support/temp_dir.h"

namespace bw::test {

class StateHome {
public:
    StateHome() {
        if (const char* before = std::getenv("XDG_STATE_HOME")) previous_ = before;
        ::setenv("XDG_STATE_HOME", dir_.path().c_str(), 1);
    }
    ~StateHome() {
        if (previous_) ::setenv("XDG_STATE_HOME", previous_->c_str(), 1);
        else ::unsetenv("XDG_STATE_HOME");
    }
    StateHome(const StateHome&) = delete;
    StateHome& operator=(const StateHome&) = delete;

    // The program's own directory in it.
    std::string directory() const { return dir_.path() + "/brindlewicket"; }
    const std::string& home() const { return dir_.path(); }

private:
    TempDir dir_;
    std::optional<std::string> previous_;
};

}  // namespace bw::test
