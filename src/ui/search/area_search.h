#pragma once
// / in the area selector: every area's list searched for a pattern (the
// command line's Find, in the manager), with the progress box while a big
// BBS is searched.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/session.h"
#include "filelist/entry_search.h"

namespace bw::ui {

// One entry found, as its row in the hits window shows it.
struct AreaHit {
    int recordPosition = 0;
    int areaNumber = 0;
    std::string areaName;
    int position = 0;  // in the area's list when it was searched
    std::string name;
    std::int64_t size = 0;
    std::int32_t date = 0;
    std::string description;  // AVATAR codes taken out
};

struct AreaSearchResult {
    std::vector<AreaHit> hits;
    bool cut = false;  // more hits than are kept
    int areasSearched = 0;
    // What could not be read: "FILES.BBS of area 3 Broken cannot be read: ..."
    std::vector<std::string> unreadable;
    bool areaFileMissing = false;
};

// Hits kept at most: a pattern that finds half the BBS stays a list to move in.
constexpr std::size_t kMaxAreaHits = 50000;

// Called with the number of areas searched so far and the number in all.
using AreaSearchProgress = std::function<void(int searched, int total)>;

// Loads each area of SYSFILE.DAT in turn into the run's table (none is
// open while the selector shows) and keeps the entries `search` finds.
AreaSearchResult searchEveryArea(Session& session, const EntrySearch& search, const AreaSearchProgress& progress);

}  // namespace bw::ui
