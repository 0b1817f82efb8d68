#pragma once
// The interactive run: the environment plus the console the operator sees.
#include "core/environment.h"
#include "platform/console.h"

namespace bw {

struct Session {
    Environment& env;
    platform::Console& console;
};

}  // namespace bw
