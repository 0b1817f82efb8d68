#pragma once
// One entry of a listed area as it appears in the generated lists: the
// fixed-column entry line, the wrapped description, and whether the entry
// is new.
#include <cstdint>
#include <string>

#include "filelist/file_table.h"

namespace bw::batch {

// Days since a fixed origin, as the new-file test counts them. `yearsSince1900`
// is the year minus 1900; a month outside 2..12 counts like January.
int dayNumber(int day, int month, int yearsSince1900);
// The same for a FAT date word (bits 0-4 day, 5-8 month, 9-15 years since 1980).
int dayNumberOfFatDate(std::uint16_t fatDate);

// Removes the AVATAR colour codes (0x16 0x01 attr, or 0x16 0x01 0x10 attr)
// in place, by the lists' rule of filelist/avatar_codes. A code cut short by
// the end of the text is dropped to the end.
void stripAvatarCodes(std::string& description);

// What one entry is, as the lists' totals count it.
struct ListEntryFacts {
    bool named = false;    // the entry carries a name
    bool onLine = false;   // named and at least one byte long
    bool isNew = false;    // on line and recent
    std::int64_t size = 0;
};

struct NewFileTest {
    int today = 0;          // dayNumber of the run's date
    std::int32_t newFilesDays = 0;
};

// Strips the entry's colour codes (the table keeps the stripped text) and
// appends its lines, ending with CR LF, to `allFiles`, and their new-files
// form to `newFiles` when it is new and not on a CD-ROM. The text goes
// straight to where it is wanted: a large list is made of many entries.
ListEntryFacts appendListEntry(FileRecord& entry, bool cdRom, const NewFileTest& test, std::string& allFiles,
                               std::string& newFiles);

}  // namespace bw::batch
