// Links every entry point of the terminal and archive libraries that the
// program opens at run time, the ordinary way. The build reads the
// libraries' shared-object names from this program (what the program then
// opens), and the package's dependencies are computed from it (the program
// itself names none of these libraries).
#include "platform/archive_library.h"
#include "platform/curses_library.h"

int main() {
#define BW_PROBE_ENTRY(name) reinterpret_cast<const void*>(&::name),
    const void* volatile entries[] = {BW_CURSES_FUNCTIONS(BW_PROBE_ENTRY) BW_CURSES_VARIABLES(BW_PROBE_ENTRY)
                                          BW_ARCHIVE_FUNCTIONS(BW_PROBE_ENTRY)};
#undef BW_PROBE_ENTRY
    return entries[0] == nullptr ? 1 : 0;
}
