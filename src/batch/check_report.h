#pragma once
// The health report as text for people (one finding a line, a summary line
// per area and a total) and as JSON for scripts (one object a line). Both in
// UTF-8: names and paths come from CP437 files and are shown as glyphs.
#include <string>

#include "batch/check_findings.h"

namespace bw::batch {

// The word that opens a finding's text line and is its "kind" in JSON.
std::string_view findingWord(FindingKind kind);

std::string reportText(const CheckReport& report);
std::string reportJson(const CheckReport& report);

}  // namespace bw::batch
