/*
 * Shows one archive member in the text viewer. Its bytes are read into memory, cut to the viewer's
 * limit, wrapped as TextPages and handed to runTextViewer, which keeps control until Esc. A folder
 * or a failed read ends earlier, with the reason as the returned text.
 */
#include "ui/viewer/member_viewer.h"

#include "platform/text_pages.h"
#include "ui/screen/status_line.h"
#include "ui/viewer/text_viewer.h"

namespace bw::ui {
namespace {

constexpr int kBrowserHelpTopic = 20;

std::string megabytes(std::size_t bytes) { return std::to_string(bytes >> 20) + " MB"; }

}  // namespace

std::string viewArchiveMember(platform::Console& console, const Settings& settings, const std::string& helpFilePath,
                              const std::string& hostPath, std::string_view archiveName,
                              const platform::ArchiveListing& listing, std::size_t index) {
    if (index >= listing.members.size()) return {};
    const platform::ArchiveMember& member = listing.members[index];
    if (member.directory) return member.name + " is a folder: it holds no text to view";
    // The one byte beyond the limit tells a longer member from one of exactly kViewedMemberBytes,
    // without relying on the size in the listing.
    const platform::MemberRead read = platform::readMemberAt(hostPath, index, kViewedMemberBytes + 1);
    if (read.found != 0) {
        return member.name + " cannot be read out of " + std::string(archiveName) + ": " +
               (read.error.empty() ? std::string("the archive does not give it") : read.error);
    }
    std::string bytes = read.bytes;
    std::string note;
    if (bytes.size() > kViewedMemberBytes) {
        bytes.resize(kViewedMemberBytes);
        note = "the first " + megabytes(kViewedMemberBytes);
        // The full size is named only when the listing gives one above 0.
        if (member.size > 0) note += " of " + withThousands(member.size) + " bytes";
    }
    platform::TextPages pages = platform::TextPages::ofBytes(std::move(bytes));
    runTextViewer(console, settings, helpFilePath, kBrowserHelpTopic, std::string(archiveName) + ": " + member.name,
                  note, pages);
    return {};
}

}  // namespace bw::ui
