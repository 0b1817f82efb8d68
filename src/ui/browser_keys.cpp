/*
 * Maps each key the area browser understands to one command and runs it. The table is plain data,
 * fixed at compile time, and the dispatcher walks it in order and calls the first row that fits.
 * Commands report nothing back through here; what they change, they change in the shared state.
 */
#include "ui/browser_keys.h"

#include <array>

#include "platform/keys.h"
#include "ui/browser_delete.h"
#include "ui/browser_edit.h"
#include "ui/browser_file_commands.h"
#include "ui/browser_leave.h"
#include "ui/browser_navigation.h"
#include "ui/browser_save.h"
#include "ui/browser_sort.h"
#include "ui/browser_summary.h"
#include "ui/browser_touch.h"

namespace bw::ui {

namespace {

namespace scan = platform::scan;

// Control characters carry the letter's place in the alphabet, and T is the twentieth. It arrives
// as an ordinary character, so its row has extended false.
constexpr int kCtrlT = 20;

// One row per key. A command group adds its rows here and keeps its code in
// its own file.
constexpr auto kKeyTable = std::to_array<BrowserKeyBinding>({
    {true, scan::F1, showBrowserHelp},
    {true, scan::F2, saveList},
    {true, scan::Up, moveUp},
    {true, scan::Down, moveDown},
    {true, scan::PgUp, pageUp},
    {true, scan::PgDn, pageDown},
    {true, scan::Home, moveHome},
    {true, scan::End, moveEnd},
    {true, scan::AltT, tagAll},
    {false, kCtrlT, untagAll},
    {false, ' ', toggleTagAndMoveDown},
    {false, 'T', toggleTagAndMoveDown},
    {true, scan::AltD, deleteTagged},
    {true, scan::AltR, removeTagged},
    {true, scan::AltF, touchTagged},
    {true, scan::Del, deleteEntry},
    {false, kKeyEnter, editEntryDescription},
    {false, '?', showAreaSummary},
    {false, 'D', deleteEntry},
    {false, 'R', removeEntry},
    {false, 'F', touchEntry},
    {false, 'S', sortList},
    {true, scan::AltC, copyTagged},
    {true, scan::AltM, moveTagged},
    {true, scan::AltP, readTaggedPictureSizes},
    {true, scan::AltI, importTaggedFileIds},
    {false, 'C', copyEntry},
    {false, 'M', moveEntry},
    {false, 'O', addUnlistedFiles},
    {false, 'I', importEntryFileId},
    {false, 'P', readEntryPictureSize},
    {false, 'V', viewEntryPicture},
    {false, 'A', openEntryArchive},
    {false, kKeyEscape, leaveArea},
    {false, 'Q', leaveArea},
});

}  // namespace

// Both the extended flag and the code must match, because scan codes and characters share the same
// numbers. Letters compare exactly, so 'd' finds no row unless it was raised to 'D' before the
// call.
bool dispatchBrowserKey(BrowserState& state, KeyPress key) {
    for (const BrowserKeyBinding& binding : kKeyTable) {
        if (binding.extended == key.extended && binding.code == key.code) {
            binding.command(state);
            // True means a row was found, even if its command changed nothing.
            return true;
        }
    }
    return false;
}

}  // namespace bw::ui
