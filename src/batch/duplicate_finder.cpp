/*
 * Finds files with equal bytes and returns them as groups of indexes into the candidates. The work
 * narrows in three steps: files of one size, then of one content hash, then a comparison of the
 * bytes, so a file whose size no other shares is never opened. Threads take the sizes from a
 * shared counter and write each result to a place of its own; a last sort makes the order
 * independent of their timing. The candidates are read by all of them and must not change
 * meanwhile.
 */
#include "batch/duplicate_finder.h"

#include <algorithm>
#include <atomic>
#include <numeric>
#include <optional>

#include "batch/threads_beside.h"
#include "platform/file_content.h"

namespace bw::batch {
namespace {

using Group = std::vector<std::size_t>;

// Splits files already known to hash alike into groups of equal bytes.
void confirmByBytes(const std::vector<DuplicateCandidate>& candidates, Group remaining, std::vector<Group>& groups) {
    // Each pass compares the rest with its first file and keeps the unequal ones for the next
    // pass. With contents A B A B, the first pass groups both A files and the second both B files.
    // The first file leaves the rest every time, so the loop ends.
    while (remaining.size() >= 2) {
        Group same{remaining.front()};
        Group other;
        for (std::size_t k = 1; k < remaining.size(); ++k) {
            const std::optional<bool> equal =
                platform::sameFileContents(candidates[remaining.front()].hostPath, candidates[remaining[k]].hostPath);
            if (!equal) continue;  // unreadable now: left out
            (*equal ? same : other).push_back(remaining[k]);
        }
        if (same.size() >= 2) groups.push_back(std::move(same));
        remaining = std::move(other);
    }
}

void groupOfOneSize(const std::vector<DuplicateCandidate>& candidates, const Group& sized, std::vector<Group>& groups) {
    if (sized.size() == 2) {
        // The common case: one comparison reads each file once, as a hash would.
        const auto a = platform::nodeOf(candidates[sized[0]].hostPath);
        const auto b = platform::nodeOf(candidates[sized[1]].hostPath);
        // Equal nodes mean one file under two names, which is no second copy.
        if (!a || !b || *a == *b) return;
        confirmByBytes(candidates, sized, groups);
        return;
    }
    struct Hashed {
        std::size_t index;
        platform::ContentHash content;
    };
    std::vector<Hashed> hashed;
    for (std::size_t index : sized) {
        if (auto content = platform::hashFileContents(candidates[index].hostPath)) hashed.push_back({index, *content});
    }
    // One file under several names counts once, under its first name.
    std::vector<Hashed> distinct;
    // The hashes are still in index order here, so the name kept is the one with the lowest index.
    for (const Hashed& h : hashed) {
        const bool seen = std::any_of(distinct.begin(), distinct.end(),
                                      [&](const Hashed& d) { return d.content.node == h.content.node; });
        if (!seen) distinct.push_back(h);
    }
    // Brings equal hashes side by side, so that the loop below can take them as runs.
    std::stable_sort(distinct.begin(), distinct.end(),
                     [](const Hashed& x, const Hashed& y) { return x.content.hash < y.content.hash; });
    for (std::size_t start = 0; start < distinct.size();) {
        std::size_t end = start + 1;
        while (end < distinct.size() && distinct[end].content.hash == distinct[start].content.hash) ++end;
        if (end - start >= 2) {
            Group same;
            for (std::size_t k = start; k < end; ++k) same.push_back(distinct[k].index);
            std::sort(same.begin(), same.end());
            // Equal hashes alone do not prove equal bytes, so the files are compared before they
            // are reported.
            confirmByBytes(candidates, same, groups);
        }
        start = end;
    }
}

}  // namespace

std::vector<Group> findDuplicateGroups(const std::vector<DuplicateCandidate>& candidates, int threads) {
    Group bySize(candidates.size());
    std::iota(bySize.begin(), bySize.end(), std::size_t{0});
    // Stable, so indexes of one size stay ascending; the two-file case relies on this, as it does
    // not sort again. Sizes 10, 7, 10, 7, 3 give the indexes 4, 1, 3, 0, 2 and the runs 1..3 and
    // 3..5, the end not included.
    std::stable_sort(bySize.begin(), bySize.end(),
                     [&](std::size_t a, std::size_t b) { return candidates[a].size < candidates[b].size; });
    // Each size shared by several files, as a run of bySize.
    std::vector<std::pair<std::size_t, std::size_t>> sizes;
    for (std::size_t start = 0; start < bySize.size();) {
        std::size_t end = start + 1;
        while (end < bySize.size() && candidates[bySize[end]].size == candidates[bySize[start]].size) ++end;
        if (end - start >= 2) sizes.emplace_back(start, end);
        start = end;
    }
    // Sizes are independent of each other: whichever thread takes one, its
    // groups land in its own place, and the order below is the groups' own.
    std::vector<std::vector<Group>> found(sizes.size());
    // Relaxed order is enough: the counter only has to give each number out once and carries no
    // other data.
    std::atomic<std::size_t> next{0};
    // A single shared size cannot be split between threads, so none are asked for.
    workOnThreads(sizes.size() > 1 ? threads : 0, [&] {
        for (std::size_t k; (k = next.fetch_add(1, std::memory_order_relaxed)) < sizes.size();) {
            groupOfOneSize(candidates, Group(bySize.begin() + static_cast<std::ptrdiff_t>(sizes[k].first),
                                             bySize.begin() + static_cast<std::ptrdiff_t>(sizes[k].second)),
                           found[k]);
        }
    });
    std::vector<Group> groups;
    for (std::vector<Group>& ofOneSize : found)
        for (Group& group : ofOneSize) groups.push_back(std::move(group));
    // No index is in two groups, so the first indexes differ and the order is fixed: {0, 2} comes
    // before {1, 3}, even when its files are larger.
    std::sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.front() < b.front(); });
    return groups;
}

}  // namespace bw::batch
