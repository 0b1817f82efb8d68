#pragma once
// The state the whole run shares, built at start-up and passed by reference.
#include <string>

#include "app/settings.h"
#include "filelist/file_table.h"
#include "platform/command_runner.h"
#include "platform/console.h"

namespace bw {

struct ScratchBuffers {
    std::string scratchLine;
    std::string scratchPath;
    std::string scratchText;
};

struct App {
    Settings settings;
    ScratchBuffers scratch;
    FileTable table;
    platform::Console* console = nullptr;         // interactive mode only
    platform::CommandRunner* commands = nullptr;  // external programs
    std::string helpFilePath = "BRINDLEW.HLP";
};

}  // namespace bw
