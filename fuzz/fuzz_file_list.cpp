// Loads arbitrary bytes as a FILES.BBS, writes the table out and loads that
// again. A list that has been saved once must come back byte for byte from
// every further load and save, and keep every file's name and description.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "filelist/file_table.h"
#include "filelist/list_loader.h"
#include "filelist/list_writer.h"

namespace {

bw::FileTable& table() {
    static bw::FileTable* shared = [] {
        auto* t = new bw::FileTable;
        if (!t->allocate()) std::abort();
        return t;
    }();
    return *shared;
}

[[noreturn]] void fail(const char* what, std::string_view first, std::string_view second) {
    std::size_t at = 0;
    while (at < first.size() && at < second.size() && first[at] == second[at]) ++at;
    std::fprintf(stderr, "%s: %zu and %zu bytes, first difference at %zu\n", what, first.size(), second.size(),
                 at);
    std::abort();
}

std::string_view withoutTrailingSeparators(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.back()) == bw::kLineSeparator) text.remove_suffix(1);
    return text;
}

struct FileEntry {
    std::string name;
    std::string description;
};

// The file entries (named, not comments) of the loaded table, in order.
std::vector<FileEntry> fileEntries(const bw::FileTable& t, int count) {
    std::vector<FileEntry> entries;
    for (int i = 0; i < count; ++i) {
        const bw::FileRecord& r = t[i];
        if (r.comment() || r.name.empty()) continue;
        entries.push_back({r.name, r.description});
    }
    return entries;
}

void roundTrip(std::string_view input, std::string_view noDescription) {
    bw::FileTable& t = table();
    const bw::LoadResult first = bw::parseFileList(input, noDescription, t);
    if (first.count < 0 || first.count > t.capacity()) std::abort();
    const std::string saved = bw::formatFileList(t, first.count - 1, noDescription);
    if (first.cut) return;  // a cut list is never saved back
    const std::vector<FileEntry> before = fileEntries(t, first.count);

    const bw::LoadResult second = bw::parseFileList(saved, noDescription, t);
    const std::string again = bw::formatFileList(t, second.count - 1, noDescription);
    if (second.cut) fail("the saved list no longer loads whole", saved, again);
    if (again != saved) fail("a second save differs from the first", saved, again);

    const std::vector<FileEntry> after = fileEntries(t, second.count);
    if (after.size() != before.size()) fail("the saved list has another number of files", saved, again);
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (after[i].name != before[i].name) fail("a file's name changed", before[i].name, after[i].name);
        // Empty last lines are the one thing a save may drop.
        if (after[i].description != withoutTrailingSeparators(before[i].description))
            fail("a file's description changed", before[i].description, after[i].description);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    roundTrip(input, "<No description available>");
    roundTrip(input, "");
    return 0;
}
