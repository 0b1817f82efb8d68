/*
 * Loads the archive library on the first call and keeps the result for the process, so a failed
 * load is not tried again.
 */
#include "platform/archive_library.h"

#include "platform/shared_library.h"

namespace bw::platform {

const Result<ArchiveLibrary>& archiveLibrary() {
    static const Result<ArchiveLibrary> loaded =
        loadEntryPoints<ArchiveLibrary>(BW_ARCHIVE_SONAME, [](SymbolFiller& symbols, ArchiveLibrary& entries) {
#define BW_ARCHIVE_FILL(name) symbols.fill(entries.name, #name);
            BW_ARCHIVE_FUNCTIONS(BW_ARCHIVE_FILL)
#undef BW_ARCHIVE_FILL
        });
    return loaded;
}

}  // namespace bw::platform
