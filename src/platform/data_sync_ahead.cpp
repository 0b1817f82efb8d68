/*
 * Runs fdatasync on a helper thread steered by two counters under one lock. request() raises
 * `requested` and wakes the thread; run() brings `served` level with it before each sync. thread_
 * and refused_ are used without the lock, so request() and stop() must not overlap.
 */
#include "platform/data_sync_ahead.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace bw::platform {

DataSyncAhead::DataSyncAhead(int fd) : fd_(fd) {}

DataSyncAhead::~DataSyncAhead() { (void)stop(); }

void DataSyncAhead::request() {
    if (refused_) return;
    if (!thread_.joinable()) {
        // A new thread inherits its creator's signal mask, so the mask is changed before the
        // creation and restored even when that throws.
        sigset_t all, before;
        sigfillset(&all);
        const bool masked = ::pthread_sigmask(SIG_SETMASK, &all, &before) == 0;
        try {
            thread_ = std::thread([this] { run(); });
        } catch (const std::system_error&) {
            refused_ = true;
        }
        if (masked) ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
        if (refused_) return;
    }
    ++shared_.lock()->requested;
    changed_.notify_one();
}

Result<> DataSyncAhead::stop() {
    if (thread_.joinable()) {
        shared_.lock()->stopping = true;
        changed_.notify_one();
        thread_.join();
    }
    std::string failure = shared_.lock()->failure;
    if (!failure.empty()) return platform::failure(failure);
    return {};
}

void DataSyncAhead::run() {
    for (;;) {
        {
            auto shared = shared_.lock();
            shared.wait(changed_, [](const Shared& s) { return s.stopping || s.served < s.requested; });
            // A request still waiting is served all the same: its sync does
            // what the writer's final one would have to do.
            if (shared->served == shared->requested) return;
            // With 1 served and 4 requested this jumps to 4, so one sync covers three requests;
            // later ones count anew.
            shared->served = shared->requested;
        }
        // No lock is held while the disk is waited for.
        const bool synced = ::fdatasync(fd_) == 0;
        // Kept before locking, which may change errno.
        const int error = errno;
        if (!synced) {
            auto shared = shared_.lock();
            if (shared->failure.empty()) shared->failure = std::strerror(error);
        }
    }
}

}  // namespace bw::platform
