#pragma once
// Shared set-up of the file-operation tests: a test BBS on disk with a few
// areas, settings that point at it, a console whose keys come from a script
// and whose screen is kept at every key read, and a file table.
#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "app/settings.h"
#include "filelist/file_table.h"
#include "fileops/context.h"
#include "platform/command_runner.h"
#include "platform/console.h"
#include "platform/scripted_keys.h"
#include "testbbs/test_bbs.h"

namespace bw::fileops::test {

// Keys from a script; the screen as it stood at each key read.
class KeyScript : public platform::ConsoleDevice {
public:
    void push(int key) { keys_.push_back(key); }
    void pushExtended(int scanCode) {
        keys_.push_back(0);
        keys_.push_back(scanCode);
    }
    bool empty() const { return keys_.empty(); }
    std::size_t reads() const { return screens.size(); }

    void present(const platform::Console& console) override { screens.push_back(console); }
    int readKey() override {
        if (keys_.empty()) throw platform::ScriptExhausted();
        const int key = keys_.front();
        keys_.pop_front();
        return key;
    }
    void beep() override {}

    std::vector<platform::Console> screens;

private:
    std::deque<int> keys_;
};

// Text of the working window (columns 2-79, rows 3-23 of the screen).
inline std::string windowText(const platform::Console& console, int column, int row, int length) {
    return console.rowText(row + 2, column + 1, column + length);
}

// Runs the test in `directory` and goes back afterwards: the archivers of the
// real runner extract into the current directory, as in the program.
class CurrentDirectory {
public:
    explicit CurrentDirectory(const std::string& directory) : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(directory);
    }
    ~CurrentDirectory() {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
    }
    CurrentDirectory(const CurrentDirectory&) = delete;
    CurrentDirectory& operator=(const CurrentDirectory&) = delete;

private:
    std::filesystem::path previous_;
};

class FileOpsTest : public ::testing::Test {
protected:
    FileOpsTest() {
        settings.drives.set('C', bbs.driveC());
        settings.bbsDirectory = "C:\\LORA\\";
        console.attach(&keys);
        console.setWindow(2, 3, 79, 23);
        testbbs::makeDirectories(work());
        table.allocate();
    }

    // The directory the archivers extract into (the run directory of the BBS).
    std::string work() const { return bbs.runDirectory(); }

    Context context(platform::CommandRunner& runner) { return makeContext(settings, console, runner, work()); }

    // A list entry at table position `position`.
    FileRecord& entry(int position, const std::string& name, std::int32_t size, const std::string& description) {
        FileRecord& record = table[position];
        record.name = name;
        record.size = size;
        record.description = description;
        record.flags = 0;
        return record;
    }

    static std::string sep() { return std::string(1, static_cast<char>(kLineSeparator)); }

    testbbs::TestBbs bbs;
    Settings settings;
    platform::Console console;
    KeyScript keys;
    FileTable table;
};

// unZIP, ZIP, ARJ and LZH configured as an operator of this host would.
inline void configureArchivers(Settings& settings) {
    settings.archivers[kRowUnzip] = {"unzip", "ZIP", std::string("PK\x03\x04", 4)};
    settings.archivers[kRowZip] = {"zip", "ZIP", std::string("PK\x03\x04", 4)};
    settings.archivers[kRowArj] = {"arj", "ARJ", "\x60\xEA"};
    settings.archivers[kRowLzh] = {"lha", "LZH", "-lh"};
}

}  // namespace bw::fileops::test
