#include "filelist/list_sort.h"

#include <algorithm>
#include <vector>

#include "platform/keys.h"

namespace bw {

namespace {

enum class SortField { Name, Date, Size };

struct SortOrder {
    SortField field;
    bool ascending;
};

bool orderOf(int key, SortOrder& order) {
    switch (key) {
        case 'F': order = {SortField::Name, true}; return true;
        case 'D': order = {SortField::Date, true}; return true;
        case 'S': order = {SortField::Size, true}; return true;
        case platform::key::CtrlF: order = {SortField::Name, false}; return true;
        case platform::key::CtrlD: order = {SortField::Date, false}; return true;
        case platform::key::CtrlS: order = {SortField::Size, false}; return true;
        default: return false;
    }
}

int compareKeys(const FileRecord& a, const FileRecord& b, SortField field) {
    switch (field) {
        case SortField::Name: return compareNames(a.name, b.name);
        case SortField::Date: return a.date < b.date ? -1 : (a.date > b.date ? 1 : 0);
        case SortField::Size: return a.size < b.size ? -1 : (a.size > b.size ? 1 : 0);
    }
    return 0;
}

void clearColumnItem(FileRecord& slot) {
    slot.sortName.clear();
    slot.sortDate = 0;
    slot.sortSize = 0;
    slot.sortOrigin = 0;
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

void sortFileTable(FileTable& table, int key, int last) {
    SortOrder order{};
    if (!orderOf(key, order)) return;
    if (last >= table.capacity()) last = table.capacity() - 1;
    if (last < 0) return;

    // Phase 1: the column of named entries in the sort fields of slots
    // 0..k-1, in key order. Entries with equal keys keep the order that
    // inserting them one by one would give: an ascending sort puts each new
    // item in front of its equals (so they come out reversed), a descending
    // one behind them (so they keep their order).
    std::vector<int> named;
    named.reserve(static_cast<std::size_t>(last) + 1);
    for (int i = 0; i <= last; ++i)
        if (!table[i].name.empty()) named.push_back(i);
    const SortField field = order.field;
    const bool ascending = order.ascending;
    std::sort(named.begin(), named.end(), [&](int a, int b) {
        const int c = compareKeys(table[a], table[b], field);
        if (c != 0) return ascending ? c < 0 : c > 0;
        return ascending ? a > b : a < b;
    });
    for (std::size_t j = 0; j < named.size(); ++j) {
        const FileRecord& entry = table[named[j]];
        FileRecord& slot = table[static_cast<int>(j)];
        slot.sortName.assign(entry.name);
        slot.sortDate = entry.date;
        slot.sortSize = entry.size;
        slot.sortOrigin = named[j] + 1;
    }

    // Phase 2: the named positions take the column's items in order.
    int c = 0;
    for (int i = 0; i <= last; ++i) {
        FileRecord& entry = table[i];
        if (entry.name.empty()) continue;
        FileRecord& item = table[c];
        entry.name.swap(item.sortName);
        entry.date = item.sortDate;
        entry.size = item.sortSize;
        entry.moveFrom = item.sortOrigin;
        clearColumnItem(item);
        ++c;
    }

    // Phase 3: descriptions and flag words follow their names, one cycle at a
    // time, with the spare buffer holding the one that opens the cycle.
    std::string& spare = table.spare();
    for (int i = 0; i <= last; ++i) {
        if (table[i].moveFrom == i + 1) table[i].moveFrom = 0;
        if (table[i].moveFrom <= 0) continue;
        spare.assign(table[i].description);
        const std::int32_t spareFlags = table[i].flags;
        int j = i;
        for (;;) {
            const int s = table[j].moveFrom - 1;
            table[j].moveFrom = 0;
            if (s == i) {
                table[j].description.assign(spare);
                table[j].flags = spareFlags;
                break;
            }
            table[j].description.assign(table[s].description);
            table[j].flags = table[s].flags;
            j = s;
            if (table[s].moveFrom == 0) break;
        }
    }
}

}  // namespace bw
