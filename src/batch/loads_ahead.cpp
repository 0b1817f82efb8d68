#include "batch/loads_ahead.h"

#include <algorithm>

#include "batch/threads_beside.h"
#include "platform/processors.h"

namespace bw::batch {

namespace {

// The loads under way hold about this much text, the lines made of it
// included, at most, by the mean of the areas loaded so far; a slot keeps
// its table's buffers up to the second figure and its lines' up to the
// third (an area's lines take about twice its texts, and their two buffers
// cost two allocations, not one an entry).
constexpr std::size_t kHeldAhead = 8 << 20;
constexpr std::size_t kKeptPerSlot = 256 << 10;
constexpr std::size_t kLinesKeptPerSlot = 1 << 20;

// The threads start once this many areas have been loaded, when the areas
// left, at the mean size so far, hold this many entries. One area tells
// enough: a big first area starts them before the second, and a small one
// (or a BBS of one area) leaves them unstarted until the mean says more.
constexpr std::uint64_t kAreasBeforeThreads = 1;
constexpr double kEntriesThatPayForThreads = 4096;

// Threads besides the caller's when none are asked for: a few, leaving a
// processor free.
constexpr unsigned kMostThreadsByDefault = 3;

// What a text needs beyond the string itself. By its length, not by the
// room its buffer has: the run's own table has every buffer reserved whole.
std::size_t heapBytes(const std::string& text) { return text.size() > 15 ? text.size() + 1 : 0; }

std::size_t textBytes(const FileTable& table, int count) {
    std::size_t bytes = 0;
    for (int position = 0; position < count; ++position)
        bytes += heapBytes(table[position].name) + heapBytes(table[position].description);
    return bytes;
}

// Enough slots that each thread finds work while the caller writes the
// oldest area; a refill of half of them wakes the threads once.
int slotsFor(int threads) { return threads <= 0 ? 1 : 4 * threads; }

}  // namespace

int loadingThreadsFor(int requested) {
    if (requested > 0) return requested - 1;
    const unsigned processors = platform::processorsAvailable();
    return processors <= 1 ? 0 : static_cast<int>(std::min(processors - 1, kMostThreadsByDefault));
}

LoadsAhead::LoadsAhead(platform::PathResolver& paths, std::string_view noDescription, int threads,
                       FileTable* firstTable, AfterLoad afterLoad)
    : LoadsAhead(paths, noDescription, threads, firstTable, std::move(afterLoad), LoadArea()) {}

LoadsAhead::LoadsAhead(platform::PathResolver& paths, int threads, LoadArea load)
    : LoadsAhead(paths, std::string_view(), threads, nullptr, AfterLoad(), std::move(load)) {}

LoadsAhead::LoadsAhead(platform::PathResolver& paths, std::string_view noDescription, int threads,
                       FileTable* firstTable, AfterLoad afterLoad, LoadArea load)
    : paths_(paths),
      noDescription_(noDescription),
      threads_(threads < 0 ? 0 : threads),
      firstTable_(firstTable),
      afterLoad_(std::move(afterLoad)),
      load_(std::move(load)) {
    slots_.resize(static_cast<std::size_t>(slotsFor(threads_)));
    shared_.lock()->done.assign(slots_.size(), false);
}

LoadsAhead::~LoadsAhead() {
    shared_.lock()->stopping = true;
    workReady_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

void LoadsAhead::start() {
    if (started_ || submitted_ != released_) return;
    started_ = true;
    firstTicket_ = submitted_;
    workers_ = startThreadsBeside(threads_, [this] { work(); });
    wake();
}

void LoadsAhead::startIfWorthIt(int areasLeft) {
    if (started_ || released_ < kAreasBeforeThreads) return;
    const double meanEntries = static_cast<double>(releasedEntries_) / static_cast<double>(released_);
    if (meanEntries * areasLeft >= kEntriesThatPayForThreads) start();
}

int LoadsAhead::capacity() const {
    if (released_ == 0) return slotsInUse();
    // Areas of the size seen so far: as many as the memory allows.
    const std::size_t mean = std::max<std::size_t>(1, releasedBytes_ / released_);
    return static_cast<int>(std::clamp<std::size_t>(kHeldAhead / mean, 1, static_cast<std::size_t>(slotsInUse())));
}

int LoadsAhead::room() const { return std::max(0, capacity() - static_cast<int>(submitted_ - released_)); }

void LoadsAhead::release() {
    Slot& slot = slotOf(released_);
    releasedBytes_ += slot.bytes;
    releasedEntries_ += static_cast<std::uint64_t>(std::max(0, slot.result.count));
    // A slot that held a big area does not keep its memory for the rest of
    // the run.
    const std::size_t lines = slot.lines.allFiles.size() + slot.lines.newFiles.size();
    if (slot.bytes - lines - slot.held > kKeptPerSlot && slot.table == &slot.own) slot.own.dropBuffers();
    if (lines > kLinesKeptPerSlot) {
        std::string().swap(slot.lines.allFiles);
        std::string().swap(slot.lines.newFiles);
    }
    slot.bytes = 0;
    slot.held = 0;
    ++released_;
}

void LoadsAhead::add(const AreaRecord& area) {
    std::unique_ptr<Slot>& made = slots_[slotIndex(submitted_)];
    if (!made) {
        made = std::make_unique<Slot>();
        if (load_) {
            // An own load brings its own scratch.
        } else if (firstTable_ != nullptr && firstTable_->allocated()) {
            // The run's own table, reserved at start-up, serves the first slot.
            made->table = firstTable_;
            firstTable_ = nullptr;
        } else {
            // The buffers grow with what they hold: a table reserved to its
            // full size would cost 3 MB a slot.
            made->own.allocateGrowing();
        }
    }
    Slot& slot = *made;
    slot.area = area;
    slot.failure = nullptr;
    shared_.lock()->done[slotIndex(submitted_)] = false;
    ++submitted_;
}

void LoadsAhead::wake() {
    if (workers_.empty()) return;
    shared_.lock()->published = submitted_;
    workReady_.notify_all();
}

void LoadsAhead::loadInto(std::uint64_t ticket) {
    Slot& slot = slotOf(ticket);
    slot.held = 0;
    if (load_) {
        try {
            OwnLoad own = load_(slot.area, static_cast<int>(slotIndex(ticket)));
            slot.result = std::move(own.result);
            slot.held = own.heldBytes;
        } catch (...) {
            slot.result = LoadResult{};
            slot.failure = std::current_exception();
        }
        slot.bytes = slot.held;
        return;
    }
    try {
        // The lists are made from the areas' lists; none is written back.
        // The scan sweeps what interrupted writes left in each area's directory.
        slot.result = loadFileList(paths_, slot.area, noDescription_, *slot.table, {}, DiskContent::Leave,
                                   AreaTemporaries::Always);
        if (afterLoad_) afterLoad_(slot.area, slot.result, *slot.table, slot.lines);
    } catch (...) {
        slot.result = LoadResult{};
        slot.failure = std::current_exception();
    }
    slot.bytes = textBytes(*slot.table, slot.result.count) + slot.lines.allFiles.size() + slot.lines.newFiles.size();
}

void LoadsAhead::work() {
    for (;;) {
        std::uint64_t ticket = 0;
        {
            auto shared = shared_.lock();
            shared.wait(workReady_, [](const Shared& s) { return s.stopping || s.taken < s.published; });
            if (shared->stopping) return;
            ticket = shared->taken++;
        }
        loadInto(ticket);
        shared_.lock()->done[slotIndex(ticket)] = true;
        loadDone_.notify_one();
    }
}

LoadsAhead::Loaded LoadsAhead::oldest() {
    const std::uint64_t ticket = released_;
    const std::size_t index = slotIndex(ticket);
    // Rather than wait for a thread to finish the oldest, this thread loads
    // what no thread has taken yet: the oldest itself first, when it is
    // still there to take.
    for (;;) {
        std::uint64_t next = 0;
        {
            auto shared = shared_.lock();
            if (shared->done[index]) break;
            if (shared->taken >= submitted_) {
                shared.wait(loadDone_, [index](const Shared& s) { return s.done[index]; });
                break;
            }
            next = shared->taken++;
        }
        loadInto(next);
        shared_.lock()->done[slotIndex(next)] = true;
    }
    Slot& slot = slotOf(ticket);
    if (slot.failure) std::rethrow_exception(slot.failure);
    return {slot.result, *slot.table, slot.lines, static_cast<int>(index)};
}

}  // namespace bw::batch
