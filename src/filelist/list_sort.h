#pragma once
#include "filelist/file_table.h"

namespace bw {

// Sort keys: 'F', 'D', 'S' ascending; Ctrl-F, Ctrl-D, Ctrl-S descending.
// Only named entries move; comments and blank entries keep their positions.
// Any other key sorts nothing.
void sortFileTable(FileTable& table, int key, int last);

// Names compared as the sort does: a-z folded, bytes signed, end counts as 0.
int compareNames(std::string_view a, std::string_view b);

}  // namespace bw
