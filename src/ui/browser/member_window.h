#pragma once
// An archive's members under F3 of the browser, with a bar: Enter shows the
// member under it in the text viewer, read in the program (its first
// megabytes, whatever its size), Esc returns to the list.
#include <string>
#include <string_view>

#include "core/settings.h"
#include "platform/archive_reader.h"
#include "platform/console.h"
// The viewer the window opens, for whoever lists members too.
#include "ui/viewer/member_viewer.h"

namespace bw::ui {

// The window over the members until Esc; `archiveName` heads it.
void runMemberWindow(platform::Console& console, const Settings& settings, const std::string& helpFilePath,
                     const std::string& hostPath, std::string_view archiveName,
                     const platform::ArchiveListing& listing);

}  // namespace bw::ui
