#include <cstdio>

#include "platform/std_output.h"

namespace bw::platform {

// Goes through stdout like the rest of std_output, so the move stays in order
// with the text around it.
void moveToColumn(int column) {
    if (column < 1) column = 1;
    std::fprintf(stdout, "\x1b[%dG", column);
}

}  // namespace bw::platform
