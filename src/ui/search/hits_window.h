#pragma once
// The hits of / in the area selector in a window of their own: area
// number and name, file name, size, date and description, the count over
// the frame. The list-window moves; Enter opens the hit's area with the bar
// on its entry, and leaving that area comes back here; Esc returns to the
// selector.
#include <string>
#include <vector>

#include "core/session.h"
#include "ui/search/area_search.h"
#include "ui/selector/area_selector.h"

namespace bw::ui {

// One hit's row, 78 columns.
std::string hitRow(const AreaHit& hit);

// The whole of /: asks for the pattern, searches, shows the hits until Esc.
AreaSearchEnd runAreaSearch(Session& session);

}  // namespace bw::ui
