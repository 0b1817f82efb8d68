#pragma once
// The twins of new uploads: a file already listed in some area, or an upload
// found before it in this run, with the same bytes. Compared as Check
// compares (size, then content hash, then every byte).
#include <vector>

#include "batch/import_plan.h"
#include "core/environment.h"

namespace bw::batch {

// Sets the twin of every new file of `areas` that has one. Reads the lists
// of every area of SYSFILE.DAT, whatever the filters chose; nothing at all
// when there is no new file.
void findTwins(Environment& env, std::vector<AreaImport>& areas);

}  // namespace bw::batch
