#include "ui/interactive.h"

namespace bw::ui {

// Placeholder until the selector and browser land.
int runInteractive(App&) { return 0; }

}  // namespace bw::ui
