#pragma once
// What the browser does to one entry's file on disk: delete it, or give it
// the current date and time. Move (copy, then delete) uses these as well.
#include <string>

#include "platform/result.h"
#include "ui/browser/browser_state.h"

namespace bw::ui {

enum class FileAction {
    Done,      // deleted, or touched and its new date stored
    Skipped,   // nothing to act on: an entry of size 0, or one without a name
    NotFound,  // the file is not in the area's directory (any more)
};
// What was done, or the host's reason for refusing a file that is there.
using FileOutcome = platform::Result<FileAction>;

inline bool wasNotFound(const FileOutcome& outcome) { return outcome && *outcome == FileAction::NotFound; }

// What a command over the tagged entries met, told in one message at its end.
struct OutcomeTally {
    int failed = 0;
    int notFound = 0;
    std::string firstFailure;  // "NAME: reason"

    void count(const FileOutcome& outcome, const std::string& name) {
        if (!outcome) {
            if (failed++ == 0) firstFailure = name + ": " + outcome.reason();
        } else if (wasNotFound(outcome)) {
            ++notFound;
        }
    }
    // "Unable to <verb> N of the tagged files (first failure[, ...])"
    std::string failureText(const std::string& verb) const {
        return "Unable to " + verb + " " + std::to_string(failed) + " of the tagged files (" + firstFailure +
               (failed > 1 ? ", ..." : "") + ")";
    }
};

// Deletes downloadPath + name when the entry's size is above 0. The file is
// looked up without regard to case; a name that is not a plain file name
// never reaches the file system.
FileOutcome deleteEntryFile(const BrowserState& state, int position);

// Sets the file's last-write time to now and stores its new date word in
// the entry. A file that is not in the directory leaves the date as it was.
FileOutcome touchEntryFile(BrowserState& state, int position);

}  // namespace bw::ui
