/*
 * Turns the counts of a finished copy or move into one status line. transferSummary picks the form
 * by singleName: one file gets a sentence about its single outcome, a walk gets a count of what
 * arrived followed by a tail for each kind of exception. Both forms share the words for the
 * operation and the area.
 */
#include "ui/browser/transfer_summary.h"

#include <algorithm>
#include <vector>

#include "ui/browser/cd_rom_rule.h"
#include "ui/screen/popup.h"
#include "ui/screen/status_line.h"

namespace bw::ui {

namespace {

std::string pastOf(fileops::Transfer operation) { return operation == fileops::Transfer::Move ? "moved" : "copied"; }

std::string areaText(int number) { return "area " + std::to_string(number); }

// `before` + name + `after` within the status row: a long host name gives
// way to the words that say what happened to it.
std::string aroundName(const std::string& before, const std::string& name, const std::string& after) {
    const std::size_t words = before.size() + after.size();
    // The comparison comes before the subtraction because the sizes are unsigned and would wrap
    // around. The name is given at least 12 characters, however long the words are.
    const std::size_t room = kStatusWidth > static_cast<int>(words) ? static_cast<std::size_t>(kStatusWidth) - words : 0;
    return before + fitWithMoreMark(name, std::max<std::size_t>(room, 12)) + after;
}

std::string singleSummary(const TransferTally& t) {
    const std::string past = pastOf(t.operation);
    const std::string area = areaText(t.destinationNumber);
    // The order matters: refusals and declines also leave `copied` at 0, so they must be told
    // before that test returns nothing.
    if (t.refusedByCdRom > 0) return aroundName("", t.singleName, " not " + past + ": " + area + " lies on a CD-ROM");
    if (t.declined > 0) return aroundName("", t.singleName, " not " + past + ": " + area + " keeps the file it had");
    if (t.copied == 0) return {};  // the failure's box said why
    if (t.notDeleted > 0) return aroundName("", t.singleName, " copied to " + area + " but not deleted here");
    return aroundName("", t.singleName, " " + past + " to " + area + (t.fromCdRom ? std::string("; ") + kCdRomKeepsItsFiles : ""));
}

std::string batchSummary(const TransferTally& t) {
    const std::string past = pastOf(t.operation);
    const std::string area = areaText(t.destinationNumber);
    // The short form is for a walk in which refusal was the sole result; otherwise refusals become
    // a tail below.
    if (t.refusedByCdRom > 0 && t.copied == 0 && t.declined == 0 && t.failed == 0)
        return countOf(t.refusedByCdRom, "file", "files") + " not " + past + ": " + area + " lies on a CD-ROM";
    // `copied` includes sources that could not be deleted, which were not moved: 5 copied with 2
    // not deleted gives "3 files moved to area 3; 2 copied only".
    const int reached = t.operation == fileops::Transfer::Move ? t.copied - t.notDeleted : t.copied;
    std::string text = (reached == 0 ? std::string("No file") : countOf(reached, "file", "files")) + " " + past +
                       " to " + area;
    std::vector<std::string> tails;
    if (t.notDeleted > 0) tails.push_back(std::to_string(t.notDeleted) + " copied only");
    if (t.declined > 0) tails.push_back(std::to_string(t.declined) + " not replaced");
    if (t.failed > 0) tails.push_back(std::to_string(t.failed) + " failed");
    if (t.refusedByCdRom > 0) tails.push_back(std::to_string(t.refusedByCdRom) + " refused by a CD-ROM");
    if (t.fromCdRom) tails.push_back(kCdRomKeepsItsFiles);
    for (const auto& tail : tails) text += "; " + tail;
    return text;
}

}  // namespace

std::string transferSummary(const TransferTally& tally) {
    return tally.singleName.empty() ? batchSummary(tally) : singleSummary(tally);
}

}  // namespace bw::ui
