#pragma once
// What the file operations ask of the operator and tell him. The operations
// never draw: the browser answers these calls with its popups and its area
// selector, a test with a record of what was asked.
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "core/area_choice.h"

namespace bw::fileops {

enum class Transfer { Copy, Move };  // only the words of the messages differ

// Where a copy goes, or why it goes nowhere: an area (its recordPosition);
// none (the operator left the selector, or the copy stops there); or none
// because SYSFILE.DAT is gone, which ends the browser and the run.
using Destination = AreaChoice;

// What the operator is shown of a file before it is replaced: its size and
// last-write time (0: unknown, as for an entry whose file is not on disk).
struct FileFacts {
    std::int64_t size = 0;
    std::time_t lastWrite = 0;
};

class Operator {
public:
    virtual ~Operator() = default;

    // The destination of a copy or move, chosen from the areas starting at
    // `startPosition` (the current area): an area, none when the operator
    // declined, or areaFileMissing.
    virtual Destination chooseDestination(int startPosition) = 0;

    // That the current area is no destination; returns after the operator's key.
    virtual void tellSameArea(Transfer operation) = 0;

    // That `name` was refused because the destination (the BBS's area
    // `areaNumber`) lies on a CD-ROM, where nothing is written. Nothing waits
    // for the operator here: a walk over tagged files meets it once per file,
    // and the caller tells it when the walk is over.
    virtual void tellDestinationOnCdRom(std::string_view name, int areaNumber) = 0;

    // Whether `name`, which the destination directory holds already
    // (`there`), is to be replaced by the file arriving.
    virtual bool askReplace(std::string_view name, const FileFacts& there, const FileFacts& arriving) = 0;

    // A copy of `name` (`size` bytes) begins; then the bytes written so far,
    // after every block.
    virtual void showTransferStarted(Transfer operation, std::string_view name, std::int64_t size) = 0;
    virtual void showBytesProcessed(long long total) = 0;

    // The FILE_ID.DIZ import of `name` is about to hand the terminal to its archiver.
    virtual void showReadingFileId(std::string_view name) = 0;

    // The picture probe is about to read `name`.
    virtual void showReadingPictureSize(std::string_view name) = 0;

    // A failure in plain words, one paragraph each; returns after the
    // operator has seen it.
    virtual void tellFailure(const std::vector<std::string>& paragraphs) = 0;

    // A failure that must not hold up a walk over many files (an archive
    // whose description cannot be read): told where it waits for no key.
    // Without a place of that kind it is told as any failure.
    virtual void noteFailure(const std::string& text) { tellFailure({text}); }
};

}  // namespace bw::fileops
