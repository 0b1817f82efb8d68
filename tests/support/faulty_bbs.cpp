#include "support/faulty_bbs.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "platform/atomic_file.h"
#include "testbbs/test_archives.h"

namespace bw::test {
namespace {

using testbbs::AreaSpec;

AreaSpec area(int number, const char* name, const char* directory, const char* list = "") {
    AreaSpec spec;
    spec.number = static_cast<std::int16_t>(number);
    spec.name = name;
    spec.downloadPath = directory;
    spec.fileListPath = list;
    return spec;
}

const AreaSpec kClean = area(1, "Clean", "C:\\FILES\\CLEAN\\");
const AreaSpec kSysop = [] {
    AreaSpec spec = area(8, "Sysop", "C:\\FILES\\SYSOP\\");
    spec.level = 200;
    return spec;
}();
// The directory is Clean's, but the list is another; it names the same three files as Clean's
// list, so none is unlisted from this side.
const AreaSpec kShared = area(9, "Shared", "C:\\FILES\\CLEAN\\", "C:\\LISTS\\SHARED.BBS");

void writeCleanAreas(testbbs::TestBbs& bbs) {
    if (!testbbs::packZip(bbs.host(kClean.downloadPath) + "TOOL.ZIP", {{"FILE_ID.DIZ", "A tool\r\n"}})) {
        throw std::runtime_error("zip is needed for the report's test BBS");
    }
    bbs.writeAreaFile(kClean, "README.TXT", "Read me first.\r\n");
    bbs.writeAreaFile(kClean, "NOTES.TXT", "Some notes, 24 bytes.\r\n\r\n");
    // The list says readme.txt and the disk README.TXT, so the area is tidy only if names are
    // compared without regard to case.
    bbs.writeList(kClean, {" -- Clean area --", "TOOL.ZIP    A tool", "readme.txt  Read me", "NOTES.TXT   Notes",
                           " >second line", ""});
    // What the program and the BBS keep beside the files is no file of the area.
    bbs.writeAreaFile(kClean, "FILES.BAK", "old list\r\n");
    bbs.writeAreaFile(kClean, ".hidden", "dot file");
    bbs.writeAreaFile(kClean, "FILES.BBS.bw-Ab12Cd", "an unfinished save");
    bbs.writeAreaFile(kSysop, "SECRET.TXT", "sysop only");
    bbs.writeList(kSysop, {"SECRET.TXT  For the sysop"});
    bbs.writeList(kShared, {"TOOL.ZIP    The same tool", "NOTES.TXT   The same notes", "README.TXT  The same"});
}

}  // namespace

void writeCleanBbs(testbbs::TestBbs& bbs) {
    // Records 1, 2 and 3 carry the area numbers 1, 8 and 9 here, so code that takes one for the
    // other fails on this tree.
    bbs.writeAreas({kClean, kSysop, kShared});
    writeCleanAreas(bbs);
}

namespace {

const AreaSpec kFaults = area(2, "Faults", "C:\\FILES\\FAULTS\\");
const AreaSpec kCut = area(3, "Cut", "C:\\FILES\\CUT\\");
const AreaSpec kNoDirectory = area(4, "No dir", "C:\\FILES\\GONE\\");
const AreaSpec kNoList = area(5, "No list", "C:\\FILES\\NOLIST\\");
const AreaSpec kUnreadable = area(6, "Unreadable", "C:\\FILES\\UNREAD\\");
const AreaSpec kCdRom = [] {
    AreaSpec spec = area(7, "CD-ROM", "C:\\CDROM\\");
    spec.flags = 1;
    spec.group = 2;
    return spec;
}();
const std::vector<AreaSpec> kFaultyAreas = {kClean, kFaults, kCut, kNoDirectory, kNoList, kUnreadable,
                                            kCdRom, kSysop, kShared};

// The faulty tree's files, once its areas are written.
void writeFaultyFiles(testbbs::TestBbs& bbs) {
    writeCleanAreas(bbs);

    bbs.writeList(kFaults, {"GONE.ZIP    Not on disk", "ZERO.TXT    Empty", "..\\ESCAPE.TXT Outside", ".. Dots",
                            "COPY.TXT    Same bytes as NOTES.TXT of Clean", "LINK.TXT    NOTES.TXT once more",
                            "BROKEN.ZIP  Damaged", "OTHER.TXT   Same size as NOTES.TXT, other bytes"});
    bbs.writeAreaFile(kFaults, "ZERO.TXT", "");
    bbs.writeAreaFile(kFaults, "EXTRA.TXT", "Nobody listed me.\r\n");
    bbs.writeAreaFile(kFaults, "COPY.TXT", "Some notes, 24 bytes.\r\n\r\n");
    bbs.writeAreaFile(kFaults, "OTHER.TXT", "Other notes, 24 bytes\r\n\r\n");
    bbs.writeAreaFile(kFaults, "BROKEN.ZIP", std::string("PK\x03\x04", 4) + "not what a zip holds");
    if (::link((bbs.host(kClean.downloadPath) + "README.TXT").c_str(),
               (bbs.host(kFaults.downloadPath) + "LINK.TXT").c_str()) != 0) {
        throw std::runtime_error("cannot make the hard link of the report's test BBS");
    }

    // 2047 comments and one file fill the table; two files lie past its end.
    std::vector<std::string> lines(2047, " -- a comment --");
    lines.push_back("FIRST.TXT   The last entry that fits");
    lines.push_back("PAST.TXT    On disk, past the cut");
    lines.push_back("GONE.TXT    Not on disk, past the cut");
    bbs.writeList(kCut, lines);
    bbs.writeAreaFile(kCut, "FIRST.TXT", "first");
    bbs.writeAreaFile(kCut, "PAST.TXT", "past the cut");
    bbs.writeAreaFile(kCut, "LATE.TXT", "late");

    std::filesystem::remove_all(bbs.host(kNoDirectory.downloadPath));
    bbs.writeAreaFile(kNoList, "ORPHAN.TXT", "orphan");
    testbbs::makeDirectories(bbs.host(kUnreadable.downloadPath) + "FILES.BBS");
    bbs.writeAreaFile(kCdRom, "DISC.TXT", "on the disc");
    bbs.writeList(kCdRom, {"DISC.TXT    On the disc"});
}

// An area of `files` listed files beside the faults, with a few faults of
// its own: listed files that are missing, unlisted and empty ones, and a
// file whose bytes every such area shares.
AreaSpec fillerArea(int k) {
    return area(100 + k, ("Filler " + std::to_string(k)).c_str(),
                ("C:\\FILLER\\F" + std::to_string(k) + "\\").c_str());
}

void writeFillerArea(testbbs::TestBbs& bbs, const AreaSpec& spec, int k, int files) {
    std::vector<std::string> lines = {" -- filler area " + std::to_string(k) + " --"};
    for (int f = 0; f < files; ++f) {
        const std::string name = "P" + std::to_string(f) + ".ZIP";
        lines.push_back(name + "  Program " + std::to_string(f) + " of filler " + std::to_string(k));
        if (f % 41 == 5) continue;  // listed, missing
        // Sizes of the area's own (no byte on disk), and in every area two
        // files of a size every filler shares: the same bytes in each, and
        // bytes shared only with the fillers ten and twenty apart.
        if (f == 7) {
            bbs.writeAreaFile(spec, name, "the same bytes in every filler area");
        } else if (f == 8) {
            bbs.writeAreaFile(spec, name, "other bytes in filler area " + std::to_string(k % 10) + " .....");
        } else {
            testbbs::writeSparseFile(bbs.host(spec.downloadPath) + name, 100000 + k * 1000 + f);
        }
    }
    bbs.writeList(spec, lines);
    bbs.writeAreaFile(spec, "UNLISTED" + std::to_string(k) + ".TXT", "nobody listed me " + std::to_string(k));
    if (k % 5 == 0) bbs.writeAreaFile(spec, "EMPTY.TXT", "");
}

}  // namespace

void writeFaultyBbs(testbbs::TestBbs& bbs) {
    bbs.writeAreas(kFaultyAreas);
    writeFaultyFiles(bbs);
}

void writeBigFaultyBbs(testbbs::TestBbs& bbs) {
    constexpr int kFillers = 24;
    constexpr int kFilesPerFiller = 300;
    std::vector<AreaSpec> areas;
    for (int k = 1; k <= kFillers; ++k) {
        if (k == kFillers / 3) areas.insert(areas.end(), kFaultyAreas.begin(), kFaultyAreas.end());
        areas.push_back(fillerArea(k));
    }
    // A filler area that shares the first filler's directory under a list of
    // its own, late in the file.
    AreaSpec twin = area(199, "Twin of filler 1", fillerArea(1).downloadPath.c_str(), "C:\\LISTS\\TWIN.BBS");
    areas.push_back(twin);
    bbs.writeAreas(areas);
    writeFaultyFiles(bbs);
    for (int k = 1; k <= kFillers; ++k) writeFillerArea(bbs, fillerArea(k), k, kFilesPerFiller);
    bbs.writeList(twin, {"P0.ZIP  The first program once more"});

    // What interrupted writes left, their writer gone: in the directory the
    // clean area shares with a later one, and in a filler's.
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    if (ended < 0) throw std::runtime_error("cannot fork for the report's test BBS");
    ::waitpid(ended, nullptr, 0);
    for (const std::string& directory : {bbs.host(kClean.downloadPath), bbs.host(fillerArea(1).downloadPath),
                                         bbs.host(fillerArea(kFillers).downloadPath)})
        testbbs::writeFile(platform::temporaryNameFor(directory, "FILES.BBS", ended), "half a list");
}

}  // namespace bw::test
