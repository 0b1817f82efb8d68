// bw-make-demo <dir> [BRINDLEW.HLP]: writes a fresh demo BBS into <dir>.
//
// The tree is what a small board looks like: some forty file areas over two
// drives, lists with comments, continuation lines, colour codes and CP437
// text, real ZIP, ARJ and LZH archives with FILE_ID.DIZ, real JPEG pictures,
// files that are listed but not there and files that are there but not
// listed. Everything is made here from nothing, so the repository holds no
// binaries. The program runs in <dir>/run.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "testbbs/test_archives.h"
#include "testbbs/test_bbs.h"

namespace fs = std::filesystem;
using bw::testbbs::AreaSpec;
using bw::testbbs::ArchiveMember;
using bw::testbbs::JpegKind;
using bw::testbbs::toolAvailable;
using bw::testbbs::makeDirectories;
using bw::testbbs::readFile;
using bw::testbbs::writeFile;

namespace {

// Name of the file that marks a directory as made by this program. safeToReplace takes its
// presence as leave to delete the whole directory, so a changed name makes older demo trees be
// refused.
constexpr const char* kMarker = ".bw-demo";
constexpr std::time_t kDay = 24 * 60 * 60;

// Absolute path of the demo directory without a trailing slash. main sets it before any area is
// built, because hostOf puts it in front of each path.
std::string demoRoot;
// Read once at the start, so all file dates in a run count back from the same moment.
std::time_t now = std::time(nullptr);
// Dates, sizes and text all draw from this one sequence, so an added, removed or moved draw
// changes everything made after it. A missing archiver does not shift it, since the dates and
// contents are drawn before the tool's result is known.
std::mt19937 rng(1994);  // the same board every time, relative to today
// Things left out of the demo. main prints them at the end, and they do not change the exit
// status.
std::vector<std::string> notes;

// Gives 0 to n - 1; n must be above zero, since it is the divisor.
int randomBelow(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }

// A date this many days back, at a plausible hour of the day.
std::time_t daysAgo(int days) { return now - days * kDay - randomBelow(10 * 3600); }

// Maps a DOS path to its place in the demo tree: "D:\SHARE\" becomes demoRoot + "/cdrom/SHARE/".
// Any drive other than D: lands under /c. The closing backslash turns into the closing slash that
// callers need when they append a file name. The path must have at least its two drive characters,
// or substr throws.
std::string hostOf(const std::string& dosPath) {
    std::string drive = dosPath.substr(0, 2) == "D:" ? "/cdrom" : "/c";
    std::string rest = dosPath.substr(2);
    for (char& c : rest)
        if (c == '\\') c = '/';
    return demoRoot + drive + rest;
}

void note(const std::string& text) { notes.push_back(text); }

// ---------------------------------------------------------------- areas

struct Area {
    // What goes into the system file. It keeps the DOS paths even where hostDir is changed
    // afterwards.
    AreaSpec spec;
    // The directory on this machine, with its closing slash, so a file name can be appended
    // directly.
    std::string hostDir;
    std::string list;  // FILES.BBS bytes
    // When false, main writes no list file for the area but still gives it a record.
    bool writeList = true;
};

// Kept in the order of creation, which is also the order of the records main hands to
// writeSysfile.
std::vector<Area> areas;

// Creates the directory and registers the area. The returned reference points into the vector and
// may dangle after the next addArea, so finish filling one area before adding another.
Area& addArea(const std::string& name, std::int16_t number, const std::string& dosDir, std::uint16_t group,
              std::uint8_t level, std::uint8_t flags = 0, const std::string& fileListPath = "") {
    Area area;
    area.spec = AreaSpec{name, number, dosDir, fileListPath, group, level, flags};
    area.hostDir = hostOf(dosDir);
    makeDirectories(area.hostDir);
    areas.push_back(area);
    return areas.back();
}

// Lists use CR LF line ends, whatever system the demo is made on.
void line(Area& area, const std::string& text) { area.list += text + "\r\n"; }
// The leading blank is what sets a comment apart from an entry, whose name starts in the first
// column.
void comment(Area& area, const std::string& text) { line(area, " " + text); }

// A list entry in the writer's own layout: the name padded to 14, further
// description lines as " >" continuations.
void listEntry(Area& area, const std::string& name, const std::vector<std::string>& description) {
    // README.TXT has ten characters and gets four blanks. A name of fourteen or more gets a single
    // blank instead, so that it never runs into its description.
    std::string first = name;
    if (first.size() < 14) first.resize(14, ' ');
    else first += ' ';
    // With no description the line is just the padded name; the loop below then adds nothing.
    line(area, first + (description.empty() ? "" : description[0]));
    for (std::size_t i = 1; i < description.size(); ++i) line(area, " >" + description[i]);
}

// A title underlined to its own length, then the given number of rows with ten random words each.
// Every word is one draw, so 40 lines use up 400 numbers of the shared sequence.
std::string textBody(const std::string& title, int lines) {
    std::string body = title + "\r\n" + std::string(title.size(), '=') + "\r\n\r\n";
    static const char* const words[] = {"the", "file", "area", "board", "modem", "node", "sysop", "upload",
                                        "download", "list", "archive", "mail", "echo", "door", "caller"};
    for (int i = 0; i < lines; ++i) {
        std::string row;
        // The 15 must match the number of entries in words.
        for (int w = 0; w < 10; ++w) row += std::string(words[randomBelow(15)]) + ' ';
        body += row + "\r\n";
    }
    return body;
}

// Writes the file and its list entry together. For a file that should stay unlisted, or whose
// entry needs another form, the callers use writeFile themselves.
void textFile(Area& area, const std::string& name, const std::vector<std::string>& description, int days,
              int lines = 40) {
    writeFile(area.hostDir + name, textBody(name, lines), daysAgo(days));
    listEntry(area, name, description);
}

// A big upload without the disk space: a real ZIP archive of that size,
// most of it a member of zeros that lies in the file as a hole.
void sparseArchive(Area& area, const std::string& name, const std::vector<std::string>& description, int days,
                   std::int64_t size) {
    bw::testbbs::writeStoredZip(area.hostDir + name, {}, size, daysAgo(days));
    listEntry(area, name, description);
}

// Adds the list line and creates no file, which is what makes the entry show as missing from the
// disk.
void offlineEntry(Area& area, const std::string& name, const std::vector<std::string>& description) {
    listEntry(area, name, description);
}

// ---------------------------------------------------------------- archives and pictures

std::vector<ArchiveMember> members(const std::vector<std::string>& diz, const std::string& documentName,
                                   int documentLines) {
    // An empty diz leaves FILE_ID.DIZ out altogether, which is how NODIZ.ZIP is made. The document
    // is always added, so the archive never has an empty member list.
    std::vector<ArchiveMember> result;
    if (!diz.empty()) {
        std::string text;
        for (const std::string& l : diz) text += l + "\r\n";
        result.push_back({"FILE_ID.DIZ", text});
    }
    result.push_back({documentName, textBody(documentName, documentLines)});
    return result;
}

std::string fileName(const std::string& hostPath) { return fs::path(hostPath).filename().string(); }

// Returns false and leaves a note when the archive could not be packed. Callers add the list entry
// only on true, so a missing tool does not leave the list naming a file that was never made.
bool zipArchive(const std::string& hostPath, const std::vector<std::string>& diz, const std::string& doc,
                std::time_t when) {
    if (bw::testbbs::packZip(hostPath, members(diz, doc, 120), when)) return true;
    // Asked after the failure, to tell a missing tool from one that ran and failed.
    note(std::string(toolAvailable("zip") ? "zip failed" : "zip is not installed") + ": " + fileName(hostPath) +
         " is left out");
    return false;
}

// Works as zipArchive does, but depends on the arj tool.
bool arjArchive(const std::string& hostPath, const std::vector<std::string>& diz, const std::string& doc,
                std::time_t when) {
    if (bw::testbbs::packArj(hostPath, members(diz, doc, 120), when)) return true;
    note(std::string(toolAvailable("arj") ? "arj failed" : "arj is not installed") + ": " + fileName(hostPath) +
         " is left out");
    return false;
}

// The same agreement for pictures: false means that no entry should be listed, and the note tells
// why.
bool jpegPicture(const std::string& hostPath, int width, int height, JpegKind kind, std::time_t when) {
    if (bw::testbbs::writeJpeg(hostPath, width, height, kind, when)) return true;
    note("no JPEG encoder (cjpeg or convert): " + fileName(hostPath) + " is left out");
    return false;
}

// ---------------------------------------------------------------- the board

std::string avatar(int attribute) { return std::string("\x16\x01", 2) + static_cast<char>(attribute); }

void welcomeArea() {
    Area& a = addArea("Welcome to the Brindle Board: start here", 1, "C:\\FILES\\INFO\\", 0, 0);
    // Thirty-six double-line bytes, the width of the title between its two side bars below. A
    // longer or shorter title needs the same change here, or the box no longer closes.
    const std::string rule(36, '\xCD');
    comment(a, "\xC9" + rule + "\xBB");
    comment(a, "\xBA   The Brindle Board file library   \xBA");
    comment(a, "\xC8" + rule + "\xBC");
    comment(a, "");
    textFile(a, "README.TXT", {"Read this first: how the file areas work,", "what the columns mean and how to upload."},
             400);
    textFile(a, "RULES.TXT", {"Board rules. Please read before uploading.", "Updated for the new year.",
                              "Uploads are checked before they go public."},
             3);
    textFile(a, "NEWUSER.TXT", {"A short guide for new callers"}, 900);
    textFile(a, "FAQ.TXT", {"Frequently asked questions, with answers"}, 1);
    comment(a, "---- Board history ----");
    textFile(a, "HISTORY.TXT", {"How the board started in 1991 on a 2400 baud", "modem in a spare bedroom,",
                                "and how it grew from there."},
             2000);
    // Really empty, unlike comment(a, ""), which writes a line holding one blank.
    line(a, "");  // a blank line the sysop left in the list
    textFile(a, "NODES.LST", {}, 60);  // listed with no description at all
    // Goes through line() to avoid the padding that listEntry adds, so the file has to be written
    // separately below.
    line(a, "CALLERS.TXT");  // a name alone: the program's NoDesc text stands in
    writeFile(a.hostDir + "CALLERS.TXT", textBody("Top callers", 20), daysAgo(8));
}

void utilitiesArea() {
    Area& a = addArea("Utilities: archives with FILE_ID.DIZ", 2, "C:\\FILES\\UTIL\\", 1, 0);
    comment(a, "Press I on an archive to import its FILE_ID.DIZ, A to look inside.");
    // The listed description differs on purpose from the FILE_ID.DIZ inside, so that importing it
    // makes a visible change.
    if (zipArchive(a.hostDir + "PKTOOLS.ZIP",
                   {"PKTOOLS 2.1 - the archive helper toolkit", "Lists, tests and repairs ZIP archives.",
                    "Shareware, $10 from Demo Software."},
                   "PKTOOLS.DOC", daysAgo(2)))
        listEntry(a, "PKTOOLS.ZIP", {"Archive toolkit (old description: press I)"});
    if (zipArchive(a.hostDir + "NODIZ.ZIP", {}, "NODIZ.DOC", daysAgo(300)))
        listEntry(a, "NODIZ.ZIP", {"A ZIP without a FILE_ID.DIZ inside"});
    if (arjArchive(a.hostDir + "ARJTOOLS.ARJ",
                   {"ARJTOOLS 1.3 - ARJ archive maintenance", "Rebuilds damaged ARJ archives and",
                    "converts them to other formats.", "Freeware."},
                   "ARJTOOLS.DOC", daysAgo(45)))
        listEntry(a, "ARJTOOLS.ARJ", {"ARJ tools"});
    // There is no success result to test here, unlike with the ZIP and ARJ archives, so the entry
    // is listed unconditionally.
    bw::testbbs::writeLzhArchive(a.hostDir + "LHATOOLS.LZH",
                                 members({"LHATOOLS 0.9 - LZH helpers for OS/2", "Beta release, use with care."},
                                         "LHATOOLS.DOC", 60),
                                 'U', daysAgo(120));
    listEntry(a, "LHATOOLS.LZH", {"LZH tools"});
    textFile(a, "SETUP.EXE", {"Not really a program: a text file in disguise"}, 700, 10);
    // 3 * 1024 * 1024 + 12345 gives 3158073 bytes, just over three megabytes.
    sparseArchive(a, "BIGUTIL.ZIP", {"A large upload (the sizes column in megabytes)"}, 30, 3 * 1024 * 1024 + 12345);
    // In the directory, not in the list: O adds them, with their FILE_ID.DIZ.
    zipArchive(a.hostDir + "NEWTOOL.ZIP", {"NEWTOOL 1.0 - uploaded but not yet listed", "Press O to add it."},
               "NEWTOOL.DOC", daysAgo(0));
    // The result can be ignored because no list entry depends on it; a failure still leaves a
    // note.
    arjArchive(a.hostDir + "FRESH.ARJ", {"FRESH 2.0 - another unlisted upload"}, "FRESH.DOC", daysAgo(1));
    // Uses writeFile and not textFile, which would put the file in the list.
    writeFile(a.hostDir + "UNLISTED.TXT", textBody("Unlisted", 5), daysAgo(4));
}

void picturesArea() {
    Area& a = addArea("Pictures: real JPEGs (P for size, V to view)", 3, "C:\\FILES\\PICS\\", 1, 0);
    // One row of the table below; days is the age of the file.
    struct Picture {
        const char* name;
        int width, height;
        JpegKind kind;
        const char* description;
        int days;
    };
    const Picture pictures[] = {
        {"SUNSET.JPG", 640, 480, JpegKind::Baseline, "Sunset over the harbour", 5},
        {"MOUNTAIN.JPG", 1024, 768, JpegKind::Progressive, "Mountain range (progressive JPEG)", 200},
        {"CAMERA.JPG", 800, 600, JpegKind::JfifWithExifThumbnail, "From a camera: JFIF and an Exif thumbnail", 9},
        {"EXIFONLY.JPG", 1024, 576, JpegKind::ExifOnly, "Exif only, no JFIF block", 33},
        {"THUMB.JPG", 160, 120, JpegKind::Baseline, "A small one", 15},
        {"WIDE.JPG", 1280, 400, JpegKind::Baseline, "A panorama", 800},
    };
    // A picture that could not be encoded is left out of the list as well, so LOST.JPG below stays
    // the one listed picture without a file.
    for (const Picture& p : pictures) {
        if (jpegPicture(a.hostDir + p.name, p.width, p.height, p.kind, daysAgo(p.days)))
            listEntry(a, p.name, {p.description});
    }
    // Unlisted: O adds it with its size.
    jpegPicture(a.hostDir + "NEWPIC.JPG", 800, 600, JpegKind::Baseline, daysAgo(0));
    offlineEntry(a, "LOST.JPG", {"This picture went missing from the disk"});
}

void colourArea() {
    Area& a = addArea("Colourful descriptions (AVATAR codes)", 4, "C:\\FILES\\COLOUR\\", 2, 0);
    // The argument is a PC text attribute: the low four bits are the text colour and bit 7 makes
    // it blink, so 0x8E is 0x80 plus the yellow 0x0E. Avoid 0x0A and 0x0D here, since they would
    // put a line-end byte inside a list line.
    comment(a, avatar(0x0E) + "Yellow comment line" + avatar(0x0B) + " back to cyan");
    textFile(a, "RAINBOW.TXT", {avatar(0x0C) + "Red " + avatar(0x02) + "green " + avatar(0x09) + "blue",
                                avatar(0x0F) + "white second line"},
             12);
    textFile(a, "BLINK.TXT", {avatar(0x8E) + "Blinking yellow" + avatar(0x03) + " and plain cyan"}, 40);
    textFile(a, "PLAIN.TXT", {"No colour codes in this one"}, 6);
}

void cp437Area() {
    // The string is split after \xE1 because a hex escape takes in every hex digit that follows:
    // "\xE1e" would be read as one number too large for a char. The other split strings in this
    // function are split for the same reason.
    Area& a = addArea("International: Caf\x82, Stra\xE1" "e, Ni\xA4o (CP437 text)", 5, "C:\\FILES\\INTL\\", 2, 0);
    comment(a, "\xDA\xC4\xC4\xC4\xC4 Code page 437 in descriptions \xC4\xC4\xC4\xC4\xBF");
    // The third line already starts with " >", and listEntry adds its own, so the list holds " >
    // >literally". This shows whether a reader strips the mark once or repeatedly.
    textFile(a, "GERMAN.TXT", {"Gr\x81\xE1" "e aus M\x81nchen: \x84rger, \x94l, \x9A" "bel", " >literally"}, 20);
    textFile(a, "FRENCH.TXT", {"Caf\x82 cr\x8Ame br\x96l\x82" "e, \x85 la carte"}, 21);
    textFile(a, "SPANISH.TXT", {"\xA8Qu\x82 tal? \xADHola, se\xA4or!"}, 22);
    textFile(a, "MATHS.TXT", {"\xE3r\xFD, \xAB + \xAC = \xF3 1, \xE0\xE1\xE2 \xF8" "C \xFB" "x"}, 23);
    textFile(a, "BOXES.TXT", {"\xC9\xCD\xCD\xCB\xCD\xCD\xBB \xDA\xC4\xC2\xC4\xBF \xB0\xB1\xB2\xDB"}, 24);
    // None of these control bytes is a CR or LF, so the entry stays on one line of the list.
    textFile(a, "CONTROL.TXT", {"Bytes \x07 bell, \x1B escape, \x08 backspace: shown as glyphs"}, 25);
}

void cdromArea() {
    // The one area on drive D:, so its files land under /cdrom, and the one area that passes a
    // flags value.
    Area& a = addArea("CD-ROM: Shareware Collection 1995", 6, "D:\\SHARE\\", 3, 0, 0x01);
    comment(a, "This area lies on a CD-ROM: removing entries and re-dating do nothing here.");
    for (int i = 1; i <= 12; ++i) {
        char name[16];
        // Gives DISK01.ZIP to DISK12.ZIP; the names and their closing zero fit well within the 16
        // bytes.
        std::snprintf(name, sizeof name, "DISK%02d.ZIP", i);
        // Both age and size grow with the number, from 901 days and 361000 bytes to 912 days and
        // 372000 bytes.
        sparseArchive(a, name, {"Shareware disk " + std::to_string(i) + " of the 1995 collection"}, 900 + i,
                   360000 + i * 1000);
    }
}

void ownListArea() {
    // The last argument gives the list a path of its own. main then writes it there and not into
    // the area's directory.
    Area& a = addArea("Ham radio (list kept in C:\\LISTS)", 7, "C:\\FILES\\HAM\\", 4, 0, 0, "C:\\LISTS\\HAMRADIO.BBS");
    comment(a, "This area's list is C:\\LISTS\\HAMRADIO.BBS; its backup is C:\\LISTS\\FA7.BAK.");
    textFile(a, "PACKET.TXT", {"Packet radio for beginners"}, 100);
    textFile(a, "LOGBOOK.TXT", {"A simple logbook format", "with a sample log"}, 5);
    textFile(a, "ANTENNA.TXT", {"Dipole antenna calculations"}, 365);
}

void mixedCaseArea() {
    // The directory and its files are in lower case on disk; list and record say upper case.
    Area& a = addArea("Games (lower-case names on disk)", 8, "C:\\FILES\\GAMES\\", 5, 0);
    // addArea has just made the upper-case directory. It must go, or both spellings would exist
    // and the lower-case one would not be put to use. It is still empty, so a plain remove is
    // enough.
    fs::remove(a.hostDir);
    // Only the place on disk changes; spec keeps the upper-case DOS path, so record and directory
    // differ in case.
    a.hostDir = demoRoot + "/c/FILES/games/";
    makeDirectories(a.hostDir);
    const char* const games[][2] = {{"tetris.zip", "Falling blocks"}, {"chess.zip", "Chess against the machine"},
                                    {"lander.zip", "Moon lander"},    {"Empire.zip", "Conquer the world"}};
    int day = 10;
    for (const auto& g : games) {
        std::string upper = g[0];
        // toupper needs a value in the range of unsigned char; a negative char passed directly
        // would be undefined behaviour.
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const std::string document = upper.substr(0, upper.find('.')) + ".DOC";
        // The file keeps the spelling from the table while the list gets the upper-case one. The
        // ages come out as 47, 84, 121 and 158 days.
        bw::testbbs::writeStoredZip(a.hostDir + g[0], {{document, textBody(g[1], 30)}}, 0, daysAgo(day += 37));
        listEntry(a, upper, {g[1]});
    }
}

void specialAreas() {
    Area& offline = addArea("Off-line files (listed, not on disk)", 9, "C:\\FILES\\OFFLINE\\", 5, 0);
    comment(offline, "These were moved to tape; ask the sysop.");
    for (const char* name : {"OLDGAME1.ZIP", "OLDGAME2.ZIP", "OLDTOOL.ARJ", "OLDTEXT.TXT"})
        offlineEntry(offline, name, {"Archived to tape in 1993"});
    textFile(offline, "STILLHERE.TXT", {"The one file still on disk"}, 1000);

    // Nothing is added to its list, so main writes a FILES.BBS of zero bytes. The next area
    // differs in having no such file at all.
    Area& empty = addArea("Empty area (an empty FILES.BBS)", 10, "C:\\FILES\\EMPTY\\", 5, 0);
    (void)empty;

    Area& nolist = addArea("Area without a FILES.BBS", 11, "C:\\FILES\\NOLIST\\", 5, 0);
    nolist.writeList = false;
    // Written without entries, since a list for this area would never reach the disk.
    writeFile(nolist.hostDir + "ORPHAN1.TXT", textBody("Orphan", 5), daysAgo(3));
    writeFile(nolist.hostDir + "ORPHAN2.TXT", textBody("Orphan", 8), daysAgo(30));

    Area& longNames = addArea("Long file names", 12, "C:\\FILES\\LONG\\", 5, 0);
    // These names lie on both sides of the fourteen-column padding: 25 characters, exactly 14, and
    // 9. The first two get a single blank, the last one five.
    textFile(longNames, "VERY-LONG-FILENAME.TAR.GZ", {"A name far longer than twelve characters"}, 14);
    textFile(longNames, "FOURTEENCHARS.", {"Exactly fourteen characters"}, 15);
    textFile(longNames, "SHORT.TXT", {"A plain 8.3 name"}, 16);

    Area& sysop = addArea("Sysop only (level Sysop)", 13, "C:\\FILES\\SYSOP\\", 9, 176);
    textFile(sysop, "PASSWORD.TXT", {"Nothing to see here"}, 50);

    // Its level must stay above the limit that MaxLevel sets in writeSettings, or the area would
    // turn up in the generated lists. The area before it stands at the limit itself.
    Area& hidden = addArea("Hidden area (above MaxLevel: never in the lists)", 14, "C:\\FILES\\HIDDEN\\", 9, 192);
    textFile(hidden, "SECRET.TXT", {"Not in the generated lists"}, 2);

    // Enough entries to page through the browser and to sort by name, date and size.
    Area& big = addArea("Big area: 400 uploads", 15, "C:\\FILES\\BIG\\", 6, 64);
    comment(big, "Sort with S; page with PgUp and PgDn.");
    for (int i = 1; i <= 400; ++i) {
        char name[16];
        // Scatters the names so that the list is not already sorted: 1 gives UPL07919, 2 gives
        // UPL15838 and 13 wraps round to UPL02947. 7919 shares no factor with 100000, so the 400
        // names are all different.
        std::snprintf(name, sizeof name, "UPL%05d.ZIP", (i * 7919) % 100000);
        int days = randomBelow(1500);
        // Makes sure of ten uploads from the last week, whatever the draw above gave, so the list
        // of new files is not left empty. No multiple of 40 up to 400 is also one of 17, so all
        // ten exist on disk.
        if (i % 40 == 0) days = randomBelow(7);
        std::vector<std::string> description = {"Upload number " + std::to_string(i)};
        if (i % 5 == 0) description.push_back("with a second line of description");
        // Leaves 23 of the 400 entries without a file.
        if (i % 17 == 0) {
            offlineEntry(big, name, description);
        } else {
            sparseArchive(big, name, description, days, 1000 + randomBelow(2000000));
        }
        if (i % 50 == 0) comment(big, "---- " + std::to_string(i) + " ----");
    }
}

void ordinaryAreas() {
    const char* const names[] = {"Programming: C and C++", "Programming: Pascal", "Programming: assembler",
                                 "Communications programs", "Fidonet nodelists", "Text files and e-zines",
                                 "Music: MOD and S3M", "Windows 3.1", "OS/2 utilities", "OS/2 drivers",
                                 "Linux", "Amiga", "Atari ST", "Graphics tools", "Disk utilities", "Virus scanners",
                                 "Editors", "Business and finance", "Education", "Sound Blaster",
                                 "BBS doors", "Mail readers", "Fonts", "Printer drivers", "Hobbies and crafts"};
    static const char* const topics[] = {"helper", "viewer", "converter", "library", "tutorial", "toolkit",
                                         "player", "manager", "checker", "collection"};
    // Starts beyond the fifteen areas numbered by hand, so the numbers cannot clash.
    std::int16_t number = 20;
    int index = 0;
    for (const char* name : names) {
        std::string dir = "C:\\FILES\\AREA" + std::to_string(number) + "\\";
        // Groups run from 1 to 6 and start again. Every fourth area gets level 80 and the others
        // 16, which gives the level and group filters something to tell apart.
        Area& a = addArea(name, number, dir, static_cast<std::uint16_t>(1 + index % 6),
                          static_cast<std::uint8_t>(index % 4 == 3 ? 80 : 16));
        if (index % 3 == 0) comment(a, std::string("---- ") + name + " ----");
        int files = 3 + randomBelow(8);
        for (int f = 0; f < files; ++f) {
            // The letter follows the area and the digit the file, so the first area holds
            // AFILE0.TXT, AFILE1.ZIP and so on. The 25 areas use the letters A to Y.
            std::string file = std::string(1, static_cast<char>('A' + index % 26)) + "FILE" + std::to_string(f) +
                               (f % 2 ? ".ZIP" : ".TXT");
            std::vector<std::string> description = {std::string(name) + " " + topics[randomBelow(10)]};
            // The file gives the first part and the area the second: file 1 of the area with index
            // 4 is "Version 2.4".
            if (f % 3 == 1) description.push_back("Version " + std::to_string(1 + f) + "." + std::to_string(index));
            // The first file of every fourth area is at most a week old; all others are at least
            // ten days old, clear of the seven-day limit for new files.
            int days = f == 0 && index % 4 == 0 ? randomBelow(7) : 10 + randomBelow(2500);
            // The same odd-or-even test picked the extension above, so both must change together
            // or a .ZIP would hold plain text.
            if (f % 2) {
                sparseArchive(a, file, description, days, 20000 + randomBelow(900000));
            } else {
                textFile(a, file, description, days, 10 + randomBelow(100));
            }
        }
        // Leaves a gap after every third area: 20, 21, 22, then 33, 34, 35, then 46. The last is
        // 124. The directory name is built from the number, so it shows the same gaps.
        number = static_cast<std::int16_t>(number + 1 + (index % 3 == 2 ? 10 : 0));
        ++index;
    }
}

// ---------------------------------------------------------------- settings and tools

void writeViewerScripts() {
    const std::string tools = demoRoot + "/tools";
    // The listing tools are tried in turn until one succeeds, and a message stands in when none
    // does. The final read keeps the output on screen until Enter is pressed.
    writeFile(tools + "/show-archive",
              "#!/bin/sh\n"
              "# The demo's archive shell: lists the archive, then waits for Enter.\n"
              "clear 2>/dev/null\n"
              "echo \"Archive: $1\"\n"
              "command -v file >/dev/null 2>&1 && file \"$1\"\n"
              "echo\n"
              "unzip -l \"$1\" 2>/dev/null || arj l \"$1\" 2>/dev/null || lha l \"$1\" 2>/dev/null ||\n"
              "  echo \"(not an archive that unzip, arj or lha can list)\"\n"
              "printf '\\nPress Enter to return. '\n"
              "read -r _\n");
    writeFile(tools + "/show-picture",
              "#!/bin/sh\n"
              "# The demo's picture viewer: tells what the picture is, then waits for Enter.\n"
              "clear 2>/dev/null\n"
              "echo \"Picture: $1\"\n"
              "ls -l \"$1\"\n"
              "command -v file >/dev/null 2>&1 && file \"$1\"\n"
              "command -v rdjpgcom >/dev/null 2>&1 && rdjpgcom -verbose \"$1\"\n"
              "printf '\\nPress Enter to return. '\n"
              "read -r _\n");
    // The settings run the scripts by path, so they need the execute bits; add leaves the other
    // permissions as they are.
    fs::permissions(tools + "/show-archive", fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::add);
    fs::permissions(tools + "/show-picture", fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::add);
}

void writeSettings() {
    // The drive lines carry the absolute demo path, so a tree that is moved needs new settings.
    // The viewer paths are relative and work when the program is started in the run directory.
    // NewFilesDays 7 goes with the ages drawn by randomBelow(7) in the area builders.
    std::string cfg =
        "; Brindlewicket settings for the demo board made by bw-make-demo.\r\n"
        "; The BBS's DOS drives on this machine (these must come before LoraConfig):\r\n"
        "Drive C: " + demoRoot + "/c\r\n"
        "Drive D: " + demoRoot + "/cdrom\r\n"
        "LoraConfig C:\\LORA\\CONFIG.DAT\r\n"
        ";\r\n"
        "; Colours: foreground background\r\n"
        "DefaultColor 11 1\r\n"
        "BarColor 14 3\r\n"
        "PopupColor 15 4\r\n"
        "NoDesc <No description available>\r\n"
        "; ShowAvatar Yes\r\n"
        ";\r\n"
        "; Archivers, and the viewers A and V run (any command that shows the file and waits):\r\n"
        "unZIP unzip -C\r\n"
        "ZIP zip\r\n"
        "ARJ arj\r\n"
        "LZH jlha\r\n"
        "JPG-View ../tools/show-picture\r\n"
        "ArchiveShell ../tools/show-archive\r\n"
        ";\r\n"
        "; The command-line mode: brindlewicket FileList [Compress:ZIP] [Group:1,3-5] [CD|NoCD]\r\n"
        "AllFilesList C:\\LISTS\\ALLFILES.TXT\r\n"
        "NewFilesList C:\\LISTS\\NEWFILES.TXT\r\n"
        "NewFilesDays 7\r\n"
        "MaxLevel Sysop\r\n";
    writeFile(demoRoot + "/run/BRINDLEW.CFG", cfg);
}

// A path given by the user is returned unchecked, and main tests whether it exists. Otherwise the
// file is looked for beside the running program, and an empty string means that it is not there.
std::string findHelpFile(const char* argv0, const char* given) {
    if (given != nullptr) return given;
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    // Without /proc the name the program was started by is used, taken from the current directory
    // when it is relative.
    if (error) self = fs::absolute(argv0);
    fs::path candidate = self.parent_path() / "BRINDLEW.HLP";
    return fs::exists(candidate) ? candidate.string() : std::string();
}

// Decides whether main may delete what is at dir: yes when nothing is there, when the marker is
// present or when the directory is empty.
bool safeToReplace(const fs::path& dir) {
    if (!fs::exists(dir)) return true;
    // Has to come before is_empty, which also answers true for a regular file of zero bytes.
    if (!fs::is_directory(dir)) return false;
    if (fs::exists(dir / kMarker)) return true;
    return fs::is_empty(dir);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: bw-make-demo <directory> [BRINDLEW.HLP]\n");
        return 2;
    }
    try {
        fs::path dir = fs::absolute(argv[1]).lexically_normal();
        // After "demo/" the path ends in a slash and has no file name; parent_path drops the
        // slash, so that "/run" and the like can be appended cleanly.
        if (!dir.has_filename()) dir = dir.parent_path();
        if (!safeToReplace(dir)) {
            std::fprintf(stderr, "bw-make-demo: %s exists and is not a demo BBS; not touching it\n", dir.c_str());
            return 1;
        }
        // Deletes the whole earlier tree, so it must stay behind the check above.
        fs::remove_all(dir);
        makeDirectories(dir.string());
        // Written before anything else, so that a run which fails halfway leaves a directory the
        // next run will still accept and replace.
        writeFile((dir / kMarker).string(), "Made by bw-make-demo; removed and rewritten by the next run.\n");
        // Must be set before the area builders run, since hostOf reads it.
        demoRoot = dir.string();
        makeDirectories(demoRoot + "/run");
        makeDirectories(demoRoot + "/c/LISTS");

        // The order of these calls fixes both the order of the area records and which random
        // numbers each area gets.
        welcomeArea();
        utilitiesArea();
        picturesArea();
        colourArea();
        cp437Area();
        cdromArea();
        ownListArea();
        mixedCaseArea();
        specialAreas();
        ordinaryAreas();

        std::vector<AreaSpec> specs;
        for (Area& area : areas) {
            // Comes before the writeList test, so that the area without a list still gets its
            // record.
            specs.push_back(area.spec);
            if (!area.writeList) continue;
            // An area with its own list path has a DOS path there, which needs hostOf; hostDir is
            // a host path already.
            std::string listPath = area.spec.fileListPath.empty() ? area.hostDir + "FILES.BBS"
                                                                   : hostOf(area.spec.fileListPath);
            writeFile(listPath, area.list);
        }
        bw::testbbs::writeConfigDat(demoRoot + "/c/LORA/CONFIG.DAT");
        bw::testbbs::writeSysfile(demoRoot + "/c/LORA/SYSFILE.DAT", specs);
        writeViewerScripts();
        writeSettings();

        std::string help = findHelpFile(argv[0], argc == 3 ? argv[2] : nullptr);
        // The second test catches a path from the command line that does not exist, which ends in
        // a note and not in an error.
        if (!help.empty() && fs::exists(help)) {
            fs::copy_file(help, demoRoot + "/run/BRINDLEW.HLP", fs::copy_options::overwrite_existing);
        } else {
            note("no BRINDLEW.HLP found (build the helpfile target): the demo has no help");
        }

        for (const std::string& text : notes) std::fprintf(stderr, "bw-make-demo: note: %s\n", text.c_str());
        std::printf("Demo BBS with %zu areas written to %s; run the program in %s/run\n", areas.size(),
                    demoRoot.c_str(), demoRoot.c_str());
        return 0;
    } catch (const std::exception& error) {
        // Failures thrown while building end up here with exit status 1. What was written so far
        // stays on disk, and the next run replaces it if the marker was reached.
        std::fprintf(stderr, "bw-make-demo: %s\n", error.what());
        return 1;
    }
}
