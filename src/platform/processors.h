#pragma once
// How many processors this process may run on: those of its affinity mask
// (taskset, a container's cpuset), else those the system has online.

namespace bw::platform {

unsigned processorsAvailable();

}  // namespace bw::platform
