#include "platform/curses_library.h"

#include <type_traits>

#include "platform/shared_library.h"

namespace bw::platform {
namespace {

Result<CursesLibrary> load() {
    const char* soname = BW_CURSES_SONAME;
    const Result<void*> library = openSharedLibrary(soname);
    if (!library) return failure(library.reason());
    CursesLibrary entries;
    std::string missing;
    auto fill = [&](auto& entry, const char* name) {
        const Result<void*> address = sharedLibrarySymbol(*library, soname, name);
        if (!address) {
            if (missing.empty()) missing = address.reason();
            return;
        }
        entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(*address);
    };
#define BW_CURSES_FILL(name) fill(entries.name, #name);
    BW_CURSES_FUNCTIONS(BW_CURSES_FILL)
    BW_CURSES_VARIABLES(BW_CURSES_FILL)
#undef BW_CURSES_FILL
    if (!missing.empty()) return failure(missing);
    return entries;
}

}  // namespace

const Result<CursesLibrary>& cursesLibrary() {
    static const Result<CursesLibrary> loaded = load();
    return loaded;
}

}  // namespace bw::platform
