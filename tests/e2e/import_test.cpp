// Import as cron runs it: the real binary on a BBS tree in a temporary
// directory, real archives made by the real archivers, real JPEGs; what it
// writes into the lists byte for byte, what it tells and its exit code.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <chrono>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/browser_removal.h"
#include "support/error_on_terminal.h"
#include "support/run_binary.h"
#include "support/screen_capture.h"
#include "support/temp_dir.h"
#include "support/tmux_session.h"
#include "testbbs/test_archives.h"
#include "testbbs/test_bbs.h"

namespace {

namespace fs = std::filesystem;
using bw::testbbs::AreaSpec;
using bw::testbbs::readFile;
using bw::testbbs::TestBbs;
using bw::testbbs::writeFile;

const std::string kBanner = "\nBrindlewicket version 0.25\xC3\x9F\n\n\n";
const std::string kEntering = "Entering command-line processing mode.\n\n";
const std::string kNoDesc = "<No description available>";
// Long settled: the default Settle:60 takes these.
const std::time_t kOld = bw::testbbs::localNoon(2024, 3, 1);

AreaSpec areaSpec(std::int16_t number, const std::string& directory, std::uint16_t group = 0,
                  std::uint8_t level = 0, std::uint8_t flags = 0) {
    return AreaSpec{"Area " + std::to_string(number), number, "C:\\FILES\\" + directory + "\\", "", group, level,
                    flags};
}

struct ImportResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

ImportResult import(const TestBbs& bbs, const std::vector<std::string>& words, const std::string& tmpdir = {},
                    const std::string& morePath = {}) {
    bw::test::TempDir errors;
    std::vector<std::string> argv = {"/bin/sh", "-c", "exec \"$0\" Import \"$@\" 2>\"$ERR\"", BW_BINARY};
    argv.insert(argv.end(), words.begin(), words.end());
    bw::test::ChildOptions options;
    options.workingDirectory = bbs.runDirectory();
    options.environment = {"ERR=" + errors.file("err"), "ASAN_OPTIONS=detect_leaks=0"};
    if (!tmpdir.empty()) options.environment.push_back("TMPDIR=" + tmpdir);
    if (!morePath.empty()) options.environment.push_back("PATH=" + morePath + ":" + std::getenv("PATH"));
    const bw::test::ChildResult child = bw::test::runChild(argv, options);
    ImportResult run;
    run.exitCode = child.exitCode;
    run.out = child.output;
    run.err = fs::exists(errors.file("err")) ? readFile(errors.file("err")) : "";
    return run;
}

std::string crlf(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\r\n";
    return out;
}

// Name padded to 14, the description: the line the writer makes.
std::string entry(const std::string& name, const std::string& description) {
    return name + std::string(name.size() < 14 ? 14 - name.size() : 1, ' ') + description;
}

std::string listOf(const TestBbs& bbs, const AreaSpec& area) {
    return readFile(bbs.host(area.fileListPath.empty() ? area.downloadPath + "FILES.BBS" : area.fileListPath));
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// Every file under the root with its mode, size, time and bytes.
std::map<std::string, std::string> snapshot(const std::string& root) {
    std::map<std::string, std::string> tree;
    for (const auto& item : fs::recursive_directory_iterator(root)) {
        struct stat st;
        ::lstat(item.path().c_str(), &st);
        std::string state = std::to_string(st.st_mode) + " " + std::to_string(st.st_size) + " " +
                            std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
        if (S_ISREG(st.st_mode)) state += " " + readFile(item.path());
        tree[item.path()] = state;
    }
    return tree;
}

// The value of a number field in one JSON line ("area":12 -> 12).
long long field(const std::string& line, const std::string& name) {
    const std::string key = "\"" + name + "\":";
    const auto at = line.find(key);
    return at == std::string::npos ? -1 : std::atoll(line.c_str() + at + key.size());
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class ImportRun : public ::testing::Test {
protected:
    void SetUp() override { bw::test::installHelpFile(bbs.runDirectory()); }
    std::string hostOf(const AreaSpec& area, const std::string& name) const {
        return bbs.host(area.downloadPath) + name;
    }
    TestBbs bbs;
};

// Each kind of upload gets the description O gives it: FILE_ID.DIZ from a
// ZIP through unzip, from an ARJ through arj, from a 7z and a jlha-made LZH
// (whose names lhasa gives in lower case) through the program's own reader,
// a JPEG's size in front of NoDesc, NoDesc for the rest. The entries come in
// the order of their upper-case names behind the old list, which stays byte
// for byte; the old list becomes the backup.
TEST_F(ImportRun, EachUploadGetsTheDescriptionOWouldGiveIt) {
    for (const char* tool : {"zip", "unzip", "arj", "7z", "jlha", "lha"}) {
        if (!bw::testbbs::toolAvailable(tool)) GTEST_SKIP() << tool << " is not installed";
    }
    const AreaSpec uploads = areaSpec(4, "UPLOADS");
    bbs.writeAreas({uploads});
    bbs.writeSettings({"unZIP unzip", "ZIP zip", "ARJ arj", "LZH lha"});
    const std::string old = crlf({" ---- Uploads ----", entry("KEEP.ZIP", "Kept as it was"), " >its second line"});
    writeFile(hostOf(uploads, "FILES.BBS"), old);
    bbs.writeAreaFile(uploads, "KEEP.ZIP", "kept", kOld);
    ASSERT_TRUE(bw::testbbs::packZip(hostOf(uploads, "tool.zip"),
                                     {{"FILE_ID.DIZ", "Tool 1.0\r\nThe second line\r\n"}, {"TOOL.EXE", "MZ"}}, kOld));
    ASSERT_TRUE(bw::testbbs::packArj(hostOf(uploads, "OLD.ARJ"), {{"FILE_ID.DIZ", "An ARJ upload\r\n"}}, kOld));
    ASSERT_TRUE(bw::testbbs::pack7z(hostOf(uploads, "SEVEN.7Z"), {{"FILE_ID.DIZ", "Seven at last\r\n"}}, kOld));
    ASSERT_TRUE(bw::testbbs::packJlha(hostOf(uploads, "HAND.LZH"), {{"FILE_ID.DIZ", "Made by jlha\r\n"}}, kOld));
    ASSERT_TRUE(bw::testbbs::packZip(hostOf(uploads, "NODIZ.ZIP"), {{"README.TXT", "no description here"}}, kOld));
    if (!bw::testbbs::writeJpeg(hostOf(uploads, "Photo.jpg"), 640, 480, bw::testbbs::JpegKind::Baseline, kOld))
        GTEST_SKIP() << "no JPEG encoder";
    bbs.writeAreaFile(uploads, "readme.txt", "plain text", kOld);
    // The archivers work in a directory of the run's own: what lies in the
    // directory cron starts it in is neither read nor removed.
    writeFile(bbs.runDirectory() + "/FILE_ID.DIZ", "Not this one\r\n");
    bw::test::TempDir tmpdir;

    const ImportResult run = import(bbs, {}, tmpdir.path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::string added =
        crlf({entry("HAND.LZH", "Made by jlha"), entry("NODIZ.ZIP", kNoDesc), entry("OLD.ARJ", "An ARJ upload"),
              entry("PHOTO.JPG", "640x480 " + kNoDesc), entry("README.TXT", kNoDesc), entry("SEVEN.7Z", "Seven at last"),
              entry("TOOL.ZIP", "Tool 1.0"), " >The second line"});
    EXPECT_EQ(listOf(bbs, uploads), old + added);
    EXPECT_EQ(readFile(hostOf(uploads, "FILES.BAK")), old);
    EXPECT_EQ(run.out, kBanner + kEntering + "    4 - Area 4: 7 files added\n7 files added to 1 area\n");
    EXPECT_EQ(readFile(bbs.runDirectory() + "/FILE_ID.DIZ"), "Not this one\r\n");
    EXPECT_TRUE(fs::is_empty(tmpdir.path())) << "the archivers' directory is removed at the end";

    // Nothing is new the second time: nothing is written, the backup stays.
    const auto before = snapshot(bbs.root());
    const ImportResult again = import(bbs, {});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(again.out, kBanner + kEntering + "0 files added to 0 areas\n");
    EXPECT_EQ(snapshot(bbs.root()), before);
}

// The lists keep every byte they had, whatever their line ends, their tail
// or their oddities; the new entries stand behind the last entry the loader
// reads, and the next load reads them as entries of their own.
TEST_F(ImportRun, EveryByteOfTheOldListStaysAndTheNewEntriesLoadAsEntries) {
    const std::string fresh = crlf({entry("NEW.TXT", kNoDesc)});
    const struct {
        const char* what;
        std::string old;
        std::string expected;
    } cases[] = {
        {"line feeds only", "A.ZIP one\n >more\n comment\n", "A.ZIP one\n >more\n comment\n" + fresh},
        {"a last line without its end", "A.ZIP one\r\nB.ZIP two", "A.ZIP one\r\nB.ZIP two\r\n" + fresh},
        {"a last line ended by a CR alone", "A.ZIP one\r", "A.ZIP one\r\n" + fresh},
        {"a Ctrl-Z and bytes behind it", "A.ZIP one\r\n\x1A junk\r\n", "A.ZIP one\r\n" + fresh + "\x1A junk\r\n"},
        {"a Ctrl-Z right behind a line", "A.ZIP one\x1A", "A.ZIP one\r\n" + fresh + "\x1A"},
        {"an empty list", "", fresh},
        {"blank lines, blanks and tabs, CP437 bytes",
         "\r\nA.ZIP   \t tabbed  \r\n  two spaces\r\n\x84\x94\x81.ZIP \xB0\xB1\xB2\r\n\r\n",
         "\r\nA.ZIP   \t tabbed  \r\n  two spaces\r\n\x84\x94\x81.ZIP \xB0\xB1\xB2\r\n\r\n" + fresh},
    };
    const AreaSpec area = areaSpec(1, "ONE");
    bbs.writeAreas({area});
    bbs.writeSettings();
    for (const auto& c : cases) {
        writeFile(hostOf(area, "FILES.BBS"), c.old);
        fs::remove(hostOf(area, "FILES.BAK"));
        fs::remove(hostOf(area, "NEW.TXT"));
        bbs.writeAreaFile(area, "NEW.TXT", "new", kOld);
        const ImportResult run = import(bbs, {});
        EXPECT_EQ(run.exitCode, 0) << c.what << "\n" << run.err;
        EXPECT_EQ(listOf(bbs, area), c.expected) << c.what;
        EXPECT_EQ(readFile(hostOf(area, "FILES.BAK")), c.old) << c.what;
        // Read back, the list names the new file: a second run adds nothing.
        const ImportResult again = import(bbs, {});
        EXPECT_TRUE(contains(again.out, "0 files added to 0 areas")) << c.what << "\n" << again.out;
    }
}

// Only the area's uploads: never the list, its backup or kept edits, the
// program's temporaries, hidden files or directories; not what the list
// names in another case; a name no list can hold is named, not listed.
TEST_F(ImportRun, OnlyUnlistedOrdinaryFilesAreAdded) {
    const AreaSpec area = areaSpec(7, "SEVEN");
    AreaSpec ownList = areaSpec(8, "EIGHT");
    ownList.fileListPath = "C:\\FILES\\EIGHT\\EIGHT.LST";
    bbs.writeAreas({area, ownList});
    bbs.writeSettings();
    bbs.writeList(area, {entry("LISTED.ZIP", "Listed in upper case")});
    bbs.writeList(ownList, {entry("OLD.ZIP", "Listed")});
    for (const char* name : {"listed.zip", "FILES.BAK", "files.rec", "FA7.BAK", ".hidden", "Mixed.Zip", "b.txt",
                             "A.TXT", "two words.txt"}) {
        bbs.writeAreaFile(area, name, std::string("bytes of ") + name, kOld);
    }
    fs::create_directories(hostOf(area, "SUBDIR"));
    for (const char* name : {"OLD.ZIP", "FA8.BAK", "FA8.REC", "NEW.ZIP"}) {
        bbs.writeAreaFile(ownList, name, std::string("bytes of ") + name, kOld);
    }

    const ImportResult run = import(bbs, {});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(listOf(bbs, area), crlf({entry("LISTED.ZIP", "Listed in upper case"), entry("A.TXT", kNoDesc),
                                       entry("B.TXT", kNoDesc), entry("MIXED.ZIP", kNoDesc)}));
    EXPECT_EQ(listOf(bbs, ownList), crlf({entry("OLD.ZIP", "Listed"), entry("NEW.ZIP", kNoDesc)}));
    EXPECT_TRUE(contains(run.out, "    7 - Area 7: 3 files added\n"
                                  "        two words.txt: a name with blanks or control characters cannot stand in a "
                                  "list\n"))
        << run.out;
    EXPECT_TRUE(contains(run.out, "4 files added to 2 areas\n")) << run.out;
}

// Every area whatever its level; Group: and NoCD filter; CD-ROM areas only
// with CD, and then only they.
TEST_F(ImportRun, WhichAreasAreImported) {
    const std::vector<AreaSpec> areas = {areaSpec(1, "ONE", 1), areaSpec(2, "TWO", 2, 200),
                                         areaSpec(3, "DISC", 1, 0, 1)};
    bbs.writeAreas(areas);
    bbs.writeSettings();
    for (const AreaSpec& area : areas) bbs.writeAreaFile(area, "UPLOAD.ZIP", "upload", kOld);
    const struct {
        std::vector<std::string> words;
        std::set<long long> areas;
    } cases[] = {
        {{}, {1, 2}}, {{"NoCD"}, {1, 2}}, {{"Group:2"}, {2}}, {{"cd"}, {3}}, {{"CD", "Group:2"}, {}},
    };
    const auto before = snapshot(bbs.root());
    for (const auto& c : cases) {
        std::vector<std::string> words = c.words;
        words.insert(words.end(), {"DryRun", "Json"});
        const ImportResult run = import(bbs, words);
        EXPECT_EQ(run.exitCode, 0);
        std::set<long long> seen;
        for (const std::string& line : linesOf(run.out)) {
            if (contains(line, "\"kind\":\"wouldAdd\"")) seen.insert(field(line, "area"));
        }
        EXPECT_EQ(seen, c.areas) << testing::PrintToString(c.words);
    }
    EXPECT_EQ(snapshot(bbs.root()), before) << "a dry run writes nothing";
}

// A command line Import does not understand writes nothing but one line on
// standard error that names the word, and ends with 2; CD with NoCD is the
// usage error of the other commands.
TEST_F(ImportRun, AWordItDoesNotUnderstandEndsWithTwoAndWritesNothing) {
    const AreaSpec area = areaSpec(1, "ONE");
    bbs.writeAreas({area});
    bbs.writeSettings();
    bbs.writeAreaFile(area, "UPLOAD.ZIP", "upload", kOld);
    const auto before = snapshot(bbs.root());
    const struct {
        std::vector<std::string> words;
        const char* told;
    } cases[] = {
        {{"Bogus"}, "unknown word Bogus after Import; Import takes CD, NoCD, Group:, DryRun, Json, Settle: and NoDupes"},
        {{"Settle:x"}, "Settle:x cannot be read: expected a number of seconds, as in Settle:60"},
        {{"Settle:"}, "Settle: cannot be read: expected a number of seconds, as in Settle:60"},
        {{"Settle:-5"}, "Settle:-5 cannot be read"},
        {{"Json", "Dryrun2"}, "unknown word Dryrun2 after Import"},
        {{"Archives"}, "Import does not take the word Archives"},
        {{"Group:abc"}, "Group:abc cannot be read"},
    };
    for (const auto& c : cases) {
        const ImportResult run = import(bbs, c.words);
        EXPECT_EQ(run.exitCode, 2) << c.told;
        EXPECT_EQ(run.out, "") << c.told;
        EXPECT_EQ(count(run.err, "\n"), 1) << run.err;
        EXPECT_EQ(run.err.rfind(c.told, 0), 0u) << run.err;
    }
    const ImportResult both = import(bbs, {"CD", "NoCD"});
    EXPECT_EQ(both.exitCode, 2);
    EXPECT_EQ(both.out,
              kBanner + kEntering + "\aGeneral failure! You can't use the options 'CD' and 'NoCD' together.\n");
    EXPECT_EQ(snapshot(bbs.root()), before);
}

// A file written less than Settle:N seconds ago may still be arriving: it is
// named and left for the next run. A time far ahead of the clock is no
// upload in progress.
TEST_F(ImportRun, UploadsStillArrivingAreLeftForTheNextRun) {
    const AreaSpec area = areaSpec(1, "ONE");
    bbs.writeAreas({area});
    bbs.writeSettings();
    const std::time_t now = std::time(nullptr);
    const struct {
        std::time_t lastWrite;
        std::vector<std::string> words;
        bool added;
    } cases[] = {
        {now - 5, {}, false},
        {now - 5, {"Settle:0"}, true},
        {now - 600, {"Settle:3600"}, false},
        {now - 600, {}, true},
        {now + 86400, {}, true},
    };
    for (const auto& c : cases) {
        fs::remove(hostOf(area, "FILES.BBS"));
        bbs.writeAreaFile(area, "NEW.ZIP", "upload", c.lastWrite);
        const ImportResult run = import(bbs, c.words);
        const std::string what = std::to_string(now - c.lastWrite) + " s old, " + testing::PrintToString(c.words);
        EXPECT_EQ(run.exitCode, 0) << what;
        EXPECT_EQ(fs::exists(hostOf(area, "FILES.BBS")), c.added) << what << "\n" << run.out;
        if (!c.added) {
            EXPECT_TRUE(contains(run.out, "    1 - Area 1: nothing added\n        NEW.ZIP: modified ")) << run.out;
            EXPECT_TRUE(contains(run.out, "ago; left for the next run\n")) << run.out;
        }
    }
}

// A copy of a file listed in any area, or of an upload met before it, is
// named with its twin; NoDupes leaves it unlisted. A file of the same size
// and other bytes is no copy.
TEST_F(ImportRun, CopiesOfListedFilesAreNamedWithTheirTwin) {
    const AreaSpec listed = areaSpec(1, "ONE", 5);  // outside the group chosen below: twins are looked for everywhere
    const AreaSpec uploads = areaSpec(2, "TWO");
    const AreaSpec more = areaSpec(3, "THREE");
    bbs.writeAreas({listed, uploads, more});
    bbs.writeSettings();
    const std::string same(5000, 'x');
    bbs.writeList(listed, {entry("OLD.ZIP", "The original")});
    bbs.writeAreaFile(listed, "OLD.ZIP", same, kOld);
    bbs.writeAreaFile(uploads, "COPY.ZIP", same, kOld);
    bbs.writeAreaFile(uploads, "OTHER.ZIP", std::string(4999, 'x') + "y", kOld);
    bbs.writeAreaFile(uploads, "FIRST.TXT", "twice uploaded", kOld);
    bbs.writeAreaFile(more, "SECOND.TXT", "twice uploaded", kOld);

    const ImportResult run = import(bbs, {"Group:0"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(listOf(bbs, uploads),
              crlf({entry("COPY.ZIP", kNoDesc), entry("FIRST.TXT", kNoDesc), entry("OTHER.ZIP", kNoDesc)}));
    EXPECT_EQ(listOf(bbs, more), crlf({entry("SECOND.TXT", kNoDesc)}));
    EXPECT_TRUE(contains(run.out, "        COPY.ZIP: listed; the same bytes as OLD.ZIP in area 1 [Area 1]\n")) << run.out;
    EXPECT_TRUE(contains(run.out, "        SECOND.TXT: listed; the same bytes as FIRST.TXT in area 2 [Area 2]\n"))
        << run.out;
    EXPECT_FALSE(contains(run.out, "OTHER.ZIP")) << run.out;

    fs::remove(hostOf(uploads, "FILES.BBS"));
    fs::remove(hostOf(uploads, "FILES.BAK"));
    fs::remove(hostOf(more, "FILES.BBS"));
    const ImportResult strict = import(bbs, {"Group:0", "NoDupes", "Json"});
    EXPECT_EQ(strict.exitCode, 0);
    EXPECT_EQ(listOf(bbs, uploads), crlf({entry("FIRST.TXT", kNoDesc), entry("OTHER.ZIP", kNoDesc)}));
    EXPECT_FALSE(fs::exists(hostOf(more, "FILES.BBS")));
    EXPECT_TRUE(contains(strict.out, "{\"kind\":\"left\",\"record\":2,\"area\":2,\"areaName\":\"Area 2\",\"name\":"
                                     "\"COPY.ZIP\",\"reason\":\"duplicate\",\"message\":\"not listed: the same bytes "
                                     "as OLD.ZIP in area 1 [Area 1]\"}\n"))
        << strict.out;
}

// An area whose list cannot be read, does not load whole, or would pass
// 2048 entries is left alone (or filled up to 2048), told, and the run ends
// with 1; the other areas are imported all the same.
TEST_F(ImportRun, AListThatCannotTakeTheEntriesIsLeftAloneAndTold) {
    const AreaSpec good = areaSpec(1, "GOOD");
    const AreaSpec nearlyFull = areaSpec(2, "NEARLY");
    const AreaSpec cut = areaSpec(3, "CUT");
    const AreaSpec unreadable = areaSpec(4, "DIRLIST");
    bbs.writeAreas({good, nearlyFull, cut, unreadable});
    bbs.writeSettings();
    std::vector<std::string> lines;
    for (int k = 0; k < 2046; ++k) lines.push_back(entry("F" + std::to_string(k) + ".ZIP", "an entry"));
    bbs.writeList(nearlyFull, lines);
    lines.push_back(entry("F2046.ZIP", "an entry"));
    lines.push_back(entry("F2047.ZIP", "an entry"));
    lines.push_back(entry("F2048.ZIP", "one too many"));
    bbs.writeList(cut, lines);
    fs::create_directories(hostOf(unreadable, "FILES.BBS"));
    for (const AreaSpec& area : {good, nearlyFull, cut, unreadable}) {
        for (const char* name : {"A.ZIP", "B.ZIP", "C.ZIP"})
            bbs.writeAreaFile(area, name, name + area.downloadPath, kOld);
    }
    const std::string nearlyBefore = listOf(bbs, nearlyFull);
    const std::string cutBefore = listOf(bbs, cut);

    const ImportResult run = import(bbs, {});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(listOf(bbs, good), crlf({entry("A.ZIP", kNoDesc), entry("B.ZIP", kNoDesc), entry("C.ZIP", kNoDesc)}));
    EXPECT_EQ(listOf(bbs, nearlyFull), nearlyBefore + crlf({entry("A.ZIP", kNoDesc), entry("B.ZIP", kNoDesc)}));
    EXPECT_EQ(listOf(bbs, cut), cutBefore);
    EXPECT_TRUE(contains(run.out, "    2 - Area 2: 2 files added\n        C.ZIP: the list holds 2048 entries, its most\n"))
        << run.out;
    EXPECT_TRUE(contains(run.out, "    3 - Area 3: left alone: The list C:\\FILES\\CUT\\FILES.BBS does not fit in memory "
                                  "whole"))
        << run.out;
    EXPECT_TRUE(contains(run.out, "    4 - Area 4: left alone: The list C:\\FILES\\DIRLIST\\FILES.BBS (")) << run.out;
    EXPECT_TRUE(contains(run.out, "5 files added to 2 areas\n")) << run.out;
}

// An area without a list gets one, with no backup; a list in a place of its
// own too. The mode of a list that is there is kept.
TEST_F(ImportRun, AnAreaWithoutAListGetsOneAndAListKeepsItsMode) {
    const AreaSpec plain = areaSpec(1, "PLAIN");
    AreaSpec elsewhere = areaSpec(5, "ELSEWHERE");
    elsewhere.fileListPath = "C:\\LISTS\\A5.LST";
    const AreaSpec kept = areaSpec(6, "KEPT");
    bbs.writeAreas({plain, elsewhere, kept});
    bbs.writeSettings();
    bbs.writeList(kept, {entry("OLD.ZIP", "Old")});
    ::chmod(hostOf(kept, "FILES.BBS").c_str(), 0640);
    // A sysop running as root must not leave the BBS's own user without its list.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(hostOf(kept, "FILES.BBS").c_str(), 1234, 2345), 0);
    }
    for (const AreaSpec& area : {plain, elsewhere, kept}) bbs.writeAreaFile(area, "NEW.ZIP", "new", kOld);

    const ImportResult run = import(bbs, {});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(listOf(bbs, plain), crlf({entry("NEW.ZIP", kNoDesc)}));
    EXPECT_FALSE(fs::exists(hostOf(plain, "FILES.BAK")));
    EXPECT_EQ(readFile(bbs.host("C:\\LISTS\\A5.LST")), crlf({entry("NEW.ZIP", kNoDesc)}));
    EXPECT_FALSE(fs::exists(bbs.host("C:\\LISTS\\FA5.BAK")));
    struct stat st;
    ASSERT_EQ(::stat(hostOf(kept, "FILES.BBS").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(st.st_uid, 1234u);
        EXPECT_EQ(st.st_gid, 2345u);
    }
    EXPECT_EQ(listOf(bbs, kept), crlf({entry("OLD.ZIP", "Old"), entry("NEW.ZIP", kNoDesc)}));
}

// An archive whose description cannot be read is listed all the same, and
// the reason is named with it.
TEST_F(ImportRun, AnArchiveWhoseDescriptionCannotBeReadIsListedAndTold) {
    if (!bw::testbbs::toolAvailable("zip")) GTEST_SKIP() << "zip is not installed";
    const AreaSpec area = areaSpec(1, "ONE");
    bbs.writeAreas({area});
    bbs.writeSettings({"InternalArchives Yes"});
    ASSERT_TRUE(bw::testbbs::packEncryptedZip(hostOf(area, "LOCKED.ZIP"), {{"FILE_ID.DIZ", "Hidden\r\n"}}, "secret",
                                              kOld));
    const ImportResult run = import(bbs, {});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(listOf(bbs, area), crlf({entry("LOCKED.ZIP", kNoDesc)}));
    EXPECT_TRUE(contains(run.out, "    1 - Area 1: 1 file added\n        LOCKED.ZIP: FILE_ID.DIZ unreadable: ")) << run.out;
}

// Json: nothing but JSON on standard output, one object a line; the
// descriptions in UTF-8 with their lines joined by line feeds.
TEST_F(ImportRun, JsonGivesOnlyJsonOnStandardOutput) {
    if (!bw::testbbs::toolAvailable("zip")) GTEST_SKIP() << "zip is not installed";
    const AreaSpec area = areaSpec(9, "NINE");
    bbs.writeAreas({area});
    bbs.writeSettings({"InternalArchives Yes"});
    ASSERT_TRUE(bw::testbbs::packZip(hostOf(area, "DIZ.ZIP"), {{"FILE_ID.DIZ", "M\x84rchen \"quoted\"\r\n\xB0 line two\r\n"}},
                                     kOld));
    bbs.writeAreaFile(area, "LATE.ZIP", "late", std::time(nullptr));
    const ImportResult run = import(bbs, {"Json"});
    EXPECT_EQ(run.exitCode, 0);
    const std::vector<std::string> lines = linesOf(run.out);
    ASSERT_EQ(lines.size(), 3u) << run.out;
    for (const std::string& line : lines) EXPECT_TRUE(line.front() == '{' && line.back() == '}') << line;
    EXPECT_EQ(lines[0], "{\"kind\":\"added\",\"record\":1,\"area\":9,\"areaName\":\"Area 9\",\"name\":\"DIZ.ZIP\","
                        "\"size\":" + std::to_string(fs::file_size(hostOf(area, "DIZ.ZIP"))) +
                        ",\"description\":\"M\xC3\xA4rchen \\\"quoted\\\"\\n\xE2\x96\x91 line two\"}");
    EXPECT_TRUE(contains(lines[1], "\"name\":\"LATE.ZIP\",\"reason\":\"settling\"")) << lines[1];
    EXPECT_EQ(lines[2], "{\"kind\":\"total\",\"added\":1,\"areas\":1,\"dryRun\":false}");
    EXPECT_TRUE(contains(run.err, "Entering command-line processing mode.")) << run.err;
}

// Two runs started together (two cron jobs) on 300 new files: each file is
// listed once, none is lost, and the two runs' counts add up to 300. Some
// are archives whose FILE_ID.DIZ unzip extracts: each run's archivers work
// in a directory of its own, so every archive gets its own description.
TEST_F(ImportRun, TwoRunsAtOnceListEachFileOnce) {
    const bool zips = bw::testbbs::toolAvailable("zip") && bw::testbbs::toolAvailable("unzip");
    std::vector<AreaSpec> areas = {areaSpec(1, "ONE"), areaSpec(2, "TWO"), areaSpec(3, "THREE")};
    bbs.writeAreas(areas);
    bbs.writeSettings({"unZIP unzip"});
    for (const AreaSpec& area : areas) {
        for (int k = 0; k < 100; ++k) {
            const std::string stem = "UP" + std::to_string(k);
            if (zips && k % 10 == 0) {
                ASSERT_TRUE(bw::testbbs::packZip(hostOf(area, stem + ".ZIP"),
                                                 {{"FILE_ID.DIZ", stem + " of area " + std::to_string(area.number) + "\r\n"}},
                                                 kOld));
            } else {
                bbs.writeAreaFile(area, stem + ".TXT", stem + " of " + area.downloadPath, kOld);
            }
        }
    }
    bw::test::TempDir outputs;
    // Both start before either has read anything: each waits at the same fence.
    const std::string fence = outputs.file("go");
    std::vector<pid_t> children;
    for (int run = 0; run < 2; ++run) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (::chdir(bbs.runDirectory().c_str()) != 0) ::_exit(90);
            const std::string out = outputs.file("out" + std::to_string(run));
            const std::string script = "while [ ! -e '" + fence + "' ]; do :; done; exec '" + std::string(BW_BINARY) +
                                       "' Import Json > '" + out + "' 2>/dev/null";
            ::execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
            ::_exit(91);
        }
        children.push_back(pid);
    }
    writeFile(fence, "");
    long long added = 0;
    for (int run = 0; run < 2; ++run) {
        int status = 0;
        ASSERT_EQ(::waitpid(children[static_cast<std::size_t>(run)], &status, 0), children[static_cast<std::size_t>(run)]);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        for (const std::string& line : linesOf(readFile(outputs.file("out" + std::to_string(run))))) {
            if (contains(line, "\"kind\":\"total\"")) added += field(line, "added");
        }
    }
    EXPECT_EQ(added, 300);
    for (const AreaSpec& area : areas) {
        const std::string list = listOf(bbs, area);
        for (int k = 0; k < 100; ++k) {
            const std::string stem = "UP" + std::to_string(k);
            const bool zip = zips && k % 10 == 0;
            const std::string line =
                zip ? entry(stem + ".ZIP", stem + " of area " + std::to_string(area.number)) : entry(stem + ".TXT", kNoDesc);
            EXPECT_EQ(count("\n" + list, "\n" + line + "\r\n"), 1) << area.number << " " << line;
        }
        EXPECT_EQ(count(list, "\r\n"), 100);
    }
}

// The upload processor lists a file itself while Import is at work (here
// the "archiver" that Import runs for the ZIP is a script that does it):
// under the lock the list is read again, the processor's lines stay, the
// file it listed is not listed twice, and the rest comes behind.
TEST_F(ImportRun, WhatAnotherProgramListsMeanwhileStaysAndIsNotListedTwice) {
    const AreaSpec area = areaSpec(1, "ONE");
    bbs.writeAreas({area});
    const std::string list = hostOf(area, "FILES.BBS");
    const std::string tools = bbs.root() + "/tools";
    const std::string processor = tools + "/processor";
    writeFile(processor, "#!/bin/sh\nprintf 'NEW.ZIP       Listed by the processor\\r\\n' >> '" + list + "'\n");
    ::chmod(processor.c_str(), 0755);
    bbs.writeSettings({"unZIP processor"});
    bbs.writeList(area, {entry("OLD.ZIP", "Old")});
    bbs.writeAreaFile(area, "NEW.ZIP", std::string("PK\x03\x04", 4) + "not much of an archive", kOld);
    bbs.writeAreaFile(area, "OTHER.TXT", "other", kOld);

    const ImportResult run = import(bbs, {}, {}, tools);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(readFile(list), crlf({entry("OLD.ZIP", "Old"), entry("NEW.ZIP", "Listed by the processor"),
                                    entry("OTHER.TXT", kNoDesc)}));
    EXPECT_TRUE(contains(run.out, "    1 - Area 1: 1 file added\n")) << run.out;
}

// Progress goes to standard error when it is a terminal, and the line is
// blanked before each report line and at the end; a log gets none of it.
TEST_F(ImportRun, OnATerminalStandardErrorShowsTheProgress) {
    const std::vector<AreaSpec> areas = {areaSpec(1, "ONE"), areaSpec(2, "TWO"), areaSpec(3, "THREE")};
    bbs.writeAreas(areas);
    bbs.writeSettings();
    bbs.writeAreaFile(areas[1], "NEW.ZIP", "new", kOld);
    const auto [run, shown] = bw::test::runWithErrorOnTerminal("Import", bbs.runDirectory());
    EXPECT_EQ(run.exitCode, 0);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_TRUE(contains(shown, "\rImporting: reading area " + std::to_string(n) + " of 3 ")) << shown;
    }
    EXPECT_TRUE(contains(shown, "\rImporting: adding to area 2 of 3 ")) << shown;
    EXPECT_EQ(shown.back(), '\r') << "the line is blanked at the end: " << shown;
    EXPECT_FALSE(contains(run.output, "Importing")) << run.output;
    EXPECT_TRUE(contains(run.output, "    2 - Area 2: 1 file added\n1 file added to 1 area\n")) << run.output;
}

// An upload processor appends a line in the moment between Import's check of
// the list and its rename (strace holds the rename back): the line lands in
// the file that becomes the backup, and Import takes it in behind its own
// entries with a second save; nothing is left behind.
TEST_F(ImportRun, ALineAppendedDuringTheSaveIsTakenIn) {
    if (::access("/usr/bin/strace", X_OK) != 0) GTEST_SKIP() << "strace is not installed";
    const AreaSpec area = areaSpec(1, "ONE");
    bbs.writeAreas({area});
    bbs.writeSettings();
    bbs.writeList(area, {entry("OLD.ZIP", "Old")});
    bbs.writeAreaFile(area, "NEW.ZIP", "new", kOld);
    bw::test::ChildResult run;
    std::thread importing([&] {
        bw::test::ChildOptions options;
        options.workingDirectory = bbs.runDirectory();
        options.environment = {"ASAN_OPTIONS=detect_leaks=0"};
        run = bw::test::runChild({"/usr/bin/strace", "-qq", "-o", "/dev/null", "-e", "trace=rename", "-e",
                                  "inject=rename:delay_enter=1500000:when=1", "--", BW_BINARY, "Import"},
                                 options);
    });
    // The old list has its second name (the backup's link): the check is
    // behind the save, the rename ahead.
    bool linked = false;
    for (int attempt = 0; attempt < 1200 && !linked; ++attempt) {
        for (const auto& item : fs::directory_iterator(bbs.host(area.downloadPath)))
            linked |= item.path().filename().string().rfind(".FILES.BAK", 0) == 0;
        if (!linked) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (linked) {
        std::ofstream list(hostOf(area, "FILES.BBS"), std::ios::binary | std::ios::app);
        list << "LATE.ZIP      Uploaded during the save\r\n";
    }
    importing.join();
    ASSERT_TRUE(linked);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(listOf(bbs, area), crlf({entry("OLD.ZIP", "Old"), entry("NEW.ZIP", kNoDesc),
                                       entry("LATE.ZIP", "Uploaded during the save")}));
    std::vector<std::string> hidden;
    for (const auto& item : fs::directory_iterator(bbs.host(area.downloadPath)))
        if (item.path().filename().string().front() == '.') hidden.push_back(item.path().filename().string());
    EXPECT_EQ(hidden, std::vector<std::string>{});
}

// A termination while an archiver runs ends the archiver and the run at
// once, before the area's save: the list is as it was, the archiver's
// directory is gone, and the exit code is 128 + the signal.
TEST_F(ImportRun, ATerminationWhileAnArchiverRunsEndsTheRunAndWritesNothing) {
    const AreaSpec area = areaSpec(1, "ONE");
    bbs.writeAreas({area});
    const std::string tools = bbs.root() + "/tools";
    const std::string started = bbs.root() + "/started";
    writeFile(tools + "/slowunzip", "#!/bin/sh\ntouch '" + started + "'\nexec sleep 60\n");
    ::chmod((tools + "/slowunzip").c_str(), 0755);
    bbs.writeSettings({"unZIP slowunzip"});
    bbs.writeList(area, {entry("OLD.ZIP", "Old")});
    const std::string before = listOf(bbs, area);
    bbs.writeAreaFile(area, "NEW.ZIP", std::string("PK\x03\x04", 4) + "an archive", kOld);
    bw::test::TempDir tmpdir;
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (::chdir(bbs.runDirectory().c_str()) != 0) ::_exit(90);
        ::setenv("PATH", (tools + ":" + std::getenv("PATH")).c_str(), 1);
        ::setenv("TMPDIR", tmpdir.path().c_str(), 1);
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::execl(BW_BINARY, BW_BINARY, "Import", static_cast<char*>(nullptr));
        ::_exit(91);
    }
    for (int attempt = 0; attempt < 3000 && !fs::exists(started); ++attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(started));
    ::kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) << status;
    EXPECT_EQ(listOf(bbs, area), before);
    EXPECT_TRUE(fs::is_empty(tmpdir.path()));
}

// Import while the sysop has the same area open in the manager: Import only
// appends, so the manager's F2 finds its entries behind the list it read,
// takes them in and saves both its own change and them.
TEST_F(ImportRun, TheManagersSaveTakesInWhatImportAddedMeanwhile) {
    if (!bw::test::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    const AreaSpec utilities{"Utilities", 12, "C:\\FILES\\UTIL\\", "", 0, 0, 0};
    bbs.writeAreas({utilities});
    bbs.writeSettings();
    bbs.writeList(utilities, {entry("FOO.ZIP", "The foo"), entry("BAR.ZIP", "The bar")});
    bw::test::TmuxSession tmux("'" + std::string(BW_BINARY) + "'", bbs.runDirectory());
    ASSERT_NO_FATAL_FAILURE(bw::test::openAndRemoveFirst(tmux, "    12 - Utilities", "BAR.ZIP", "FOO.ZIP"));

    bbs.writeAreaFile(utilities, "NEW.ZIP", "just uploaded", kOld);
    const ImportResult run = import(bbs, {});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_TRUE(contains(run.out, "   12 - Utilities: 1 file added\n")) << run.out;

    tmux.sendKeys({"F2"});
    ASSERT_TRUE(tmux.waitFor("Another program added lines to FILES.BBS")) << tmux.capture();
    tmux.sendKeys({"Space"});
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitFor("    12 - Utilities")) << tmux.capture();
    EXPECT_EQ(listOf(bbs, utilities), crlf({entry("BAR.ZIP", "The bar"), entry("NEW.ZIP", kNoDesc)}));
}

}  // namespace
