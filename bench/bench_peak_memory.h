#pragma once
// The peak resident memory of this process since it started its program:
// the high-water mark of its own address space. getrusage's ru_maxrss would
// also count what the parent held when it forked.
#include <cstdlib>
#include <fstream>
#include <string>

namespace bench {

inline long peakMemoryKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

}  // namespace bench
