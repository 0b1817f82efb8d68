// Every answer a command gives fits the status row whole, with the longest
// name, number and count it can carry: none is ever cut with the more-mark.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fileops/viewers.h"
#include "ui/browser/browser_answers.h"
#include "ui/browser/cd_rom_rule.h"
#include "ui/browser/launch_answer.h"
#include "ui/screen/status_line.h"
#include "ui/browser/transfer_summary.h"

namespace bw::ui {
namespace {

// An 8.3 name, the most entries an area holds, the longest area number and
// the bytes of 2048 files of 4 GiB each.
constexpr const char* kName = "ABCDEFGH.ZIP";
// Four digits, so it also stretches each count and total built from it.
constexpr int kMostEntries = 2048;
// The minus sign makes this six characters, one more than 32767 takes.
constexpr int kLongestNumber = -32768;
// The braces make the first factor 64 bits wide, and with it the whole product: 2048 * 4 GiB is
// 8,796,093,022,208, far past what an int holds.
constexpr std::int64_t kMostBytes = std::int64_t{kMostEntries} * 4 * 1024 * 1024 * 1024;

// A result with just the outcome and the kind set. The kind is "ZIP" for each outcome, so an
// answer that names it has something to print.
fileops::FileIdImport imported(fileops::FileIdOutcome outcome) {
    fileops::FileIdImport import;
    import.outcome = outcome;
    import.kind = "ZIP";
    return import;
}

// A tally of 2048 copied files bound for the area with the longest number. No single name is set
// here; a caller that wants the one-file wording fills in singleName itself.
TransferTally batch(fileops::Transfer operation) {
    TransferTally tally;
    tally.operation = operation;
    tally.destinationNumber = kLongestNumber;
    tally.copied = kMostEntries;
    return tally;
}

// Collects the answers with arguments at their limits, and with the empty or zero ones that pick
// another wording. A new answer function has to be added here, or the width test below doesn't see
// it.
std::vector<std::string> everyAnswer() {
    using fileops::FileIdOutcome;
    std::vector<std::string> answers = {
        deletedOneAnswer(kName, 4294967295LL),
        removedKeepingFileAnswer(kName),
        removedOneAnswer(kName),
        deletedTaggedAnswer(kMostEntries, kMostBytes),
        removedTaggedAnswer(kMostEntries),
        removedTaggedKeepingFilesAnswer(kMostEntries),
        nothingTaggedAnswer("delete"),
        nothingTaggedAnswer("remove"),
        touchedOneAnswer(kName),
        touchedTaggedAnswer(kMostEntries),
        fileIdTaggedAnswer(kMostEntries - 1, kMostEntries),
        fileIdTaggedAnswer(0, 0),
        pictureSizeAnswer(kName, "65535x65535", true, true),
        pictureSizeAnswer(kName, "65535x65535", true, false),
        pictureSizeAnswer(kName, "", true, false),
        pictureSizeAnswer(kName, "", false, false),
        pictureSizeTaggedAnswer(kMostEntries - 1, kMostEntries),
        addedAnswer(0, 0, 0),
        addedAnswer(kMostEntries, kMostEntries - 1, kMostEntries - 1),
        editedAnswer(kName, true),
        editedAnswer(kName, false),
        editedAnswer("", true),
        sortedAnswer("name", true, true),
        sortedAnswer("date", false, false),
        sortedAnswer("", false, false),
        taggedCountAnswer(kMostEntries, "untagged"),
        keptEditsStayAnswer(),
        keptEditsRestoredAnswer(),
        keptEditsDiscardedAnswer(),
        unchangedListAnswer(kName),
        leftSavedAnswer(kLongestNumber, std::string(kName) + " saved: 2048 entries"),
        leftUnsavedAnswer(kLongestNumber),
        cdRomReason(kLongestNumber) + ": tagged entries stay; R removes one",
        cdRomReason(kLongestNumber) + ": its files are not deleted",
        cdRomReason(kLongestNumber) + ": its files keep their dates",
        notListableAnswer(kName, {}),
        notListableAnswer(kName, "ZIP"),
        noFileAnswer(FileRecord{}, "take a FILE_ID.DIZ from"),
    };
    // Each outcome is asked for twice, since the last argument may change the wording and so the
    // length.
    for (const FileIdOutcome outcome : {FileIdOutcome::Found, FileIdOutcome::NoFileIdDiz, FileIdOutcome::NotArchive,
                                        FileIdOutcome::ArchiverNotSet, FileIdOutcome::FileMissing}) {
        answers.push_back(fileIdAnswer(kName, imported(outcome), true));
        answers.push_back(fileIdAnswer(kName, imported(outcome), false));
    }
    for (const auto outcome : {fileops::LaunchOutcome::NotConfigured, fileops::LaunchOutcome::NotJpeg,
                               fileops::LaunchOutcome::JpegWithoutJfif, fileops::LaunchOutcome::FileMissing}) {
        answers.push_back(pictureAnswer(fileops::Launch{outcome, {}, 0, {}}, kName, "view"));
    }
    for (const auto outcome : {fileops::LaunchOutcome::NotConfigured, fileops::LaunchOutcome::NotArchive,
                               fileops::LaunchOutcome::RowNotConfigured, fileops::LaunchOutcome::FileMissing}) {
        answers.push_back(archiveShellAnswer(fileops::Launch{outcome, {}, 0, "LZH"}, kName, "shell"));
    }
    // Four summaries for Copy and four for Move: one named file copied, the same file declined,
    // 2048 files copied, and 1 copied with 2047 declined.
    for (const auto operation : {fileops::Transfer::Copy, fileops::Transfer::Move}) {
        TransferTally single = batch(operation);
        single.singleName = kName;
        answers.push_back(transferSummary(single));
        // A copy of the tally, so that the name stays while the counts swap: nothing copied, one
        // declined.
        TransferTally declined = single;
        declined.copied = 0;
        declined.declined = 1;
        answers.push_back(transferSummary(declined));
        TransferTally all = batch(operation);
        answers.push_back(transferSummary(all));
        // 2047 declined and 1 copied still add up to the 2048 entries an area holds, and put a
        // second count into the text.
        all.declined = kMostEntries - 1;
        all.copied = 1;
        answers.push_back(transferSummary(all));
    }
    return answers;
}

TEST(BrowserAnswers, EveryAnswerFitsTheStatusRowWhole) {
    for (const std::string& answer : everyAnswer()) {
        // An empty answer would pass the width check below, so it is ruled out first.
        EXPECT_FALSE(answer.empty());
        // The answer is printed on failure, which shows at once which text grew too long.
        EXPECT_LE(answer.size(), static_cast<std::size_t>(kStatusWidth)) << answer;
    }
}

// Pins the exact wording: thousands are set off by commas, a count of one takes the singular ("1
// byte", "1 has none"), and the files without a FILE_ID.DIZ are the difference, 6 - 3 = 3. A zero
// picture count is left out, while a zero FILE_ID.DIZ count is written.
TEST(BrowserAnswers, CountsAndBytesAreWrittenAsTheOperatorReadsThem) {
    const struct {
        std::string answer;
        std::string expected;
    } cases[] = {
        {deletedTaggedAnswer(5, 1234567), "5 files deleted: 1,234,567 bytes"},
        {deletedOneAnswer("FOO.ZIP", 1), "FOO.ZIP deleted: 1 byte"},
        {fileIdTaggedAnswer(3, 6), "FILE_ID.DIZ taken for 3 of 6 tagged files; 3 have none"},
        {fileIdTaggedAnswer(0, 1), "FILE_ID.DIZ taken for 0 of 1 tagged file; 1 has none"},
        {addedAnswer(3, 2, 0), "3 files added: 2 with FILE_ID.DIZ"},
        {addedAnswer(1, 0, 1), "1 file added: 0 with FILE_ID.DIZ, 1 with a picture size"},
        {addedAnswer(0, 0, 0), "Nothing unlisted in this directory"},
        {pictureSizeAnswer("SUN.JPG", "640x480", true, true), "640x480 put in front of the description"},
        {fileIdAnswer("DOC.TXT", imported(fileops::FileIdOutcome::NotArchive), false),
         "DOC.TXT is not an archive: no FILE_ID.DIZ to take"},
        {fileIdAnswer("BARE.ZIP", imported(fileops::FileIdOutcome::NoFileIdDiz), false),
         "BARE.ZIP holds no FILE_ID.DIZ: the description stays"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.answer, c.expected);
}

}  // namespace
}  // namespace bw::ui
