#pragma once
// Threads a command-line run starts beside its own: they begin with every
// signal blocked, so that a signal reaches the run's own thread as it would
// without them, and a thread the system refuses is done without (so is
// every one: the caller's thread then does all the work itself).
#include <functional>
#include <thread>
#include <vector>

namespace bw::batch {

// Up to `count` threads, each running `body`; fewer when the system refused some.
std::vector<std::thread> startThreadsBeside(int count, const std::function<void()>& body);

// `work` on this thread and on up to `extra` threads beside it, until each
// returns; the first failure thrown on any of them is thrown here.
void workOnThreads(int extra, const std::function<void()>& work);

}  // namespace bw::batch
