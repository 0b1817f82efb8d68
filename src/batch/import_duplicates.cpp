/*
 * Marks each new upload whose bytes equal those of a listed file or of an earlier upload in the
 * same run. It collects the uploads' sizes, rereads every area's list for entries of those sizes,
 * adds the uploads themselves and has the whole set compared. Two parallel vectors carry the work:
 * one holds what the finder needs, the other says whose file each index is.
 */
#include "batch/import_duplicates.h"

#include <unordered_set>

#include "batch/duplicate_finder.h"
#include "filelist/list_loader.h"
#include "fileops/context.h"
#include "platform/path_resolver.h"

namespace bw::batch {

namespace {

struct Owner {
    Twin file;
    NewFile* upload = nullptr;  // null for a listed file
};

}  // namespace

void findTwins(Environment& env, std::vector<AreaImport>& areas) {
    std::unordered_set<std::int64_t> sizes;
    for (const AreaImport& area : areas) {
        // Empty files are all alike and copies of nothing.
        for (const NewFile& upload : area.files)
            if (upload.file.size > 0) sizes.insert(upload.file.size);
    }
    // With no upload above zero bytes there is nothing to compare, and no list needs to be read.
    if (sizes.empty()) return;

    // Listed files first, so that a twin found among them is named before
    // an upload of this run.
    std::vector<DuplicateCandidate> candidates;
    std::vector<Owner> owners;
    AreaFile records(BbsLocation{env.settings.drives, env.settings.bbsDirectory}, AreaReading::InBlocks);
    platform::PathResolver paths(env.settings.drives);
    for (int position = 1; position <= records.count(); ++position) {
        const AreaRecord record = records.read(position);
        // Each area is loaded into the same shared table, overwriting the last one, so what is
        // needed of an entry is taken before the next load.
        const LoadResult loaded =
            loadFileList(paths, record, env.settings.noDescription, env.table, {}, DiskContent::Leave);
        for (int k = 0; k < loaded.count; ++k) {
            const FileRecord& entry = env.table[k];
            if (entry.comment() || entry.name.empty() || entry.size <= 0 || !sizes.contains(entry.size)) continue;
            const auto host = fileops::locateAreaFile(env.settings, record.downloadPath, entry.name);
            if (!host) continue;
            candidates.push_back({*host, entry.size});
            // Pushed together with its candidate, and only once the file was located; a push to
            // one vector alone would shift every later index.
            owners.push_back({Twin{ImportAreaRef{position, record.number, record.name}, entry.name}, nullptr});
        }
    }
    for (AreaImport& area : areas) {
        for (NewFile& upload : area.files) {
            if (upload.file.size <= 0) continue;
            candidates.push_back({upload.hostPath, upload.file.size});
            owners.push_back({Twin{area.ref, platform::upperAscii(upload.file.name)}, &upload});
        }
    }
    for (const std::vector<std::size_t>& group : findDuplicateGroups(candidates)) {
        // Groups keep candidate order, so the front is a listed file if the group has one. For a
        // group 2, 7, 9 with only 2 listed, uploads 7 and 9 both name 2. If the front is itself an
        // upload it gets no twin, so one copy can still be listed.
        const Twin& first = owners[group.front()].file;
        for (std::size_t k = 1; k < group.size(); ++k) {
            if (NewFile* upload = owners[group[k]].upload) upload->twin = first;
        }
    }
}

}  // namespace bw::batch
