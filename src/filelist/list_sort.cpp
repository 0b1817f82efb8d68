#include "filelist/list_sort.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace bw {

namespace {

int compareKeys(const FileRecord& a, const FileRecord& b, SortField field) {
    switch (field) {
        case SortField::Name: return compareNames(a.name, b.name);
        case SortField::Date: return a.date < b.date ? -1 : (a.date > b.date ? 1 : 0);
        case SortField::Size: return a.size < b.size ? -1 : (a.size > b.size ? 1 : 0);
    }
    return 0;
}

// What FILES.BBS would show of an entry in a place.
bool readsAlike(const FileRecord& a, const FileRecord& b) {
    return a.name == b.name && a.comment() == b.comment() && a.description == b.description;
}

}  // namespace

int compareNames(std::string_view a, std::string_view b) {
    for (std::size_t i = 0;; ++i) {
        auto fold = [](std::string_view s, std::size_t at) -> signed char {
            if (at >= s.size()) return 0;
            char c = s[at];
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            return static_cast<signed char>(c);
        };
        const signed char ca = fold(a, i);
        const signed char cb = fold(b, i);
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
}

bool sortFileTable(FileTable& table, SortOrder order, int last) {
    if (last >= table.capacity()) last = table.capacity() - 1;
    if (last < 0) return false;

    std::vector<int> places;  // the named positions, in table order
    places.reserve(static_cast<std::size_t>(last) + 1);
    for (int i = 0; i <= last; ++i)
        if (!table[i].name.empty()) places.push_back(i);
    // Equal keys: an ascending sort puts each entry in front of its equals
    // that came before it (they come out reversed), a descending one behind
    // them (they keep their order).
    const bool ascending = order.direction == SortDirection::Ascending;
    std::vector<int> sorted = places;
    std::sort(sorted.begin(), sorted.end(), [&](int a, int b) {
        const int c = compareKeys(table[a], table[b], order.field);
        if (c != 0) return ascending ? c < 0 : c > 0;
        return ascending ? a > b : a < b;
    });

    // Place places[c] takes the entry now at sorted[c]. Each cycle of that
    // mapping is walked once, every entry moved (not copied) into its place.
    bool changed = false;
    std::vector<int> source(static_cast<std::size_t>(last) + 1, -1);
    for (std::size_t c = 0; c < places.size(); ++c) {
        source[static_cast<std::size_t>(places[c])] = sorted[c];
        if (sorted[c] != places[c] && !readsAlike(table[places[c]], table[sorted[c]])) changed = true;
    }
    for (const int start : places) {
        if (source[static_cast<std::size_t>(start)] == start) continue;
        FileRecord opening = std::move(table[start]);
        int place = start;
        for (;;) {
            const int from = source[static_cast<std::size_t>(place)];
            source[static_cast<std::size_t>(place)] = place;
            if (from == start) {
                table[place] = std::move(opening);
                break;
            }
            table[place] = std::move(table[from]);
            place = from;
        }
    }
    return changed;
}

}  // namespace bw
