#pragma once
// What the FileList benchmarks share: an environment pointed at a synthetic
// BBS on drive C:, and one FileList run with its console output discarded.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "batch/command_line_mode.h"
#include "core/environment.h"

namespace bench {

inline void configureFileList(bw::Environment& app, const std::string& root,
                              const std::string& bbsDirectory = "C:\\LORA\\") {
    app.settings.drives.set('C', root);
    app.settings.bbsDirectory = bbsDirectory;
    app.settings.allFilesList = "C:\\LISTS\\ALLFILES.TXT";
    app.settings.newFilesList = "C:\\LISTS\\NEWFILES.TXT";
    app.settings.newFilesDays = 30;
}

// FileList (or another command line) with standard output sent to the null device.
inline int quietFileListRun(bw::Environment& app, const std::string& commandLine = "FileList") {
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::close(null);
    const int code = bw::batch::runCommandLineMode(app, commandLine, {});
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    return code;
}

}  // namespace bench
