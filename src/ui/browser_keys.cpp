#include "ui/browser_keys.h"

#include <array>

#include "platform/keys.h"
#include "ui/browser_leave.h"
#include "ui/browser_navigation.h"

namespace bw::ui {

namespace {

namespace scan = platform::scan;

constexpr int kCtrlT = 20;

// One row per key. A command group adds its rows here and keeps its code in
// its own file.
constexpr auto kKeyTable = std::to_array<BrowserKeyBinding>({
    {true, scan::F1, showBrowserHelp},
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
    {false, kKeyEscape, leaveArea},
    {false, 'Q', leaveArea},
});

}  // namespace

std::span<const BrowserKeyBinding> browserKeyTable() { return kKeyTable; }

bool dispatchBrowserKey(BrowserState& state, KeyPress key) {
    for (const BrowserKeyBinding& binding : kKeyTable) {
        if (binding.extended == key.extended && binding.code == key.code) {
            binding.command(state, key);
            return true;
        }
    }
    return false;
}

}  // namespace bw::ui
