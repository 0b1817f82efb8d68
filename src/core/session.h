#pragma once
// The interactive run: the environment plus the console the operator sees.
#include <string>

#include "core/environment.h"
#include "platform/console.h"

namespace bw {

struct Session {
    Environment& env;
    platform::Console& console;
    // Told on standard output once the terminal is given back: what an
    // interrupted run did with the edits it held.
    std::string closingNote{};
    // What / in the area selector looked for last: it is proposed again.
    std::string lastAreaSearch{};
    // The main menu between two visits: the record on its page's first row,
    // so that leaving an area shows the page it was chosen from, and what the
    // visit just ended has to tell in its status row.
    int selectorTop = 0;
    std::string selectorNote{};
};

}  // namespace bw
