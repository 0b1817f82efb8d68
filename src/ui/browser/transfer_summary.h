#pragma once
// The status row's answer to C, M, Alt-C and Alt-M: what reached the
// destination, what did not and why, in one line.
#include <string>

#include "fileops/operator.h"

namespace bw::ui {

struct TransferTally {
    fileops::Transfer operation = fileops::Transfer::Copy;  // as the walk ran: a move off a CD-ROM runs as a copy
    bool fromCdRom = false;   // a move that ran as a copy because this area lies on a CD-ROM
    std::string singleName;   // the file of C or M; empty for a walk over tagged files
    int destinationNumber = 0;  // the destination's area number, as the selector shows it
    int copied = 0;           // files (or entries of size 0) that reached the destination
    int notDeleted = 0;       // of a move's copies: sources that could not be deleted ("copied only")
    int declined = 0;         // replacements the operator declined
    int failed = 0;           // copies that failed (each told in its own box)
    int refusedByCdRom = 0;   // refused because the destination lies on a CD-ROM
};

// "FOO.ZIP copied to area 3", "12 files moved to area 3",
// "3 files not copied: area 5 lies on a CD-ROM", and so on; empty when a
// single file's box has told everything already. Fits the status row.
std::string transferSummary(const TransferTally& tally);

}  // namespace bw::ui
