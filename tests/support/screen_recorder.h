#pragma once
// A console device for screen tests: keys come from a script, and the screen
// is kept as it stood at every key read (`screens`) and at every time it was
// presented at all, between keys too (`shown`: the progress of a load or a copy).
#include <string>
#include <vector>

#include "platform/console.h"
#include "support/scripted_keys.h"

namespace bw::test {

class ScreenRecorder : public ScriptedKeys {
public:
    std::size_t reads() const { return screens.size(); }

    void present(const platform::Console& console) override {
        ScriptedKeys::present(console);
        presented_ = &console;
        shown.push_back(console);
    }
    int readKey() override {
        if (presented_ != nullptr) screens.push_back(*presented_);
        return ScriptedKeys::readKey();
    }

    // The screen as it stood when the last key was read.
    const platform::Console& last() const { return screens.back(); }

    std::vector<platform::Console> screens;
    std::vector<platform::Console> shown;

private:
    const platform::Console* presented_ = nullptr;
};

// Text of the working window (columns 2-79, rows 3-23 of the screen): window
// column and row, `length` cells.
inline std::string windowText(const platform::Console& console, int column, int row, int length) {
    return console.rowText(row + 2, column + 1, column + length);
}

}  // namespace bw::test
