#pragma once
// The health report's walk over the areas: reads each list and directory, and
// changes nothing anywhere.
#include <functional>
#include <optional>
#include <string>

#include "batch/check_findings.h"
#include "batch/command_options.h"
#include "core/environment.h"

namespace bw::batch {

struct CheckOptions {
    bool listCdAreas = true;
    bool listOtherAreas = true;
    GroupSet groups = GroupSet::all();
    bool archives = false;  // open every archive
    int threads = 0;        // "Threads:N": at most N threads check the areas; 0: a few, by the processors
};

// Called before each area that passes the filters: n of N.
using CheckProgress = std::function<void(int n, int total)>;

// The report over every area that passes the group and CD-ROM filters (the
// access level does not filter it); nullopt when SYSFILE.DAT cannot be read.
std::optional<CheckReport> checkAreas(Environment& env, const CheckOptions& options,
                                      const CheckProgress& progress = {});

// Names in an area's directory that are no file of the area: the lists and
// their backups, and the program's own unfinished files.
bool isBookkeepingName(std::string_view hostName, std::string_view listName, int areaNumber);

}  // namespace bw::batch
