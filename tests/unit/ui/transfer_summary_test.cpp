/*
 * Checks the status line text that sums up a copy or move. Each case fills a tally with counts and
 * flags, and transferSummary turns it into one sentence, naming the file when there is a single
 * one and counting files for a batch. The last test makes the name too long for the line and looks
 * at what gets cut.
 */
#include "ui/browser/transfer_summary.h"

#include <gtest/gtest.h>

#include <string>

#include "ui/screen/status_line.h"

namespace bw::ui {
namespace {

using fileops::Transfer;

// The destination is area 3 unless a case changes it, and the counts are left for the case to fill
// in.
TransferTally single(Transfer operation, const std::string& name) {
    TransferTally tally;
    tally.operation = operation;
    tally.singleName = name;
    tally.destinationNumber = 3;
    return tally;
}

// The single name is left unset, and that is what sets a batch apart from a single file, even when
// only one file was copied.
TransferTally batch(Transfer operation) {
    TransferTally tally;
    tally.operation = operation;
    tally.destinationNumber = 3;
    return tally;
}

TEST(TransferSummary, SaysWhatReachedTheDestinationAndWhyTheRestDidNot) {
    struct Case {
        const char* what;
        TransferTally tally;
        std::string text;
    };
    // Takes the tally by value and returns the changed copy, so each case can be written as one
    // expression in the table.
    auto with = [](TransferTally tally, auto change) {
        change(tally);
        return tally;
    };
    // Files that were copied but not deleted are included in the copied count: with 4 copied and 1
    // not deleted, a batch move reports 3 moved and 1 copied only. Parts with a count of zero are
    // left out, except that a batch with nothing copied says "No file". A single failure gives no
    // text, since its own box has already told it.
    const Case cases[] = {
        {"copy", with(single(Transfer::Copy, "FOO.ZIP"), [](auto& t) { t.copied = 1; }), "FOO.ZIP copied to area 3"},
        {"move", with(single(Transfer::Move, "FOO.ZIP"), [](auto& t) { t.copied = 1; }), "FOO.ZIP moved to area 3"},
        {"move off a CD-ROM",
         with(single(Transfer::Copy, "FOO.ZIP"), [](auto& t) { t.copied = 1; t.fromCdRom = true; }),
         "FOO.ZIP copied to area 3; a CD-ROM area keeps its files"},
        {"into a CD-ROM",
         with(single(Transfer::Move, "FOO.ZIP"), [](auto& t) { t.refusedByCdRom = 1; t.destinationNumber = 5; }),
         "FOO.ZIP not moved: area 5 lies on a CD-ROM"},
        {"replacement declined", with(single(Transfer::Copy, "FOO.ZIP"), [](auto& t) { t.declined = 1; }),
         "FOO.ZIP not copied: area 3 keeps the file it had"},
        {"its box told the failure", with(single(Transfer::Copy, "FOO.ZIP"), [](auto& t) { t.failed = 1; }), ""},
        {"copied, its delete failed",
         with(single(Transfer::Move, "FOO.ZIP"), [](auto& t) { t.copied = 1; t.notDeleted = 1; }),
         "FOO.ZIP copied to area 3 but not deleted here"},
        {"batch copy", with(batch(Transfer::Copy), [](auto& t) { t.copied = 1; }), "1 file copied to area 3"},
        {"batch move", with(batch(Transfer::Move), [](auto& t) { t.copied = 12; }), "12 files moved to area 3"},
        {"batch into a CD-ROM", with(batch(Transfer::Copy), [](auto& t) { t.refusedByCdRom = 3; }),
         "3 files not copied: area 3 lies on a CD-ROM"},
        {"batch off a CD-ROM", with(batch(Transfer::Copy), [](auto& t) { t.copied = 2; t.fromCdRom = true; }),
         "2 files copied to area 3; a CD-ROM area keeps its files"},
        {"batch with everything wrong",
         with(batch(Transfer::Move), [](auto& t) { t.copied = 4; t.notDeleted = 1; t.declined = 2; t.failed = 1; }),
         "3 files moved to area 3; 1 copied only; 2 not replaced; 1 failed"},
        {"batch, every replacement declined", with(batch(Transfer::Copy), [](auto& t) { t.declined = 2; }),
         "No file copied to area 3; 2 not replaced"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(transferSummary(c.tally), c.text);
        // Measures the expected text, which the line above has compared with the real one, so
        // every wording in the table has to fit the status line.
        EXPECT_LE(c.text.size(), static_cast<std::size_t>(kStatusWidth));
    }
}

// A host name may be long; the words that say what happened stay whole.
TEST(TransferSummary, ALongNameGivesWayToTheReason) {
    // The name has 84 characters, and 32767, the largest 16-bit area number, makes the reason as
    // long as a five-digit number can.
    TransferTally tally = single(Transfer::Copy, std::string(80, 'n') + ".ZIP");
    tally.refusedByCdRom = 1;
    tally.destinationNumber = 32767;
    const std::string text = transferSummary(tally);
    EXPECT_EQ(text.size(), static_cast<std::size_t>(kStatusWidth));
    // The 0xAF byte stands where the name was cut, directly before the reason.
    const std::string reason = "\xAF not copied: area 32767 lies on a CD-ROM";
    // Without this check a shorter text would make the unsigned subtraction below wrap round, and
    // substr would throw.
    ASSERT_GE(text.size(), reason.size());
    EXPECT_EQ(text.substr(text.size() - reason.size()), reason);
}

}  // namespace
}  // namespace bw::ui
