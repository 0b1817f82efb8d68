#pragma once
// What Import tells: for the sysop, a line for each area that gains entries
// or is left alone, the files it names under it, and a total; for a script
// (Json), one JSON object a line and nothing else.
#include <string>
#include <vector>

#include "batch/import_plan.h"

namespace bw::batch {

struct ImportTotals {
    int added = 0;
    int areasGaining = 0;
};
ImportTotals totalsOf(const std::vector<AreaImport>& areas);

// The console lines of one area (none when it neither gains nor leaves anything).
std::string areaText(const AreaImport& area, bool dryRun);
// "14 files added to 5 areas".
std::string totalText(const ImportTotals& totals, bool dryRun);

// The JSON lines of one area: each file added (or, in a dry run, that would
// be), each file or area left alone.
std::string areaJson(const AreaImport& area, bool dryRun);
std::string totalJson(const ImportTotals& totals, bool dryRun);

}  // namespace bw::batch
