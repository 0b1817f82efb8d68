#include "ui/help_viewer.h"

namespace bw::ui {

// Placeholder until the help viewer lands.
void showHelpTopic(platform::Console&, const Settings&, const std::string&, int) {}
bool printHelpTopicPlain(const std::string&, int) { return false; }

}  // namespace bw::ui
