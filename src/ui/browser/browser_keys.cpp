/*
 * Turns one key press into one browser command by searching a constant table of keys and functions
 * from the top. Several keys may share a command, as the space bar, T and Ins do, but a key needs
 * a single row: the first match wins and a later duplicate would never run. Commands receive only
 * the state and hand nothing back, so their effects show up there, as when leaveArea sets the
 * leave flag.
 */
#include "ui/browser/browser_keys.h"

#include <array>

#include "platform/keys.h"
#include "ui/browser/browser_delete.h"
#include "ui/browser/browser_edit.h"
#include "ui/browser/browser_file_commands.h"
#include "ui/browser/browser_file_viewer.h"
#include "ui/browser/browser_find.h"
#include "ui/browser/browser_leave.h"
#include "ui/browser/browser_navigation.h"
#include "ui/browser/browser_save.h"
#include "ui/browser/browser_sort.h"
#include "ui/browser/browser_summary.h"
#include "ui/browser/browser_tag_patterns.h"
#include "ui/browser/browser_touch.h"

namespace bw::ui {

namespace {

namespace key = platform::key;
namespace scan = platform::scan;
using platform::extendedKey;
using platform::ordinaryKey;

// One row per key. A command group adds its rows here and keeps its code in
// its own file.
constexpr auto kKeyTable = std::to_array<BrowserKeyBinding>({
    {extendedKey(scan::F1), showBrowserHelp},
    {extendedKey(scan::F2), saveList},
    {extendedKey(scan::F3), viewEntryFile},
    {extendedKey(scan::Up), moveUp},
    {extendedKey(scan::Down), moveDown},
    {extendedKey(scan::PgUp), pageUp},
    {extendedKey(scan::PgDn), pageDown},
    {extendedKey(scan::Home), moveHome},
    {extendedKey(scan::End), moveEnd},
    {extendedKey(scan::AltT), tagAll},
    {ordinaryKey(key::CtrlT), untagAll},
    {ordinaryKey(' '), toggleTagAndMoveDown},
    {ordinaryKey('T'), toggleTagAndMoveDown},
    {extendedKey(scan::Ins), toggleTagAndMoveDown},
    {ordinaryKey('+'), tagMatching},
    {ordinaryKey('-'), untagMatching},
    {ordinaryKey('*'), invertTags},
    {ordinaryKey('/'), findName},
    {extendedKey(scan::AltD), deleteTagged},
    {extendedKey(scan::AltR), removeTagged},
    {extendedKey(scan::AltF), touchTagged},
    {extendedKey(scan::Del), deleteEntry},
    {ordinaryKey(key::Enter), editEntryDescription},
    {ordinaryKey('?'), showAreaSummary},
    {ordinaryKey('D'), deleteEntry},
    {ordinaryKey('R'), removeEntry},
    {ordinaryKey('F'), touchEntry},
    {ordinaryKey('S'), sortList},
    {extendedKey(scan::AltC), copyTagged},
    {extendedKey(scan::AltM), moveTagged},
    {extendedKey(scan::AltP), readTaggedPictureSizes},
    {extendedKey(scan::AltI), importTaggedFileIds},
    {ordinaryKey('C'), copyEntry},
    {ordinaryKey('M'), moveEntry},
    {ordinaryKey('O'), addUnlistedFiles},
    {ordinaryKey('I'), importEntryFileId},
    {ordinaryKey('P'), readEntryPictureSize},
    {ordinaryKey('V'), viewEntryPicture},
    {ordinaryKey('A'), openEntryArchive},
    {ordinaryKey(key::Esc), leaveArea},
    {ordinaryKey('Q'), leaveArea},
});

}  // namespace

bool dispatchBrowserKey(BrowserState& state, platform::KeyPress pressed) {
    // Folding the case here lets one row serve both q and Q. A letter row must therefore be
    // written as a capital, since a small letter in the table would never be matched.
    const platform::KeyPress key = pressed.upperCase();
    for (const BrowserKeyBinding& binding : kKeyTable) {
        if (binding.key == key) {
            binding.command(state);
            // True says only that a command was bound and has run, not that it achieved anything:
            // a search cancelled at its prompt still ends here. The search stops at once, so one
            // press never runs two commands.
            return true;
        }
    }
    return false;
}

}  // namespace bw::ui
