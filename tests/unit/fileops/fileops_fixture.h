#pragma once
// Shared set-up of the file-operation tests: a test BBS on disk with a few
// areas, settings that point at it, an operator that records what it is
// asked and told, and a file table.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/settings.h"
#include "filelist/file_table.h"
#include "fileops/context.h"
#include "recording_operator.h"
#include "support/current_directory.h"
#include "support/recording_command_runner.h"
#include "testbbs/test_bbs.h"

namespace bw::fileops::test {

using bw::test::CurrentDirectory;

class FileOpsTest : public ::testing::Test {
protected:
    FileOpsTest() {
        settings.drives.set('C', bbs.driveC());
        settings.bbsDirectory = "C:\\LORA\\";
        testbbs::makeDirectories(work());
        table.allocate();
    }

    // The directory the archivers extract into (the run directory of the BBS).
    std::string work() const { return bbs.runDirectory(); }

    Context context(platform::CommandRunner& runner) { return makeContext(settings, runner, asked, work()); }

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
    RecordingOperator asked;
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
