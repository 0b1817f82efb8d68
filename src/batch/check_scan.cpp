#include "batch/check_scan.h"

#include <malloc.h>

#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "batch/check_area.h"
#include "batch/duplicate_pool.h"
#include "batch/loads_ahead.h"
#include "bbs/area_record.h"
#include "platform/dos_path.h"
#include "platform/path_resolver.h"

namespace bw::batch {
namespace {

// Unlike areaIsListed in the file lists, this makes no test of the area's level.
bool passesFilters(const AreaRecord& area, const CheckOptions& options) {
    if (!options.groups.contains(area.group)) return false;
    return area.cdRom() ? options.listCdAreas : options.listOtherAreas;
}

// The areas' parts put together in the areas' order, whatever thread made
// each: what depends on the areas before (a directory two areas share is
// the first one's, its files candidates once) is decided here.
class ReportMerge {
public:
    explicit ReportMerge(CheckReport& report) : report_(report) {}

    void take(AreaCheck& part, int record) {
        const bool newDirectory = part.node && directories_.insert({part.node->device, part.node->inode}).second;
        AreaSummary summary = std::move(part.summary);
        summary.area.record = record;
        const std::size_t kept = part.findings.size() - (newDirectory ? 0 : part.temporaries);
        for (std::size_t k = 0; k < kept; ++k) {
            Finding& finding = part.findings[k];
            finding.area.record = record;
            report_.findings.push_back(std::move(finding));
        }
        summary.findings = static_cast<int>(kept);
        if (newDirectory) {
            const std::uint32_t pooled = duplicates_.addDirectory(std::move(part.directory), summary.area);
            std::string_view names = part.candidateNames;
            for (const AreaCheck::Candidate& candidate : part.candidates) {
                duplicates_.addFile(pooled, names.substr(0, candidate.nameLength), candidate.size);
                names.remove_prefix(candidate.nameLength);
            }
        }
        report_.areas.push_back(std::move(summary));
        // The part's memory goes with it: a big area leaves none behind.
        part = AreaCheck();
    }

    // The copies' bytes read on this thread and `threads` more.
    void reportDuplicates(int threads) {
        std::vector<Finding> copies = duplicates_.duplicates(threads);
        report_.findings.reserve(report_.findings.size() + copies.size());
        for (Finding& finding : copies) report_.findings.push_back(std::move(finding));
    }

private:
    CheckReport& report_;
    DuplicatePool duplicates_;
    // Two areas may share a directory; its files are candidates once.
    std::set<std::pair<std::uint64_t, std::uint64_t>> directories_;
};

// The table an area's list is parsed into, scratch once the area is checked:
// the run's own on the run's thread, and on each loading thread one of its
// own, kept for the next area it checks (a table a slot would cost as many
// tables as there are slots).
FileTable& scratchTable(Environment& env, std::thread::id caller) {
    if (std::this_thread::get_id() == caller) return env.table;
    thread_local FileTable table;
    if (!table.allocated()) table.allocateGrowing();
    return table;
}

// Checks the `chosen` areas ahead on threads as FileList loads its lists,
// each into the part of its slot, and puts the parts together in the areas'
// order; gives how many threads beside this one it ran.
int checkInOrder(Environment& env, const CheckOptions& options, AreaFile& areas, const std::vector<int>& chosen,
                 const CheckProgress& progress, ReportMerge& merge) {
    // The directories above the areas, read once for the whole walk.
    platform::PathResolver paths(env.settings.drives);
    std::vector<AreaCheck> parts;
    const std::thread::id caller = std::this_thread::get_id();
    LoadsAhead loads(paths, loadingThreadsFor(options.threads), [&](const AreaRecord& area, int slot) {
        AreaCheck& part = parts[static_cast<std::size_t>(slot)];
        OwnLoad load;
        load.result.count = checkArea(paths, env.settings, options, area, scratchTable(env, caller), part);
        load.heldBytes = part.heldBytes();
        return load;
    });
    parts.resize(static_cast<std::size_t>(loads.slots()));

    const std::size_t total = chosen.size();
    std::size_t handedIn = 0;
    for (std::size_t n = 0; n < total; ++n) {
        // A refill of half the window wakes the threads once.
        if (handedIn == n || 2 * loads.room() >= loads.capacity()) {
            while (handedIn < total && loads.room() > 0) loads.add(areas.read(chosen[handedIn++]));
            loads.wake();
        }
        if (progress) progress(static_cast<int>(n + 1), static_cast<int>(total));
        const LoadsAhead::Loaded loaded = loads.oldest();
        merge.take(parts[static_cast<std::size_t>(loaded.slot)], chosen[n]);
        loads.release();
        loads.startIfWorthIt(static_cast<int>(total - n - 1));
    }
    return loads.started() ? loads.threadsRunning() : 0;
}

}  // namespace

// Tells which files in a directory are not counted, reported or compared. An empty listName means
// that the list lies elsewhere, and that test is skipped.
bool isBookkeepingName(std::string_view hostName, std::string_view listName, int areaNumber) {
    if (hostName.empty() || hostName.front() == '.') return true;
    for (std::string_view own : {"FILES.BBS", "FILES.BAK", "FILES.REC"}) {
        if (platform::equalsIgnoreCase(hostName, own)) return true;
    }
    if (!listName.empty() && platform::equalsIgnoreCase(hostName, listName)) return true;
    // A list with its own path keeps its backup and its recovery file as FA<number>.BAK and .REC.
    const std::string fa = "FA" + std::to_string(areaNumber);
    if (platform::equalsIgnoreCase(hostName, fa + ".BAK") || platform::equalsIgnoreCase(hostName, fa + ".REC"))
        return true;
    // An unfinished file of the program's own: NAME.bw-XXXXXX.
    const std::size_t mark = hostName.rfind(".bw-");
    // The mark has 4 characters and the ending 6. In "GAMES.ZIP.bw-a1B2c3" the mark is at 9 of 19,
    // which leaves 10; with a shorter or longer ending the file is an ordinary one.
    return mark != std::string_view::npos && hostName.size() - mark == 10;
}

std::optional<CheckReport> checkAreas(Environment& env, const CheckOptions& options, const CheckProgress& progress) {
    AreaFile areas(BbsLocation{env.settings.drives, env.settings.bbsDirectory}, AreaReading::InBlocks);
    if (!areas.isOpen()) return std::nullopt;
    CheckReport report;
    report.areasInFile = areas.count();
    std::vector<int> chosen;
    for (int position = 1; position <= areas.count(); ++position) {
        if (passesFilters(areas.read(position), options)) chosen.push_back(position);
    }
    ReportMerge merge(report);
    // The copies are read on as many threads as the areas were checked on,
    // the loads' own judgement of whether the BBS is worth them; the
    // areas' threads and their scratch are gone by then.
    const int threads = checkInOrder(env, options, areas, chosen, progress, merge);
    // What their scratch held stays with the allocator's per-thread heaps
    // unless given back: on a big BBS it is megabytes the copies would be
    // read beside.
    if (threads > 0) ::malloc_trim(0);
    merge.reportDuplicates(threads);
    return report;
}

}  // namespace bw::batch
