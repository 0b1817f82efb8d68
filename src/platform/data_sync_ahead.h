#pragma once
// A large file's data synced on a thread of its own while its writer goes on
// making the rest. On a disk whose cache must be flushed the final sync then
// waits for what came after the last of these syncs, not for the whole file.
// The writer still syncs the file itself at the end: these syncs only move
// the waiting earlier, and their first failure is kept for the writer to
// report, as a later sync of the same file may no longer see it.
#include <condition_variable>
#include <cstdint>
#include <string>
#include <thread>

#include "platform/guarded.h"
#include "platform/result.h"

namespace bw::platform {

class DataSyncAhead {
public:
    // `fd` stays open until stop() has returned.
    explicit DataSyncAhead(int fd);
    ~DataSyncAhead();
    DataSyncAhead(const DataSyncAhead&) = delete;
    DataSyncAhead& operator=(const DataSyncAhead&) = delete;

    // Asks for the data written so far to be synced, and returns at once;
    // requests made while a sync is under way are served by one more. The
    // first request starts the thread (signals blocked, so that they reach
    // the writer's thread); when the system refuses it nothing is synced ahead.
    void request();
    // Serves the requests made, ends the thread and tells the first failure
    // of its syncs, if any.
    Result<> stop();

private:
    void run();

    struct Shared {
        std::uint64_t requested = 0;
        std::uint64_t served = 0;
        bool stopping = false;
        std::string failure;
    };

    const int fd_;
    Guarded<Shared> shared_;
    std::condition_variable changed_;
    std::thread thread_;
    bool refused_ = false;
};

}  // namespace bw::platform
