#include "platform/archive_library.h"

#include <type_traits>

#include "platform/shared_library.h"

namespace bw::platform {
namespace {

Result<ArchiveLibrary> load() {
    const char* soname = BW_ARCHIVE_SONAME;
    const Result<void*> library = openSharedLibrary(soname);
    if (!library) return failure(library.reason());
    ArchiveLibrary entries;
    std::string missing;
    auto fill = [&](auto& entry, const char* name) {
        const Result<void*> address = sharedLibrarySymbol(*library, soname, name);
        if (!address) {
            if (missing.empty()) missing = address.reason();
            return;
        }
        entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(*address);
    };
#define BW_ARCHIVE_FILL(name) fill(entries.name, #name);
    BW_ARCHIVE_FUNCTIONS(BW_ARCHIVE_FILL)
#undef BW_ARCHIVE_FILL
    if (!missing.empty()) return failure(missing);
    return entries;
}

}  // namespace

const Result<ArchiveLibrary>& archiveLibrary() {
    static const Result<ArchiveLibrary> loaded = load();
    return loaded;
}

}  // namespace bw::platform
