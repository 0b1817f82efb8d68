#pragma once
// The areas' lists loaded ahead of the scan: while the scan formats and
// writes one area, a few threads load the areas after it, each into a table
// of its own. The scan still takes the areas strictly in order, so the lists
// and the console lines are what one thread would make.
//
// The whole policy is here: how many threads (a few, leaving a processor
// free), when they start (once the areas left promise enough work to pay
// for them), and how much the loads under way may hold (as many slots as a
// few megabytes of text and lines hold, by the mean so far; a slot that held
// a big area gives its buffers back). When no thread could be started (or none is
// wanted) the scan's own thread does every load as it comes to it, exactly
// as a plain loop would.
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "batch/area_lines.h"
#include "bbs/area_record.h"
#include "filelist/file_table.h"
#include "filelist/list_loader.h"
#include "platform/guarded.h"
#include "platform/path_resolver.h"

namespace bw::batch {

// Loading threads besides the scan's own for "Threads:N" (`requested` N, 0
// when not given: a few, by the processors available).
int loadingThreadsFor(int requested);

// What the thread that loaded an area makes of it before the area is handed
// on (FileList: the area's lines), into the slot's own lines.
using AfterLoad = std::function<void(const AreaRecord& area, const LoadResult& result, FileTable& table,
                                     AreaLines& lines)>;

// A load of the caller's own in place of the list's, for a command whose
// threads do more with an area than load its list (Check reads the list and
// the directory itself and compares them there, in scratch of its own). It
// keeps what it makes in the caller's place for `slot` (one of slots()),
// which the caller reads once oldest() hands that slot back; the slots then
// hold no table.
struct OwnLoad {
    LoadResult result;          // its count: the entries the area's list held
    std::size_t heldBytes = 0;  // what the caller's place for the slot holds now
};
using LoadArea = std::function<OwnLoad(const AreaRecord& area, int slot)>;

class LoadsAhead {
public:
    // `threads` loading threads besides the caller's (0: the caller loads
    // everything). They are started by start() or startIfWorthIt(), not here.
    // An allocated `firstTable` (the run's own) is used for the first slot.
    LoadsAhead(platform::PathResolver& paths, std::string_view noDescription, int threads,
               FileTable* firstTable = nullptr, AfterLoad afterLoad = {});
    // The same policy with the caller's own load instead of the list's.
    LoadsAhead(platform::PathResolver& paths, int threads, LoadArea load);
    ~LoadsAhead();
    LoadsAhead(const LoadsAhead&) = delete;
    LoadsAhead& operator=(const LoadsAhead&) = delete;

    // Starts the loading threads, once, between loads (with none handed in
    // and not yet released; otherwise it does nothing). Until then there is
    // one slot. A thread the system refuses is done without (so is every one).
    void start();
    // Starts them when the loads released so far, at their mean size, say
    // that the `areasLeft` areas still to come are worth threads: a small
    // BBS is scanned on the caller's thread alone.
    void startIfWorthIt(int areasLeft);
    bool started() const { return started_; }
    // How many loading threads are running (fewer than asked when the
    // system refused some).
    int threadsRunning() const { return static_cast<int>(workers_.size()); }

    // How many loads can be under way at once now (fewer for big areas),
    // and how many more can be handed in.
    int capacity() const;
    int room() const;
    // How many slots there can be: the caller's places for an OwnLoad's
    // products, made before the first add().
    int slots() const { return static_cast<int>(slots_.size()); }
    // Hands in the load of the next area; room() must be above 0. The
    // threads are woken by wake(), so a batch of loads costs one wake-up.
    void add(const AreaRecord& area);
    void wake();

    // The oldest load not yet released. While a thread is still at it,
    // this thread does the loads no thread has taken up, and waits only when
    // there are none. A failure inside the load (memory) is thrown here.
    struct Loaded {
        LoadResult& result;
        FileTable& table;  // none (no slot) for an OwnLoad
        AreaLines& lines;  // what the AfterLoad made
        int slot;          // where an OwnLoad kept what it made
    };
    Loaded oldest();
    // The oldest load's slot may be used again.
    void release();

private:
    LoadsAhead(platform::PathResolver& paths, std::string_view noDescription, int threads, FileTable* firstTable,
               AfterLoad afterLoad, LoadArea load);

    // What a load hands back. Written by whoever does the load between
    // taking its ticket and marking it done, read by the caller after.
    struct Slot {
        AreaRecord area;
        FileTable own;
        FileTable* table = &own;
        LoadResult result;
        AreaLines lines;
        std::exception_ptr failure;
        std::size_t bytes = 0;  // what the table's texts, the lines and an OwnLoad's product hold once loaded
        std::size_t held = 0;   // of them, the OwnLoad's product
    };

    // What the threads and the caller share. Tickets run 0, 1, 2, ... in
    // the areas' order.
    struct Shared {
        std::uint64_t published = 0;  // loads the threads may take
        std::uint64_t taken = 0;      // loads someone has begun
        bool stopping = false;
        std::vector<bool> done;       // by slot: its load has finished
    };

    void loadInto(std::uint64_t ticket);
    void work();
    // One slot until the threads start, then all of them.
    int slotsInUse() const { return started_ ? static_cast<int>(slots_.size()) : 1; }
    std::size_t slotIndex(std::uint64_t ticket) const {
        return static_cast<std::size_t>((ticket - firstTicket_) % static_cast<std::uint64_t>(slotsInUse()));
    }
    Slot& slotOf(std::uint64_t ticket) { return *slots_[slotIndex(ticket)]; }

    platform::PathResolver& paths_;
    const std::string noDescription_;
    const int threads_;
    FileTable* firstTable_;  // not yet given to a slot
    const AfterLoad afterLoad_;
    const LoadArea load_;  // empty: the list's own load
    // Made as they come into use: a small BBS never needs more than one.
    // Set before the threads start and not changed while they run.
    std::vector<std::unique_ptr<Slot>> slots_;
    std::uint64_t firstTicket_ = 0;  // the ticket in the first slot
    std::vector<std::thread> workers_;
    bool started_ = false;

    // The caller's alone.
    std::uint64_t submitted_ = 0;
    std::uint64_t released_ = 0;
    std::uint64_t releasedBytes_ = 0;    // the texts of every load released so far
    std::uint64_t releasedEntries_ = 0;  // the entries of every load released so far

    platform::Guarded<Shared> shared_;
    std::condition_variable workReady_;
    std::condition_variable loadDone_;
};

}  // namespace bw::batch
