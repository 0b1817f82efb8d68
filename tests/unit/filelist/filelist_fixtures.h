#pragma once
// Small helpers shared by the file-list tests: an allocated table, entries
// written into it, and a temporary area on drive C:.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bbs/area_record.h"
#include "filelist/file_table.h"
#include "platform/dos_path.h"
#include "support/temp_dir.h"
#include "testbbs/test_bbs.h"

namespace bw::filelist_test {

inline const std::string kNoDesc = "<No description available>";
inline const std::string kSep(1, static_cast<char>(kLineSeparator));

// Joins description lines with the separator byte.
inline std::string lines(const std::vector<std::string>& parts) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += kSep;
        out += parts[i];
    }
    return out;
}

// One allocated table per test program: allocation of 2048 full buffers is
// the slow part, and every test overwrites what it uses.
inline FileTable& sharedTable() {
    static FileTable* table = [] {
        auto* t = new FileTable;
        if (!t->allocate()) throw std::runtime_error("file table allocation failed");
        return t;
    }();
    return *table;
}

struct Entry {
    std::string name;
    std::string description;
    std::int32_t flags = 0;
    std::int64_t size = 0;
    std::int32_t date = 0;
};

inline Entry file(std::string name, std::string description, std::int64_t size = 0, std::int32_t date = 0) {
    return Entry{std::move(name), std::move(description), 0, size, date};
}
inline Entry comment(std::string text) { return Entry{"", std::move(text), kFlagComment}; }
inline Entry blank(std::string description = kNoDesc) { return Entry{"", std::move(description), 0}; }

// Fills positions 0..n-1; returns last.
inline int fill(FileTable& table, const std::vector<Entry>& entries) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        FileRecord& r = table[static_cast<int>(i)];
        r.name = entries[i].name;
        r.description = entries[i].description;
        r.flags = entries[i].flags;
        r.size = entries[i].size;
        r.date = entries[i].date;
    }
    return static_cast<int>(entries.size()) - 1;
}

inline std::vector<Entry> entriesOf(const FileTable& table, int count) {
    std::vector<Entry> out;
    for (int i = 0; i < count; ++i) {
        const FileRecord& r = table[i];
        out.push_back(Entry{r.name, r.description, r.flags, r.size, r.date});
    }
    return out;
}

inline bool operator==(const Entry& a, const Entry& b) {
    return a.name == b.name && a.description == b.description && a.flags == b.flags && a.size == b.size &&
           a.date == b.date;
}

inline std::ostream& operator<<(std::ostream& out, const Entry& e) {
    return out << "{name=\"" << e.name << "\" desc=\"" << e.description << "\" flags=" << e.flags
               << " size=" << e.size << " date=" << e.date << "}";
}

// Drive C: on a temporary directory, with an area directory below it.
class AreaOnDisk {
public:
    AreaOnDisk() {
        drives.set('C', dir.path());
        testbbs::makeDirectories(dir.path() + "/FILES/UTIL");
        area.name = "Utilities";
        area.number = 12;
        area.downloadPath = "C:\\FILES\\UTIL\\";
    }
    std::string host(const std::string& relative) const { return dir.path() + "/" + relative; }
    std::string areaHost(const std::string& name) const { return host("FILES/UTIL/" + name); }

    test::TempDir dir;
    platform::DriveTable drives;
    AreaRecord area;
};

}  // namespace bw::filelist_test
