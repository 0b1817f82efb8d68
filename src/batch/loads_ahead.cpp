#include "batch/loads_ahead.h"

#include <pthread.h>
#include <signal.h>

#include <system_error>

namespace bw::batch {

int LoadsAhead::slotsFor(int threads) {
    // Enough that each thread finds work while the caller writes the oldest
    // area; a refill of half of them wakes the threads once.
    return threads <= 0 ? 1 : 4 * threads;
}

LoadsAhead::LoadsAhead(platform::PathResolver& paths, std::string_view noDescription, int threads)
    : paths_(paths), noDescription_(noDescription), threads_(threads < 0 ? 0 : threads) {
    workers_.reserve(static_cast<std::size_t>(threads_));
    slots_.resize(static_cast<std::size_t>(slotsFor(threads_)));
}

LoadsAhead::~LoadsAhead() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    workReady_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

void LoadsAhead::start() {
    if (started_ || submitted_ != released_) return;
    started_ = true;
    inUse_ = static_cast<int>(slots_.size());
    firstTicket_ = submitted_;
    // Signals stay with the caller's thread, as without these threads: the
    // threads begin with every signal blocked.
    sigset_t all, before;
    sigfillset(&all);
    const bool masked = ::pthread_sigmask(SIG_SETMASK, &all, &before) == 0;
    for (int i = 0; i < threads_; ++i) {
        try {
            workers_.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            // The threads started so far, or the caller alone, do the loads.
            break;
        }
    }
    if (masked) ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    wake();
}

void LoadsAhead::add(const AreaRecord& area) {
    auto& made = slots_[(submitted_ - firstTicket_) % static_cast<std::uint64_t>(inUse_)];
    if (!made) {
        made = std::make_unique<Slot>();
        // The buffers grow with what they hold: a table reserved to its
        // full size would cost 3 MB a slot.
        made->table.allocateGrowing();
    }
    Slot& slot = *made;
    slot.area = area;
    slot.done = false;
    slot.failure = nullptr;
    ++submitted_;
}

void LoadsAhead::wake() {
    if (workers_.empty()) return;
    {
        std::lock_guard lock(mutex_);
        published_ = submitted_;
    }
    workReady_.notify_all();
}

void LoadsAhead::loadInto(Slot& slot) {
    try {
        // The lists are made from the areas' lists; none is written back.
        slot.result = loadFileList(paths_, slot.area, noDescription_, slot.table, {}, DiskContent::leave);
    } catch (...) {
        slot.result = LoadResult{};
        slot.failure = std::current_exception();
    }
}

void LoadsAhead::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        workReady_.wait(lock, [this] { return stopping_ || taken_ < published_; });
        if (stopping_) return;
        Slot& slot = slotOf(taken_++);
        lock.unlock();
        loadInto(slot);
        lock.lock();
        slot.done = true;
        loadDone_.notify_one();
    }
}

LoadsAhead::Loaded LoadsAhead::oldest() {
    const std::uint64_t ticket = released_;
    Slot& slot = slotOf(ticket);
    std::unique_lock lock(mutex_);
    // Rather than wait for a thread to finish the oldest, this thread loads
    // what no thread has taken yet: the oldest itself first, when it is
    // still there to take.
    while (!slot.done) {
        if (taken_ < submitted_) {
            Slot& next = slotOf(taken_++);
            lock.unlock();
            loadInto(next);
            lock.lock();
            next.done = true;
        } else {
            loadDone_.wait(lock, [&slot] { return slot.done; });
        }
    }
    lock.unlock();
    if (slot.failure) std::rethrow_exception(slot.failure);
    return {slot.result, slot.table};
}

}  // namespace bw::batch
