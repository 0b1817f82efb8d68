#pragma once
// How Find shows one hit: a line of text for the sysop, or a JSON object
// on a line of its own for a script.
#include <string>

#include "bbs/area_record.h"
#include "filelist/file_table.h"

namespace bw::batch {

// Area number, name, size, date and the description's first line, AVATAR
// codes left out; an off-line file says so in place of its size and date.
// CP437, ending with a line end.
std::string findHitText(const AreaRecord& area, const FileRecord& entry);

// {"record":..,"area":..,"areaName":..,"name":..,"size":..,"date":..,
//  "offLine":..,"description":..}: texts in UTF-8 (every byte as its
// glyph), the date as "YYYY-MM-DD" (null off-line), the description's lines
// joined by "\n". Ends with a line end.
std::string findHitJson(int recordPosition, const AreaRecord& area, const FileRecord& entry);

// The closing line of the text form: how many hits.
std::string findCountText(long long hits);

}  // namespace bw::batch
