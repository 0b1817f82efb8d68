// Applies arbitrary settings lines, one after another, to one Settings. No
// field may ever hold more than its width allows, and a refused line must say
// why. A LoraConfig line looks its path up (stat and directory reads only),
// as it does at start-up.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/settings.h"
#include "core/settings_loader.h"

namespace {

void within(const std::string& field, int width) {
    if (field.size() > static_cast<std::size_t>(width - 1)) std::abort();
}

void checkFields(const bw::Settings& s) {
    within(s.configPath, bw::kConfigPathWidth);
    within(s.bbsDirectory, bw::kBbsDirectoryWidth);
    within(s.noDescription, bw::kNoDescriptionWidth);
    within(s.jpgView, bw::kCommandWidth);
    within(s.archiveShell, bw::kCommandWidth);
    within(s.allFilesList, bw::kListPathWidth);
    within(s.newFilesList, bw::kListPathWidth);
    for (const bw::ArchiverEntry& row : s.archivers) within(row.program, bw::kArchiverProgramWidth);
    const bw::ArchiverEntry& spare = s.archivers[5];
    if (!spare.program.empty() || !spare.type.empty() || !spare.signature.empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    bw::Settings settings;
    std::size_t start = 0;
    while (start <= input.size()) {
        std::size_t end = input.find('\n', start);
        if (end == std::string_view::npos) end = input.size();
        const bw::platform::Result<> applied = bw::applySettingsLine(settings, input.substr(start, end - start));
        if (!applied) {
            const std::string& message = applied.reason();
            if (message.rfind("Error reading BRINDLEW.CFG -> Keyword ", 0) != 0 || message.back() != '\n')
                std::abort();
        }
        checkFields(settings);
        start = end + 1;
    }
    return 0;
}
