#pragma once
// An archive's member in the text viewer, read in the program: its first
// megabytes, whatever its size, so that any member opens at once.
#include <string>
#include <string_view>

#include "core/settings.h"
#include "platform/archive_reader.h"
#include "platform/console.h"

namespace bw::ui {

// How much of a member the viewer is given.
constexpr std::size_t kViewedMemberBytes = 4 << 20;

// Shows member `index` of the listing of the archive at `hostPath` in the
// viewer. Returns why it could not ("DOCS/ is a folder ..."), empty when it
// was shown.
std::string viewArchiveMember(platform::Console& console, const Settings& settings, const std::string& helpFilePath,
                              const std::string& hostPath, std::string_view archiveName,
                              const platform::ArchiveListing& listing, std::size_t index);

}  // namespace bw::ui
