/*
 * Builds two BBS trees on disk: a tidy one, and one with the same tidy areas beside faulty ones.
 * Both writers hand their area records to writeAreas first and then let writeCleanAreas fill the
 * shared areas. The faulty tree adds its own files last, because its hard link needs README.TXT of
 * Clean to exist. A failed zip or link throws.
 */
#include "support/faulty_bbs.h"

#include <unistd.h>

#include <filesystem>
#include <stdexcept>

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

void writeFaultyBbs(testbbs::TestBbs& bbs) {
    const AreaSpec faults = area(2, "Faults", "C:\\FILES\\FAULTS\\");
    const AreaSpec cut = area(3, "Cut", "C:\\FILES\\CUT\\");
    const AreaSpec noDirectory = area(4, "No dir", "C:\\FILES\\GONE\\");
    const AreaSpec noList = area(5, "No list", "C:\\FILES\\NOLIST\\");
    const AreaSpec unreadable = area(6, "Unreadable", "C:\\FILES\\UNREAD\\");
    AreaSpec cdRom = area(7, "CD-ROM", "C:\\CDROM\\");
    cdRom.flags = 1;
    cdRom.group = 2;
    bbs.writeAreas({kClean, faults, cut, noDirectory, noList, unreadable, cdRom, kSysop, kShared});
    writeCleanAreas(bbs);

    bbs.writeList(faults, {"GONE.ZIP    Not on disk", "ZERO.TXT    Empty", "..\\ESCAPE.TXT Outside", ".. Dots",
                           "COPY.TXT    Same bytes as NOTES.TXT of Clean", "LINK.TXT    NOTES.TXT once more",
                           "BROKEN.ZIP  Damaged", "OTHER.TXT   Same size as NOTES.TXT, other bytes"});
    bbs.writeAreaFile(faults, "ZERO.TXT", "");
    bbs.writeAreaFile(faults, "EXTRA.TXT", "Nobody listed me.\r\n");
    bbs.writeAreaFile(faults, "COPY.TXT", "Some notes, 24 bytes.\r\n\r\n");
    // 21 characters and two CR LF pairs, as in COPY.TXT: only the contents tell them apart.
    bbs.writeAreaFile(faults, "OTHER.TXT", "Other notes, 24 bytes\r\n\r\n");
    // PK 03 04 is the signature of a zip's local file header, so the first four bytes look right
    // and the damage shows further on.
    bbs.writeAreaFile(faults, "BROKEN.ZIP", std::string("PK\x03\x04", 4) + "not what a zip holds");
    if (::link((bbs.host(kClean.downloadPath) + "README.TXT").c_str(),
               (bbs.host(faults.downloadPath) + "LINK.TXT").c_str()) != 0) {
        throw std::runtime_error("cannot make the hard link of the report's test BBS");
    }

    // 2047 comments and one file fill the table; two files lie past its end.
    std::vector<std::string> lines(2047, " -- a comment --");
    // This is entry 2048; PAST.TXT and GONE.TXT become 2049 and 2050, and LATE.TXT is in no line.
    lines.push_back("FIRST.TXT   The last entry that fits");
    lines.push_back("PAST.TXT    On disk, past the cut");
    lines.push_back("GONE.TXT    Not on disk, past the cut");
    bbs.writeList(cut, lines);
    bbs.writeAreaFile(cut, "FIRST.TXT", "first");
    bbs.writeAreaFile(cut, "PAST.TXT", "past the cut");
    bbs.writeAreaFile(cut, "LATE.TXT", "late");

    // remove_all accepts a path that does not exist, so the directory is gone afterwards whether
    // or not it was there.
    std::filesystem::remove_all(bbs.host(noDirectory.downloadPath));
    bbs.writeAreaFile(noList, "ORPHAN.TXT", "orphan");
    // A directory cannot be read as a file even by root, whom missing permissions would not stop.
    testbbs::makeDirectories(bbs.host(unreadable.downloadPath) + "FILES.BBS");
    bbs.writeAreaFile(cdRom, "DISC.TXT", "on the disc");
    bbs.writeList(cdRom, {"DISC.TXT    On the disc"});
}

}  // namespace bw::test
