#pragma once
// Writes the entries Import adds to an area's list: behind its last entry,
// every other byte as it was, saved as the manager saves (backup, a whole
// list at every instant, a change by another program noticed). The list's
// directory is locked meanwhile, so two runs, or a run and the manager's
// save, take turns; under the lock the list is read again, and a file that
// it names by then is not added twice.
#include "batch/import_plan.h"
#include "core/settings.h"
#include "filelist/file_table.h"

namespace bw::batch {

// Appends the area's described files; sets area.added and adds to area.left
// what could not be added. `table` is scratch room for the list's entries.
void saveNewEntries(const Settings& settings, FileTable& table, AreaImport& area);

}  // namespace bw::batch
