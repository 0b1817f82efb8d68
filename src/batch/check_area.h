#pragma once
// One area of the health report: its list and its directory read and
// compared, on whichever thread the walk hands the area to. What only the
// walk can tell in the areas' order (whether another area reached the same
// directory first, the copies across areas) is left to it: the area's part
// carries what the walk needs to decide.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/check_findings.h"
#include "batch/check_scan.h"
#include "bbs/area_record.h"
#include "core/settings.h"
#include "filelist/file_table.h"
#include "platform/file_content.h"
#include "platform/path_resolver.h"

namespace bw::batch {

struct AreaCheck {
    // The area's findings in the report's order, the stranded temporaries
    // last; `record` of every AreaRef is the walk's to fill in.
    AreaSummary summary;  // `findings` not yet counted
    std::vector<Finding> findings;
    std::size_t temporaries = 0;  // how many of the findings, at their end, are temporaries

    // The area's directory, when it is one: its identity, its host path as
    // resolved, and its files that may be copies of others (above 0 bytes,
    // none of the bookkeeping), in the directory's order.
    std::optional<platform::FileNode> node;
    std::string directory;
    std::string candidateNames;  // back to back
    struct Candidate {
        std::uint32_t nameLength = 0;
        std::int64_t size = 0;
    };
    std::vector<Candidate> candidates;

    void clear();
    // What it holds beyond the object itself, for the walk's window.
    std::size_t heldBytes() const;
};

// Checks `area`, parsing its list into `table`, into `into` (which it
// clears first); gives how many entries the list loaded.
int checkArea(platform::PathResolver& paths, const Settings& settings, const CheckOptions& options,
              const AreaRecord& area, FileTable& table, AreaCheck& into);

}  // namespace bw::batch
