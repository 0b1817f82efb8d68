#pragma once
// The browser's commands that hand a file, or each tagged file, to the file
// operations (copy and move, the FILE_ID.DIZ import, the picture probes, the
// viewers) and decide what to do with the result, and the directory scan
// that adds the files the list does not name.
#include "fileops/context.h"
#include "ui/browser/browser_state.h"

namespace bw::ui {

// The four tell in the status row what reached the destination and what did
// not, and why ("FOO.ZIP not copied: area 5 lies on a CD-ROM").
//
// C: copies the entry under the bar into an area chosen in the selector.
void copyEntry(BrowserState& state);
// M: the same copy; when it was made, deletes the file and removes the entry
// without asking (Delete with the answer given). From a CD-ROM area it is C,
// and its chooser says why.
void moveEntry(BrowserState& state);
// Alt-C: copies every tagged file, asking for the destination once, and
// untags each one copied. A cancelled destination ends the walk.
void copyTagged(BrowserState& state);
// Alt-M: the walk of Alt-C, then Delete tagged without asking, unless the
// walk was cancelled (then everything copied so far stays in both areas).
// From a CD-ROM area it is Alt-C, and its chooser says why.
void moveTagged(BrowserState& state);

// I: the FILE_ID.DIZ of the file under the bar as its description.
void importEntryFileId(BrowserState& state);
// Alt-I: the same for every tagged file; each one that got a new description is untagged.
void importTaggedFileIds(BrowserState& state);
// P: the picture's width and height in front of the description.
void readEntryPictureSize(BrowserState& state);
// Alt-P: the same for every tagged entry; each one that changed is untagged.
void readTaggedPictureSizes(BrowserState& state);
// V: the picture in JPG-View.
void viewEntryPicture(BrowserState& state);
// A: the archive in ArchiveShell.
void openEntryArchive(BrowserState& state);

// O: every file of the area's directory that the list does not name (FILES.BBS
// and FILES.BAK aside) is appended, named in upper case, with its FILE_ID.DIZ,
// or else the noDescription text with the picture size in front when it is a
// picture. What the table has no room for is counted and told.
void addUnlistedFiles(BrowserState& state);

// The file operations' view of the browser: its settings and external
// programs, the archivers extracting into the current directory, and the
// operator they ask (a BrowserOperator on the same state).
fileops::Context fileOperationsContext(BrowserState& state, fileops::Operator& theOperator);

// After an external program the cursor stays hidden, as everywhere in the browser.
void hideCursor(BrowserState& state);

}  // namespace bw::ui
