/*
 * Runs one search through the areas' lists, loading them one after another into the same session
 * table and copying out what matches. Areas that cannot be read are noted and do not stop the
 * search; a missing area file or too many hits does. The caller's progress function, if given,
 * hears the number of areas finished before each area and once more at the end.
 */
#include "ui/search/area_search.h"

#include "bbs/area_record.h"
#include "filelist/avatar_codes.h"
#include "filelist/list_loader.h"
#include "platform/interruption.h"
#include "platform/path_resolver.h"

namespace bw::ui {

AreaSearchResult searchEveryArea(Session& session, const EntrySearch& search, const AreaSearchProgress& progress) {
    const Settings& settings = session.env.settings;
    AreaSearchResult result;
    AreaFile areas(BbsLocation{settings.drives, settings.bbsDirectory}, AreaReading::InBlocks);
    if (!areas.isOpen()) {
        result.areaFileMissing = true;
        return result;
    }
    // The directories are read once each for the whole search; the browser
    // looks again when an area is opened.
    platform::PathResolver paths(settings.drives);
    FileTable& table = session.env.table;
    const int total = areas.count();
    for (int position = 1; position <= total; ++position) {
        // A hang-up, a termination or Ctrl-C ends the search between two areas.
        platform::answerNotedSignal();
        if (progress) progress(position - 1, total);
        const AreaRecord area = areas.read(position);
        if (!areas.lastRead()) {
            result.unreadable.push_back("Record " + std::to_string(position) +
                                        " of SYSFILE.DAT cannot be read: " + areas.lastRead().reason());
            continue;
        }
        const LoadResult loaded =
            loadFileList(paths, area, settings.noDescription, table, {}, DiskContent::Leave);
        // An area whose list cannot be read still counts as searched, unlike one whose record
        // cannot be read.
        ++result.areasSearched;
        if (!loaded.listRead) {
            result.unreadable.push_back("FILES.BBS of area " + std::to_string(area.number) + " " + area.name +
                                        " cannot be read: " + loaded.listRead.reason());
        }
        for (int k = 0; k < loaded.count && !result.cut; ++k) {
            const FileRecord& entry = table[k];
            if (!search.matches(entry)) continue;
            // Tested only on a further match, so exactly 50000 hits do not count as cut; the
            // 50001st match does.
            if (result.hits.size() >= kMaxAreaHits) {
                result.cut = true;
                break;
            }
            // The values are copied because the next area's load reuses the table; k stays as the
            // entry's 0-based place in its list.
            result.hits.push_back(AreaHit{position, area.number, area.name, k, entry.name, entry.size, entry.date,
                                          withoutAvatarCodes(entry.description)});
        }
        if (result.cut) break;
    }
    if (progress) progress(total, total);
    return result;
}

}  // namespace bw::ui
