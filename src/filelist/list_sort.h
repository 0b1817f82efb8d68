#pragma once
// Reorders an area's list by name, date or size. Only named entries move;
// comments and blank entries keep their positions, and the named entries
// are laid over the positions left in sorted order. Everything of an entry
// travels with it.
#include <string_view>

#include "filelist/file_table.h"

namespace bw {

enum class SortField { Name, Date, Size };
enum class SortDirection { Ascending, Descending };

struct SortOrder {
    SortField field = SortField::Name;
    SortDirection direction = SortDirection::Ascending;
};

// Sorts entries 0..last. Entries with equal keys come out in the reverse of
// their order before an ascending sort and in their order before a
// descending one. Returns whether the list now reads differently (names,
// kinds or descriptions in other places), as FILES.BBS would show it.
bool sortFileTable(FileTable& table, SortOrder order, int last);

// Names compared as the sort does: a-z folded, bytes signed, end counts as 0.
int compareNames(std::string_view a, std::string_view b);

}  // namespace bw
