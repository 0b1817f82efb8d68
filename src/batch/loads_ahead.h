#pragma once
// The areas' lists loaded ahead of the scan: while the scan formats and
// writes one area, a few threads load the areas after it, each into a table
// of its own. The scan still takes the areas strictly in order, so the lists
// and the console lines are what one thread would make.
//
// A few slots only, fewer when the areas are big (as many as eight
// megabytes of text hold, by the mean so far), and a slot that held a big
// area gives its buffers back: memory is that of a few tables, whatever the
// number and the size of the areas. When no thread could be started (or
// none is wanted) the scan's own thread does every load as it comes to it,
// exactly as a plain loop would.
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "batch/area_lines.h"
#include "bbs/area_record.h"
#include "filelist/file_table.h"
#include "filelist/list_loader.h"
#include "platform/path_resolver.h"

namespace bw::batch {

// What the thread that loaded an area makes of it before the area is handed
// on (FileList: the area's lines), into the slot's own lines.
using AfterLoad = std::function<void(const AreaRecord& area, const LoadResult& result, FileTable& table,
                                     AreaLines& lines)>;

class LoadsAhead {
public:
    // `threads` loading threads besides the caller's (0: the caller loads
    // everything). They are started by the first call to start(), not here.
    // An allocated `firstTable` (the run's own) is used for the first slot.
    LoadsAhead(platform::PathResolver& paths, std::string_view noDescription, int threads,
               FileTable* firstTable = nullptr, AfterLoad afterLoad = {});
    ~LoadsAhead();
    LoadsAhead(const LoadsAhead&) = delete;
    LoadsAhead& operator=(const LoadsAhead&) = delete;

    // Starts the loading threads, once, between loads (with none handed in
    // and not yet released; otherwise it does nothing). Until then there is
    // one slot. A thread the system refuses is done without (so is every one).
    void start();
    bool started() const { return started_; }

    // How many loads can be under way at once now (fewer for big areas),
    // and how many more can be handed in.
    int capacity() const;
    int room() const;
    // Hands in the load of the next area; room() must be above 0. The
    // threads are woken by wake(), so a batch of loads costs one wake-up.
    void add(const AreaRecord& area);
    void wake();

    // The oldest load not yet released. While a thread is still at it,
    // this thread does the loads no thread has taken up, and waits only when
    // there are none. A failure inside the load (memory) is thrown here.
    struct Loaded {
        LoadResult& result;
        FileTable& table;
        AreaLines& lines;  // what the AfterLoad made
    };
    Loaded oldest();
    // The oldest load's slot may be used again.
    void release();

private:
    struct Slot {
        AreaRecord area;
        FileTable own;
        FileTable* table = &own;
        LoadResult result;
        AreaLines lines;
        std::exception_ptr failure;
        std::size_t bytes = 0;  // what the table's texts and the lines hold once loaded
        bool done = false;
    };

    void loadInto(Slot& slot);
    void work();
    // One slot until the threads start, then all of them.
    int slotsInUse() const { return started_ ? static_cast<int>(slots_.size()) : 1; }
    std::unique_ptr<Slot>& slotPlace(std::uint64_t ticket) {
        return slots_[(ticket - firstTicket_) % static_cast<std::uint64_t>(slotsInUse())];
    }
    Slot& slotOf(std::uint64_t ticket) { return *slotPlace(ticket); }

    platform::PathResolver& paths_;
    const std::string noDescription_;
    const int threads_;
    FileTable* firstTable_;  // not yet given to a slot
    const AfterLoad afterLoad_;
    // Made as they come into use: a small BBS never needs more than one.
    std::vector<std::unique_ptr<Slot>> slots_;
    std::uint64_t firstTicket_ = 0;  // the ticket in the first slot
    std::vector<std::thread> workers_;
    bool started_ = false;

    std::mutex mutex_;
    std::condition_variable workReady_;
    std::condition_variable loadDone_;
    // Tickets run 0, 1, 2, ... in the areas' order. The caller writes
    // submitted_ and released_; taken_ and the slots' done flags are
    // guarded by mutex_.
    std::uint64_t submitted_ = 0;
    std::uint64_t released_ = 0;
    std::uint64_t published_ = 0;  // loads the threads may take (guarded)
    std::uint64_t taken_ = 0;
    bool stopping_ = false;
    std::uint64_t releasedBytes_ = 0;  // the texts of every load released so far
};

}  // namespace bw::batch
