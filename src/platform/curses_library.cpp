#include "platform/curses_library.h"

#include "platform/shared_library.h"

namespace bw::platform {

const Result<CursesLibrary>& cursesLibrary() {
    static const Result<CursesLibrary> loaded =
        loadEntryPoints<CursesLibrary>(BW_CURSES_SONAME, [](SymbolFiller& symbols, CursesLibrary& entries) {
#define BW_CURSES_FILL(name) symbols.fill(entries.name, #name);
            BW_CURSES_FUNCTIONS(BW_CURSES_FILL)
            BW_CURSES_VARIABLES(BW_CURSES_FILL)
#undef BW_CURSES_FILL
        });
    return loaded;
}

}  // namespace bw::platform
