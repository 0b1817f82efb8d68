#include "filelist/list_sort.h"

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

// Compares the key of an entry (still at its own position) with the key of
// the item in the sort column at `column`.
int compareWithColumn(const FileRecord& entry, const FileRecord& column, SortField field) {
    switch (field) {
        case SortField::Name: return compareNames(entry.name, column.sortName);
        case SortField::Date:
            return entry.date < column.sortDate ? -1 : (entry.date > column.sortDate ? 1 : 0);
        case SortField::Size:
            return entry.size < column.sortSize ? -1 : (entry.size > column.sortSize ? 1 : 0);
    }
    return 0;
}

void swapColumnItems(FileRecord& a, FileRecord& b) {
    a.sortName.swap(b.sortName);
    std::swap(a.sortDate, b.sortDate);
    std::swap(a.sortSize, b.sortSize);
    std::swap(a.sortOrigin, b.sortOrigin);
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

    // Phase 1: insert every named entry into the column kept in the sort
    // fields of slots 0..k-1. Ascending puts a new item in front of its equals,
    // descending behind them.
    int k = 0;
    for (int i = 0; i <= last; ++i) {
        const FileRecord& entry = table[i];
        if (entry.name.empty()) continue;
        // Ascending: right behind the last item whose key is smaller.
        // Descending: in front of the first item whose key is smaller. The
        // column is ordered, so a binary search finds the same place as a
        // walk through it.
        int low = 0, high = k;
        while (low < high) {
            const int mid = low + (high - low) / 2;
            const int c = compareWithColumn(entry, table[mid], order.field);
            const bool before = order.ascending ? c <= 0 : c > 0;
            if (before)
                high = mid;
            else
                low = mid + 1;
        }
        const int j = low;
        // Slot k's column item is empty; bubble it down to j, shifting the rest up.
        for (int m = k; m > j; --m) swapColumnItems(table[m], table[m - 1]);
        FileRecord& slot = table[j];
        slot.sortName.assign(entry.name);
        slot.sortDate = entry.date;
        slot.sortSize = entry.size;
        slot.sortOrigin = i + 1;
        ++k;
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
