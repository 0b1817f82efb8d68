#pragma once
// The SYSFILE.DAT records of a command-line run read ahead of it as far as
// there is room for their loads, so the loading threads have the next areas
// while the run still tells and writes an earlier one. The records still come
// out one by one in their order, read or not, wanted or not.
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "batch/loads_ahead.h"
#include "bbs/area_record.h"

namespace bw::batch {

class RecordsAhead {
public:
    struct Record {
        int position = 0;  // in SYSFILE.DAT, from 1
        AreaRecord area;
        platform::Result<> read;  // a failure when the record could not be read: nothing of it is known
        bool wanted = false;    // read and wanted by the run: its load was handed in
    };

    // `wanted` says which of the records read the run needs loaded.
    RecordsAhead(AreaFile& areas, LoadsAhead& loads, std::function<bool(const AreaRecord&)> wanted);

    // The next record in order; none after the last. A wanted one's load is
    // the loads' oldest.
    std::optional<Record> next();
    // The records next() has still to give.
    int left() const;

private:
    void readAhead();

    AreaFile& areas_;
    LoadsAhead& loads_;
    const std::function<bool(const AreaRecord&)> wanted_;
    std::deque<Record> pending_;
    int nextPosition_ = 1;
};

}  // namespace bw::batch
