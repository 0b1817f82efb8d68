#pragma once
// A BBS tree with one of every fault the health report finds, and areas that
// must show none: shared by the report's unit tests and its end-to-end runs.
#include <string>

#include "testbbs/test_bbs.h"

namespace bw::test {

// Areas (record: number, name):
//  1: 1 Clean       a tidy area beside the program's bookkeeping files
//  2: 2 Faults      missing, empty, bad names, unlisted, a copy of a file of
//                   area 1 and a hard link to another, a damaged archive
//  3: 3 Cut         a list longer than the table; a file named past the cut
//  4: 4 No dir      its directory does not exist
//  5: 5 No list     files but no FILES.BBS
//  6: 6 Unreadable  its FILES.BBS is a directory
//  7: 7 CD-ROM      a CD-ROM area of group 2
//  8: 8 Sysop       level 200, above any MaxLevel: still checked
//  9: 9 Shared      area 1's directory with a list of its own elsewhere
void writeFaultyBbs(testbbs::TestBbs& bbs);

// The faulty areas among 24 filler areas of 300 files each (numbers 101 to
// 124, the faulty ones after the seventh), enough that Check runs ahead on
// threads, and an area 199 that shares filler 1's directory. The fillers
// add a copy shared by every one of them, files of one size with other
// bytes, listed files missing, unlisted and empty ones; stranded
// temporaries lie in the clean area's directory (shared with area 9) and
// in fillers 1 (shared with area 199) and 24: every kind of finding.
void writeBigFaultyBbs(testbbs::TestBbs& bbs);

// The same tree without a fault: areas 1, 8 and 9 only.
void writeCleanBbs(testbbs::TestBbs& bbs);

}  // namespace bw::test
