/*
 * These tests check copying and moving one table entry to another area. A request goes through
 * transfer(), which calls copyOrMoveFile with scripted answers in asked, and the tests then look
 * at the returned area, the files on disk, the destination's list, the tag in the table and what
 * was told. The returned value matters as much as the files: 0 stops the caller and an area number
 * feeds the next step of a batch. BatchChainTest repeats the browser's loop over tagged files to
 * show how results and tags carry from one file to the next.
 */
#include "fileops/copy_move.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "filelist/list_loader.h"
#include "fileops_fixture.h"
#include "platform/files.h"
#include "support/forked_child.h"
#include "support/recording_command_runner.h"
#include "testbbs/test_bbs.h"

namespace bw::fileops {
namespace {

namespace fs = std::filesystem;

const std::string S(1, static_cast<char>(kLineSeparator));
// A fixed date in the past, so a copy that keeps its source's date can be told from one stamped
// when it was written.
constexpr std::time_t kDate = 1589718896;  // 17 May 2020, 12:34:56 UTC

// The test BBS's area numbers.
constexpr int kSource = 1;
// These numbers count records from 1, so the spec of area n is areas[n - 1]. They must follow the
// order of the list in the constructor below.
constexpr int kDest = 2;
constexpr int kCdRom = 3;
constexpr int kNoDirectory = 4;
constexpr int kSameDirectory = 5;
constexpr int kOwnList = 6;
constexpr int kListAway = 7;

// Seven areas, most of them there for one kind of refusal or list handling. Both the table and the
// scripted answers persist between calls within a test, so loops reset what they check.
class CopyMoveTest : public test::FileOpsTest {
protected:
    CopyMoveTest() {
        areas = {
            makeArea("Source", "C:\\FILES\\SRC\\"),
            makeArea("Destination", "C:\\FILES\\DST\\"),
            makeArea("CD-ROM", "C:\\FILES\\CD\\", 1),
            makeArea("Vanished", "C:\\FILES\\GONE\\"),
            makeArea("Same place", "c:\\files\\src\\"),
            makeArea("Own list", "C:\\FILES\\HAM\\", 0, "C:\\LISTS\\HAMRADIO.BBS"),
            makeArea("List on an unmapped drive", "C:\\FILES\\AWAY\\", 0, "Q:\\LISTS\\AWAY.BBS"),
        };
        // Differs from the record position, 3, so a message that names 33 proves that the area's
        // own number is told and not its position.
        areas[kCdRom - 1].number = 33;
        bbs.writeAreas(areas);
        // The removals follow writeAreas, so they have the last word on which directories exist
        // when a test starts.
        fs::remove_all(dir(kNoDirectory));
        // The fifth area names the source's directory in other case; only one exists.
        fs::remove_all(bbs.driveC() + "/files");
    }

    // Flag value 1 is what makes an area a CD-ROM here. An empty fileListPath leaves the area with
    // FILES.BBS in its download directory.
    static testbbs::AreaSpec makeArea(const std::string& name, const std::string& path, std::uint8_t flags = 0,
                                      const std::string& fileListPath = {}) {
        testbbs::AreaSpec area;
        area.name = name;
        area.downloadPath = path;
        area.fileListPath = fileListPath;
        area.flags = flags;
        return area;
    }

    // Turns the 1-based area number into an index and gives the host path, to which file names are
    // appended directly.
    std::string dir(int area) const { return bbs.host(areas[static_cast<std::size_t>(area - 1)].downloadPath); }
    // Gives FILES.BBS in the directory even for an area that names its own list, which lets tests
    // show that no stray list was created there.
    std::string list(int area) const { return dir(area) + "FILES.BBS"; }
    std::string listText(int area) const { return fs::exists(list(area)) ? testbbs::readFile(list(area)) : "<none>"; }

    // A file in the source area and its entry at table position `position`.
    FileRecord& sourceFile(int position, const std::string& name, const std::string& bytes,
                           const std::string& description) {
        // The date is set on the file itself, so the copy's date can be compared with kDate.
        testbbs::writeFile(dir(kSource) + name, bytes, kDate);
        // The entry's size is the real byte count. The reference returned lets a caller tag the
        // entry in the same statement.
        return entry(position, name, static_cast<std::int32_t>(bytes.size()), description);
    }

    // Destinations as the tests write them: the area, 0 for none, -1 for SYSFILE.DAT gone.
    static Destination destinationOf(int area) {
        if (area < 0) return Destination::areaFileMissing();
        return area == 0 ? Destination::none() : Destination::area(area);
    }
    // The reverse of destinationOf, so results and scripted choices are written in the same
    // numbers.
    static int areaOf(const Destination& destination) {
        if (destination.areaFileIsMissing()) return -1;
        return destination.isArea() ? destination.recordPosition : 0;
    }

    // Copy or move of table position `position`; `chosen` is what the selector returns.
    int transfer(int position, Transfer operation, int destination, bool batch, int chosen = kDest) {
        bw::test::RecordingCommandRunner runner;
        const Context ctx = context(runner);
        TransferRequest request;
        // With destination 0 the selector is asked and answers `chosen`; with an area number it is
        // not asked and `chosen` plays no part.
        request.operation = operation;
        request.currentArea = kSource;
        request.destination = destination;
        request.downloadPath = areas[kSource - 1].downloadPath;
        request.batchStep = batch;
        // Must be set before the call below, which is when the selector reads it.
        asked.destination = destinationOf(chosen);
        return areaOf(copyOrMoveFile(ctx, table, position, request));
    }

    // Names in a directory that no directory search shows (a copy's temporary file).
    std::vector<std::string> hiddenFiles(int area) const {
        std::vector<std::string> names;
        for (const auto& item : fs::directory_iterator(dir(area))) {
            const std::string name = item.path().filename().string();
            if (name.front() == '.') names.push_back(name);
        }
        return names;
    }

    // The failure told last, as one line.
    std::string lastFailure() const {
        const auto told = asked.saidStarting("failure:");
        return told.empty() ? std::string("<none>") : told.back();
    }

    std::vector<testbbs::AreaSpec> areas;
};

// The destination is left at 0, so this takes the whole path: the selector, the copy with its
// progress, the file date, then the entry added after what the list already holds.
TEST_F(CopyMoveTest, CopiesTheFileWithItsDateAndAppendsItsEntry) {
    std::string bytes;
    // Since 7 and 256 share no factor, these bytes run through all 256 values, among them zero,
    // CR, LF and 0x1A, which a copy in text mode could damage.
    for (int i = 0; i < 2500; ++i) bytes += static_cast<char>(i * 7);
    sourceFile(0, "DEMO.ZIP", bytes, "Line one" + S + "Line two" + S + "Line three");
    testbbs::writeFile(list(kDest), "OLD.ZIP       Was here\r\n");

    EXPECT_EQ(transfer(0, Transfer::Copy, 0, false), kDest);
    EXPECT_EQ(asked.chooserStarts, std::vector<int>{kSource});
    EXPECT_EQ(testbbs::readFile(dir(kDest) + "DEMO.ZIP"), bytes);
    const auto copied = platform::statFile(dir(kDest) + "DEMO.ZIP");
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->lastWrite, kDate);
    EXPECT_EQ(listText(kDest),
              "OLD.ZIP       Was here\r\n"
              "DEMO.ZIP      Line one\r\n"
              " >Line two\r\n"
              " >Line three\r\n");
    EXPECT_TRUE(hiddenFiles(kDest).empty());
    // The source, its list and the table are the browser's.
    EXPECT_EQ(testbbs::readFile(dir(kSource) + "DEMO.ZIP"), bytes);
    EXPECT_FALSE(fs::exists(list(kSource)));
    EXPECT_EQ(table[0].description, "Line one" + S + "Line two" + S + "Line three");

    // A copy that works asks nothing but the destination.
    EXPECT_EQ(asked.said, (std::vector<std::string>{"choose from 1", "copy DEMO.ZIP 2500"}));
    // The reports are running totals: two full blocks of 1024 bytes, then the last 452 bytes,
    // which makes 2500.
    EXPECT_EQ(asked.processed, (std::vector<long long>{1024, 2048, 2500}));
}

TEST_F(CopyMoveTest, AMoveIsTheSameCopyInOtherWords) {
    sourceFile(0, "DEMO.ZIP", std::string(2048, 'x'), "Demo");
    EXPECT_EQ(transfer(0, Transfer::Move, 0, false), kDest);
    EXPECT_EQ(asked.saidStarting("move"), std::vector<std::string>{"move DEMO.ZIP 2048"});
    EXPECT_EQ(asked.processed.back(), 2048);
    EXPECT_TRUE(fs::exists(dir(kSource) + "DEMO.ZIP"));  // deleting it is the browser's Delete
    EXPECT_EQ(listText(kDest), "DEMO.ZIP      Demo\r\n");
}

// The name is padded to 14 columns: "A.ZIP" has 5 characters and gets 9 blanks. A name of 14 or
// more gets a single blank. Each separator in the description starts a new line with " >", even
// when no text follows it.
TEST_F(CopyMoveTest, AppendedLinesFollowTheListWritersNameColumn) {
    const struct {
        std::string name;
        std::string description;
        std::string expected;
    } cases[] = {
        {"A.ZIP", "One", "A.ZIP         One\r\n"},
        {"ABCDEFGH.ZIP", "Twelve", "ABCDEFGH.ZIP  Twelve\r\n"},
        {"ABCDEFGHI.ZIP", "Thirteen", "ABCDEFGHI.ZIP Thirteen\r\n"},
        // A name that fills the column still gets a blank, or its description would join it.
        {"ABCDEFGHIJ.ZIP", "Fourteen", "ABCDEFGHIJ.ZIP Fourteen\r\n"},
        {"A_RATHER_LONG_NAME.TAR.GZ", "Long", "A_RATHER_LONG_NAME.TAR.GZ Long\r\n"},
        {"EMPTY.ZIP", "", "EMPTY.ZIP     \r\n"},
        {"TRAIL.ZIP", "One" + S, "TRAIL.ZIP     One\r\n >\r\n"},
        {"LEAD.ZIP", S + "Two", "LEAD.ZIP      \r\n >Two\r\n"},
        {"CP437.ZIP", "\xC9\xCD\xBB \x81" + S + "\xB0\xB1", "CP437.ZIP     \xC9\xCD\xBB \x81\r\n >\xB0\xB1\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatAppendedEntry(c.name, c.description), c.expected) << c.name;
}

// The refusal must hold both when the selector returns the current area and when a batch passes it
// in. It returns 0 even in a batch, since no later file could go there either.
TEST_F(CopyMoveTest, TheCurrentAreaAsDestinationIsRefusedWithItsMessage) {
    sourceFile(0, "DEMO.ZIP", "bytes", "Demo");
    const struct {
        Transfer operation;
        const char* told;
    } cases[] = {
        {Transfer::Copy, "same area copy"},
        {Transfer::Move, "same area move"},
    };
    for (const auto& c : cases) {
        // Messages pile up in asked.said, so it is emptied to leave just this round's.
        asked.said.clear();
        EXPECT_EQ(transfer(0, c.operation, 0, false, kSource), 0);
        EXPECT_EQ(asked.said, (std::vector<std::string>{"choose from 1", c.told}));
    }
    // A batch that is handed the current area stops too.
    asked.said.clear();
    EXPECT_EQ(transfer(0, Transfer::Copy, kSource, true), 0);
    EXPECT_EQ(asked.said, std::vector<std::string>{"same area copy"});
    EXPECT_FALSE(fs::exists(dir(kSource) + "FILES.BBS"));
    EXPECT_EQ(testbbs::readFile(dir(kSource) + "DEMO.ZIP"), "bytes");
}

// 0 means the operator chose nothing and -1 that the area file is gone; the caller has to tell
// them apart. Neither touches the tag, so the selection survives.
TEST_F(CopyMoveTest, NoDestinationChosenDoesNothing) {
    sourceFile(0, "DEMO.ZIP", "bytes", "Demo").flags = kFlagTagged;
    EXPECT_EQ(transfer(0, Transfer::Copy, 0, true, 0), 0);
    // The selector found SYSFILE.DAT missing: passed on for the browser to end.
    EXPECT_EQ(transfer(0, Transfer::Move, 0, false, -1), -1);
    EXPECT_TRUE(table[0].tagged());
    EXPECT_FALSE(fs::exists(dir(kDest) + "DEMO.ZIP"));
    EXPECT_EQ(listText(kDest), "<none>");
}

// Refused before anything is asked or written; the operator learns why, by
// the area's own number, and nothing waits for a key there.
TEST_F(CopyMoveTest, ACdRomDestinationIsRefusedAndToldWithoutAWait) {
    for (bool batch : {false, true}) {
        SCOPED_TRACE(batch ? "batch step" : "single file");
        asked.said.clear();
        sourceFile(0, "DEMO.ZIP", "bytes", "Demo").flags = kFlagTagged;
        testbbs::writeFile(dir(kCdRom) + "DEMO.ZIP", "disc");  // no replace question either
        // A batch gets the area back, so its loop goes on to the next file; a single transfer gets
        // 0, meaning not done.
        EXPECT_EQ(transfer(0, Transfer::Move, kCdRom, batch), batch ? kCdRom : 0);
        // The tag is dropped on refusal because a move deletes what is still tagged afterwards,
        // and this file was not copied.
        EXPECT_FALSE(table[0].tagged());
        EXPECT_EQ(asked.said, std::vector<std::string>{"cd-rom DEMO.ZIP area 33"});
        EXPECT_EQ(testbbs::readFile(dir(kCdRom) + "DEMO.ZIP"), "disc");
        EXPECT_EQ(listText(kCdRom), "<none>");
    }
}

// First the operator declines, once alone and once in a batch, then agrees twice. The destination
// file has its name in lower case to show that the search for an existing file ignores case.
TEST_F(CopyMoveTest, AnExistingFileIsReplacedOnlyWhenTheOperatorAgrees) {
    sourceFile(0, "DEMO.ZIP", "new bytes", "New");
    testbbs::writeFile(dir(kDest) + "demo.zip", "old");  // another case: the same file to the BBS
    testbbs::writeFile(list(kDest), "DEMO.ZIP      Old\r\n");

    for (bool batch : {false, true}) {
        // The refusal below clears the tag, so each round has to set it again.
        table[0].flags = kFlagTagged;
        asked.said.clear();
        asked.replaceAnswers = {false};
        EXPECT_EQ(transfer(0, Transfer::Move, kDest, batch), batch ? kDest : 0);
        EXPECT_EQ(asked.said, std::vector<std::string>{"replace? DEMO.ZIP"}) << "nothing copied, nothing told";
        EXPECT_FALSE(table[0].tagged());
        EXPECT_EQ(testbbs::readFile(dir(kDest) + "demo.zip"), "old");
        EXPECT_EQ(listText(kDest), "DEMO.ZIP      Old\r\n");
    }

    // The question showed both files: the one there and the one arriving.
    ASSERT_FALSE(asked.replaceFacts.empty());
    const auto& facts = asked.replaceFacts.back();
    // "old" is 3 bytes and "new bytes" is 9, so the two sizes show that neither side was mistaken
    // for the other.
    EXPECT_EQ(facts.there.size, 3);
    EXPECT_NE(facts.there.lastWrite, 0);
    EXPECT_EQ(facts.arriving.size, 9);
    EXPECT_EQ(facts.arriving.lastWrite, kDate);

    // The second round replaces a file and an entry that the first has already updated, which
    // would reveal a duplicate added on repeated copies.
    for (int round = 0; round < 2; ++round) {
        asked.replaceAnswers = {true};
        EXPECT_EQ(transfer(0, Transfer::Copy, kDest, false), kDest);
        EXPECT_EQ(testbbs::readFile(dir(kDest) + "demo.zip"), "new bytes");
        EXPECT_FALSE(fs::exists(dir(kDest) + "DEMO.ZIP")) << "no second file in another case";
    }
    // The entry the list already held is brought up to date; no second one appears.
    EXPECT_EQ(listText(kDest), "DEMO.ZIP      New\r\n");
}

// 200 * 1024 + 1 bytes make 200 full blocks and one of a single byte, hence 201 reports. Index 63
// is the 64th report, and 64 * 1024 is 65536.
TEST_F(CopyMoveTest, EveryBlockWrittenIsReported) {
    sourceFile(0, "BIG.ZIP", std::string(200 * 1024 + 1, 'b'), "Big");
    EXPECT_EQ(transfer(0, Transfer::Copy, kDest, false), kDest);
    ASSERT_EQ(asked.processed.size(), 201u);
    EXPECT_EQ(asked.processed.front(), 1024);
    EXPECT_EQ(asked.processed[63], 65536);
    EXPECT_EQ(asked.processed.back(), 200 * 1024 + 1);
}

// No source file is created here. Size 0 in the entry must skip the copy altogether, or the
// missing file would be refused.
TEST_F(CopyMoveTest, AnEntryWithoutSizeIsAppendedWithoutACopy) {
    entry(0, "OFFLINE.ZIP", 0, "On CD only");
    EXPECT_EQ(transfer(0, Transfer::Copy, kDest, false), kDest);
    EXPECT_FALSE(fs::exists(dir(kDest) + "OFFLINE.ZIP"));
    EXPECT_EQ(listText(kDest), "OFFLINE.ZIP   On CD only\r\n");
    EXPECT_EQ(asked.said, std::vector<std::string>{"copy OFFLINE.ZIP 0"});
    EXPECT_TRUE(asked.processed.empty());
}

// A copy that cannot be made is a refused file, told to the operator.
TEST_F(CopyMoveTest, AFailedCopyIsRefusedAndTold) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        int destination;
        std::string reason;
    };
    // Each arrange step breaks one thing after the source file is in place. Position 9 has no area
    // record, so its path is empty and the message shows two blanks where the path would stand.
    // The shared directory must be recognised although its area number and spelling differ, or the
    // file would be copied onto itself.
    const Case cases[] = {
        {"source gone since the list was read", [&] { fs::remove(dir(kSource) + "DEMO.ZIP"); }, kDest,
         "The file is not in the area's directory."},
        {"source is a directory",
         [&] {
             fs::remove(dir(kSource) + "DEMO.ZIP");
             fs::create_directory(dir(kSource) + "DEMO.ZIP");
         },
         kDest, "The file is not in the area's directory."},
        {"destination directory missing", [] {}, kNoDirectory,
         "The destination directory C:\\FILES\\GONE\\ (" + dir(kNoDirectory) + ") does not exist."},
        {"destination is a record that is not there", [] {}, 9, "The destination directory  does not exist."},
        {"two areas share the directory", [] {}, kSameDirectory,
         "The destination directory holds this very file."},
    };
    for (const auto& c : cases) {
        // Rebuilt for each case, because earlier ones delete the source file or put a directory in
        // its place.
        fs::remove_all(dir(kSource));
        fs::create_directories(dir(kSource));
        sourceFile(0, "DEMO.ZIP", "precious", "Demo").flags = kFlagTagged;
        c.arrange();
        for (bool batch : {false, true}) {
            asked.said.clear();
            EXPECT_EQ(transfer(0, Transfer::Move, c.destination, batch), batch ? c.destination : 0) << c.what;
            EXPECT_FALSE(table[0].tagged()) << c.what;
            // Comparing the whole list also proves that the failure is told exactly once.
            EXPECT_EQ(asked.saidStarting("failure:"),
                      std::vector<std::string>{std::string("failure: Unable to move DEMO.ZIP. ") + c.reason})
                << c.what;
            // The refusal has just cleared the tag, and the batch round must start tagged to show
            // that it clears it too.
            table[0].flags = kFlagTagged;
        }
        EXPECT_EQ(listText(kDest), "<none>") << c.what;
        EXPECT_FALSE(fs::exists(dir(kDest) + "DEMO.ZIP")) << c.what;
        // A missing destination directory is reported and must not be created on the way.
        EXPECT_FALSE(fs::exists(dir(kNoDirectory))) << c.what;
    }
    // The shared directory kept its file.
    EXPECT_EQ(testbbs::readFile(dir(kSource) + "DEMO.ZIP"), "precious");
    EXPECT_FALSE(fs::exists(list(kSource)));
}

// The copy itself can succeed here and only the list fails, so the new file has to be taken away
// again. Otherwise the area would hold a file that no list entry describes.
TEST_F(CopyMoveTest, AListThatCannotBeWrittenUndoesTheNewCopy) {
    sourceFile(0, "DEMO.ZIP", "bytes", "Demo");
    fs::create_directory(list(kDest));  // FILES.BBS that is no file
    EXPECT_EQ(transfer(0, Transfer::Move, kDest, false), 0);
    EXPECT_FALSE(fs::exists(dir(kDest) + "DEMO.ZIP"));
    // Compares the beginning only, since the text after "failed: " is the system's own wording.
    EXPECT_EQ(lastFailure().rfind("failure: Unable to move DEMO.ZIP. Adding its entry to C:\\FILES\\DST\\FILES.BBS (" +
                                      list(kDest) + ") failed: ",
                                  0),
              0u)
        << lastFailure();
}

// Trailing 0x1A bytes are cut off before the entry is added, because text behind an end-of-file
// mark would not be read. An open last line is closed first: "A" followed by 0x1A becomes "A" with
// CR LF, and then the new entry follows.
TEST_F(CopyMoveTest, TheEntryIsAppendedWhereTheLoaderWillReadIt) {
    const struct {
        const char* what;
        std::string before;
        std::string after;
    } cases[] = {
        {"ends with 0x1A", "A.ZIP         A\r\n\x1A", "A.ZIP         A\r\nDEMO.ZIP      Demo\r\n"},
        {"ends with several 0x1A", "A.ZIP         A\r\n\x1A\x1A\x1A", "A.ZIP         A\r\nDEMO.ZIP      Demo\r\n"},
        {"last line without its line end", "A.ZIP         A", "A.ZIP         A\r\nDEMO.ZIP      Demo\r\n"},
        {"0x1A after an open line", "A.ZIP         A\x1A", "A.ZIP         A\r\nDEMO.ZIP      Demo\r\n"},
        {"empty list", "", "DEMO.ZIP      Demo\r\n"},
        {"only 0x1A", "\x1A", "DEMO.ZIP      Demo\r\n"},
    };
    for (const auto& c : cases) {
        // Size 0 keeps the file copy out of it, so only the handling of the list is under test.
        entry(0, "DEMO.ZIP", 0, "Demo");
        testbbs::writeFile(dir(kDest) + "files.bbs", c.before);  // found in any case
        EXPECT_EQ(transfer(0, Transfer::Copy, kDest, false), kDest) << c.what;
        EXPECT_EQ(testbbs::readFile(dir(kDest) + "files.bbs"), c.after) << c.what;
        // The list was found under its lower-case name, so no second one in upper case may appear
        // beside it.
        EXPECT_FALSE(fs::exists(list(kDest))) << c.what;
    }
}

// An area whose record names its own list is read from that list alone; an
// entry put into FILES.BBS of its directory would never be seen again.
TEST_F(CopyMoveTest, TheEntryGoesIntoTheListTheAreaRecordNames) {
    // Lies outside the area's download directory, so the file and its entry must end up in two
    // different places.
    const std::string ownList = bbs.host("C:\\LISTS\\HAMRADIO.BBS");
    testbbs::writeFile(ownList, "ANTENNA.TXT   Antennas\r\n");
    sourceFile(0, "DEMO.ZIP", "demo bytes", "Demo" + S + "edited line");
    sourceFile(1, "MOVED.ZIP", "moved bytes", "Moved");

    // One transfer is handed its destination and the other gets it from the selector; both must
    // arrive at the same list.
    EXPECT_EQ(transfer(0, Transfer::Copy, kOwnList, false), kOwnList);
    EXPECT_EQ(transfer(1, Transfer::Move, 0, false, kOwnList), kOwnList);

    EXPECT_EQ(testbbs::readFile(ownList),
              "ANTENNA.TXT   Antennas\r\n"
              "DEMO.ZIP      Demo\r\n"
              " >edited line\r\n"
              "MOVED.ZIP     Moved\r\n");
    EXPECT_FALSE(fs::exists(list(kOwnList)));
    EXPECT_EQ(testbbs::readFile(dir(kOwnList) + "DEMO.ZIP"), "demo bytes");
    EXPECT_EQ(testbbs::readFile(dir(kOwnList) + "MOVED.ZIP"), "moved bytes");

    // What the browser will show for that area.
    FileTable loaded;
    // The table needs its storage before loadFileList fills it.
    loaded.allocate();
    const AreaRecord record = readAreaRecord(BbsLocation{settings.drives, settings.bbsDirectory}, kOwnList);
    // An ASSERT, because the checks below index entries 1 and 2.
    ASSERT_EQ(loadFileList(settings.drives, record, "none", loaded).count, 3);
    EXPECT_EQ(loaded[1].name, "DEMO.ZIP");
    EXPECT_EQ(loaded[1].description, "Demo" + S + "edited line");
    // The list line carries no size, so the 10 bytes of "demo bytes" show that the loader found
    // the copied file itself.
    EXPECT_EQ(loaded[1].size, 10);
    EXPECT_EQ(loaded[2].name, "MOVED.ZIP");
}

// A list that cannot take the entry refuses the file and leaves no copy behind.
TEST_F(CopyMoveTest, AnUnreachableOwnListRefusesTheFile) {
    const struct {
        const char* what;
        int destination;
        std::string reason;
    } cases[] = {
        {"list directory missing", kOwnList,
         "Adding its entry to C:\\LISTS\\HAMRADIO.BBS (" + bbs.host("C:\\LISTS\\HAMRADIO.BBS") + ") failed"},
        {"list on an unmapped drive", kListAway, "The destination list Q:\\LISTS\\AWAY.BBS is on a drive"},
    };
    // Makes the first case fail when the list is opened. The second fails because nothing maps
    // drive Q:, whatever directories exist.
    fs::remove_all(bbs.host("C:\\LISTS\\"));
    for (const auto& c : cases) {
        sourceFile(0, "DEMO.ZIP", "precious", "Demo").flags = kFlagTagged;
        EXPECT_EQ(transfer(0, Transfer::Move, c.destination, false), 0) << c.what;
        EXPECT_FALSE(table[0].tagged()) << c.what;
        // Looks for a part of the message, because what follows it is not fixed by the test.
        EXPECT_NE(lastFailure().find(c.reason), std::string::npos) << c.what << ": " << lastFailure();
        EXPECT_FALSE(fs::exists(dir(c.destination) + "DEMO.ZIP")) << c.what;
        EXPECT_TRUE(hiddenFiles(c.destination).empty()) << c.what;
        // The entry must not fall back to FILES.BBS in the directory, which is not read for these
        // areas.
        EXPECT_FALSE(fs::exists(list(c.destination))) << c.what;
    }
    EXPECT_EQ(testbbs::readFile(dir(kSource) + "DEMO.ZIP"), "precious");
}

// A write that really fails: the child runs the copy under a file-size limit.
TEST_F(CopyMoveTest, AShortWriteLeavesNoCopyAndNoEntry) {
    // The source and the old list are written here in the parent, before the limit applies, so
    // only the copy runs into it.
    sourceFile(0, "BIG.ZIP", std::string(20000, 'b'), "Big").flags = kFlagTagged;
    testbbs::writeFile(list(kDest), "OLD.ZIP       Old\r\n");
    // The child has its own copy of the table and of asked, so its findings come back as one
    // string. The files are shared, and the parent checks them afterwards.
    const std::string report = bw::test::inChild(
        [this] {
            const int result = transfer(0, Transfer::Move, kDest, false);
            // This is the system's text for a write beyond the size limit, so it proves that the
            // copy failed for the intended reason.
            const bool told = lastFailure().find("File too large") != std::string::npos;
            return std::string(result == 0 ? "refused" : "copied") + (told ? ", told" : ", not told") +
                   (table[0].tagged() ? ", still tagged" : ", untagged");
        },
        {.fileSizeLimit = 4096});
    EXPECT_EQ(report, "refused, told, untagged");
    EXPECT_FALSE(fs::exists(dir(kDest) + "BIG.ZIP"));
    EXPECT_TRUE(hiddenFiles(kDest).empty()) << "the partial copy is removed";
    EXPECT_EQ(listText(kDest), "OLD.ZIP       Old\r\n");
    EXPECT_EQ(testbbs::readFile(dir(kSource) + "BIG.ZIP"), std::string(20000, 'b'));
}

// The browser's walk over tagged files: the previous result is the next destination.
class BatchChainTest : public CopyMoveTest {
protected:
    // Starts with destination 0, so the first tagged file asks the selector and the later ones
    // reuse the area returned. A refused file still returns the area in a batch, so the walk
    // continues past it.
    int walk(Transfer operation) {
        int destination = 0;
        for (int position = 0; position <= 2; ++position) {
            if (!table[position].tagged() || table[position].name.empty()) continue;
            destination = transfer(position, operation, destination, true);
            // 0 means no destination was chosen or the current area was, so going on would only
            // ask again for each remaining file.
            if (destination == 0) break;
            // copyOrMoveFile leaves the tag on after success, so the caller clears it for a copy.
            // For a move it stays, marking the files that may now be deleted.
            if (operation == Transfer::Copy && table[position].tagged()) untag(table[position]);
        }
        return destination;
    }

    void threeTagged() {
        sourceFile(0, "ONE.ZIP", "one", "First").flags = kFlagTagged;
        sourceFile(1, "TWO.ZIP", "two", "Second").flags = kFlagTagged;
        sourceFile(2, "THREE.ZIP", "three", "Third").flags = kFlagTagged;
    }
};

// Tags are the only record of which files arrived. If the declined TWO.ZIP kept its tag, the
// delete that completes a move would destroy a file that was not copied.
TEST_F(BatchChainTest, AMoveWithTheSecondDeclinedCopiesTheOthersAndSparesIt) {
    threeTagged();
    testbbs::writeFile(dir(kDest) + "TWO.ZIP", "theirs");
    // One answer is enough, since only TWO.ZIP already exists at the destination.
    asked.replaceAnswers = {false};
    EXPECT_EQ(walk(Transfer::Move), kDest);
    EXPECT_EQ(asked.chooserStarts, std::vector<int>{kSource}) << "the destination is asked once";
    EXPECT_EQ(asked.saidStarting("replace?"), std::vector<std::string>{"replace? TWO.ZIP"});
    EXPECT_EQ(testbbs::readFile(dir(kDest) + "ONE.ZIP"), "one");
    EXPECT_EQ(testbbs::readFile(dir(kDest) + "TWO.ZIP"), "theirs");
    EXPECT_EQ(testbbs::readFile(dir(kDest) + "THREE.ZIP"), "three");
    EXPECT_EQ(listText(kDest), "ONE.ZIP       First\r\nTHREE.ZIP     Third\r\n");
    // What is still tagged is what the browser's Delete tagged then deletes.
    EXPECT_TRUE(table[0].tagged());
    EXPECT_FALSE(table[1].tagged());
    EXPECT_TRUE(table[2].tagged());
}

// The selector is asked once for all three files, and no tag remains that a later command could
// act on by mistake.
TEST_F(BatchChainTest, ACopyLeavesEveryCopiedEntryUntagged) {
    threeTagged();
    EXPECT_EQ(walk(Transfer::Copy), kDest);
    EXPECT_EQ(asked.chooserStarts.size(), 1u);
    for (int position = 0; position <= 2; ++position) EXPECT_FALSE(table[position].tagged());
    EXPECT_EQ(listText(kDest), "ONE.ZIP       First\r\nTWO.ZIP       Second\r\nTHREE.ZIP     Third\r\n");
}

// Calls transfer directly to see the result of the first step: 0, the value on which walk()
// breaks. All three tags stay, so the operator can start again with the same selection.
TEST_F(BatchChainTest, ACancelledDestinationEndsTheWalkAtOnce) {
    threeTagged();
    int destination = transfer(0, Transfer::Move, 0, true, 0);
    EXPECT_EQ(destination, 0);
    for (int position = 0; position <= 2; ++position) EXPECT_TRUE(table[position].tagged());
    EXPECT_EQ(listText(kDest), "<none>");
}

}  // namespace
}  // namespace bw::fileops
