#include "batch/records_ahead.h"

#include <utility>

namespace bw::batch {
namespace {

// Records read ahead beyond those whose loads are under way (the areas the
// run does not want need no load).
constexpr std::size_t kMaxPendingRecords = 64;

}  // namespace

RecordsAhead::RecordsAhead(AreaFile& areas, LoadsAhead& loads, std::function<bool(const AreaRecord&)> wanted)
    : areas_(areas), loads_(loads), wanted_(std::move(wanted)) {}

std::optional<RecordsAhead::Record> RecordsAhead::next() {
    // A refill of half the window wakes the threads once.
    if (pending_.empty() || 2 * loads_.room() >= loads_.capacity()) readAhead();
    if (pending_.empty()) return std::nullopt;
    Record record = std::move(pending_.front());
    pending_.pop_front();
    return record;
}

int RecordsAhead::left() const { return areas_.count() - nextPosition_ + 1 + static_cast<int>(pending_.size()); }

void RecordsAhead::readAhead() {
    while (nextPosition_ <= areas_.count() && pending_.size() < kMaxPendingRecords && loads_.room() > 0) {
        Record record{nextPosition_, areas_.read(nextPosition_), areas_.lastRead()};
        ++nextPosition_;
        record.wanted = record.read && wanted_(record.area);
        if (record.wanted) loads_.add(record.area);
        pending_.push_back(std::move(record));
    }
    loads_.wake();
}

}  // namespace bw::batch
