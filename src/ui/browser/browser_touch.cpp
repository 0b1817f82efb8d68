/*
 * Re-dates the file under the bar or the files of all tagged entries, once the area's rules allow
 * it. Both commands go through touchEntryFile and sort its outcome into failed, not found, done or
 * nothing to do; the single one reports at once, the tagged one tallies first and reports after
 * its loop.
 */
#include "ui/browser/browser_touch.h"

#include <string>
#include <vector>

#include "ui/browser/browser_answers.h"
#include "ui/browser/browser_files.h"
#include "ui/browser/browser_message.h"
#include "ui/browser/cd_rom_rule.h"
#include "ui/browser/launch_answer.h"

namespace bw::ui {

namespace {

// Whether the area lets its files be re-dated; tells why not when it does not.
bool mayRedate(BrowserState& s) {
    if (areaAllows(s.area, AreaChange::RedateFiles)) return true;
    s.tell(cdRomRefusal(s.area.number, AreaChange::RedateFiles));
    return false;
}

}  // namespace

// Re-dating changes the directory, not the list: the changed flag stays.
void touchEntry(BrowserState& s) {
    if (!mayRedate(s)) return;
    const FileOutcome result = touchEntryFile(s, s.barPosition());
    const std::string& name = s.barEntry().name;
    // Failure is tested first, because the result holds a FileAction to read only when the call
    // succeeded.
    if (!result) {
        showBrowserMessage(s, {"Unable to touch " + name + ": " + result.reason()});
    } else if (wasNotFound(result)) {
        showBrowserMessage(s, {name + " is not in the directory; its date stays as it was."});
    } else if (*result == FileAction::Done) {
        s.tell(touchedOneAnswer(name));
    } else {
        // What remains is an entry for which no file was touched, though nothing failed or was
        // missing.
        s.tell(noFileAnswer(s.barEntry(), "date"));
    }
}

void touchTagged(BrowserState& s) {
    if (!mayRedate(s)) return;
    OutcomeTally tally;
    int touched = 0;
    for (int position = 0; position <= s.last; ++position) {
        FileRecord& entry = s.table[position];
        if (!entry.tagged()) continue;
        const FileOutcome result = touchEntryFile(s, position);
        if (result && *result == FileAction::Done) ++touched;
        tally.count(result, entry.name);
        // The tag goes whatever the outcome, so a file that failed must be tagged again for
        // another try.
        untag(entry);
    }
    s.tell(touchedTaggedAnswer(touched));
    std::vector<std::string> problems;
    if (tally.failed > 0) problems.push_back(tally.failureText("touch") + ".");
    const int missing = tally.notFound;
    if (missing > 0) {
        // With 1 missing the text reads "1 of the tagged files is not in the directory; its date
        // stays as it was."
        problems.push_back(std::to_string(missing) + " of the tagged files " + (missing > 1 ? "are" : "is") +
                           " not in the directory; " +
                           (missing > 1 ? "their dates stay as they were." : "its date stays as it was."));
    }
    if (!problems.empty()) showBrowserMessage(s, problems);
}

}  // namespace bw::ui
