#pragma once
// The first look at an area for Import: its list and its directory, and
// from them the files it would gain and those it leaves alone. Nothing is
// written and no archiver runs here.
#include <ctime>

#include "batch/import_plan.h"
#include "core/settings.h"
#include "filelist/file_table.h"

namespace bw::batch {

struct ScanRules {
    std::time_t now = 0;
    long long settleSeconds = 60;
};

// Fills area.files and area.left; `area` holds the record and reference.
// `table` is scratch room for the list's entries.
void findNewFiles(const Settings& settings, FileTable& table, const ScanRules& rules, AreaImport& area);

// The list's host path; nullopt when its drive has no mapping.
std::optional<std::string> listHostOf(const Settings& settings, const AreaRecord& record);

// Whether a file modified at `lastWrite` may still be arriving.
bool stillSettling(std::time_t lastWrite, const ScanRules& rules);

}  // namespace bw::batch
