#include "platform/archive_library.h"

#include "platform/shared_library.h"

namespace bw::platform {
namespace {

Result<ArchiveLibrary> load() {
    const char* soname = BW_ARCHIVE_SONAME;
    const Result<void*> library = openSharedLibrary(soname);
    if (!library) return failure(library.reason());
    ArchiveLibrary entries;
    SymbolFiller symbols(*library, soname);
#define BW_ARCHIVE_FILL(name) symbols.fill(entries.name, #name);
    BW_ARCHIVE_FUNCTIONS(BW_ARCHIVE_FILL)
#undef BW_ARCHIVE_FILL
    if (!symbols.missing().empty()) return failure(symbols.missing());
    return entries;
}

}  // namespace

const Result<ArchiveLibrary>& archiveLibrary() {
    static const Result<ArchiveLibrary> loaded = load();
    return loaded;
}

}  // namespace bw::platform
