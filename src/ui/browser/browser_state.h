#pragma once
// The area browser's state for one visit of one area, and the shape of its
// commands. Each group of commands lives in its own file and is listed in the
// key table (browser_keys.cpp).
#include <cstdint>
#include <string>

#include "core/session.h"
#include "bbs/area_record.h"
#include "filelist/file_table.h"
#include "filelist/list_on_disk.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "platform/result.h"
#include "ui/screen/screen_layout.h"

namespace bw::ui {

// One list entry to each row of the working window.
constexpr int kBrowserRows = kWorkRows;

// Bit 0 of the changed flag: the table differs from FILES.BBS on disk.
constexpr std::int32_t kListChanged = 1;

struct BrowserState {
    BrowserState(Session& session, int recordPosition_)
        : env(session.env), console(session.console), settings(session.env.settings), table(session.env.table),
          recordPosition(recordPosition_) {}

    Environment& env;
    platform::Console& console;
    const Settings& settings;
    FileTable& table;

    int recordPosition;
    AreaRecord area;   // read once on entry
    int last = 0;      // position of the list's last entry
    int top = 0;       // entries above the window; row 1 shows entry number top + 1
    int row = 1;       // the bar's row, 1..21; the entry under it is number top + row
    std::int32_t changed = 0;    // kListChanged
    // The table could not hold the whole list (too many entries, or a
    // description past its buffer): saving it back would lose lines.
    bool listIncomplete = false;
    // A failure when a list that exists could not be read, with why; the
    // placeholder then stands in for it and nothing is ever written over it.
    platform::Result<> listRead;
    // The list on disk as it was read (or last saved), to tell what another
    // program did to it since.
    ListOnDisk listOnDisk;
    // The list held no entry when the area was opened: the placeholder
    // alone is then nothing the operator made.
    bool openedEmpty = false;
    // What / looked for last in this visit: / proposes it again.
    std::string lastFind;
    // How the visit ends, set by the command that ends it. areaFileMissing:
    // SYSFILE.DAT vanished while a command needed the area selector; the
    // browser leaves at once, without a save question, and the run ends
    // with exit code 1.
    bool leave = false;
    bool areaFileMissing = false;
    // The placeholder was put in during this visit: it stands for an empty
    // list and is never written.
    bool placeholderPut = false;
    // What became of the list when the visit ended, for the selector's status row.
    std::string leftWith;
    // What the last command did, in the status row until the next key.
    std::string status;
    bool statusShown = false;  // the status row holds a status that a redraw must blank

    // The entry under the bar.
    int barPosition() const { return top + row - 1; }
    FileRecord& barEntry() { return table[barPosition()]; }
    void markChanged() { changed |= kListChanged; }
    void tell(std::string text) { status = std::move(text); }
    bool isChanged() const { return flagBit(changed, 0); }
};

// A command of the key table.
using BrowserCommand = void (*)(BrowserState& state);

struct BrowserKeyBinding {
    platform::KeyPress key;  // letters upper case: the dispatcher takes either case
    BrowserCommand command;
};

// Position 0 becomes "DUMMY.TXT" with the noDescription text, and the list
// holds only it: what an empty list shows instead of an empty screen.
void putPlaceholder(BrowserState& state);

// The position of the placeholder put in during this visit, as long as it is
// unchanged; -1 when there is none.
int placeholderPosition(const BrowserState& state);

}  // namespace bw::ui
