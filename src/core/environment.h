#pragma once
// What both run modes share, built at start-up and passed by reference: the
// settings, the file table, the runner for external programs and the help
// file's path. The runner is always a real one (a test hands in a recorder).
#include <string>

#include "core/settings.h"
#include "filelist/file_table.h"
#include "platform/command_runner.h"

namespace bw {

struct Environment {
    explicit Environment(platform::CommandRunner& runner) : commands(runner) {}
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

    Settings settings;
    FileTable table;
    platform::CommandRunner& commands;
    std::string helpFilePath = "BRINDLEW.HLP";
};

}  // namespace bw
