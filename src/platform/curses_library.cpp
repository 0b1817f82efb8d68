#include "platform/curses_library.h"

#include "platform/shared_library.h"

namespace bw::platform {
namespace {

Result<CursesLibrary> load() {
    const char* soname = BW_CURSES_SONAME;
    const Result<void*> library = openSharedLibrary(soname);
    if (!library) return failure(library.reason());
    CursesLibrary entries;
    SymbolFiller symbols(*library, soname);
#define BW_CURSES_FILL(name) symbols.fill(entries.name, #name);
    BW_CURSES_FUNCTIONS(BW_CURSES_FILL)
    BW_CURSES_VARIABLES(BW_CURSES_FILL)
#undef BW_CURSES_FILL
    if (!symbols.missing().empty()) return failure(symbols.missing());
    return entries;
}

}  // namespace

const Result<CursesLibrary>& cursesLibrary() {
    static const Result<CursesLibrary> loaded = load();
    return loaded;
}

}  // namespace bw::platform
