#include "fileops/viewers.h"

#include "fileops/archive_type.h"
#include "fileops/external_program.h"
#include "fileops/picture_probe.h"

namespace bw::fileops {

namespace {

std::optional<std::string> entryFile(const Context& context, const FileTable& table, int first, int row,
                                     std::string_view downloadPath) {
    const int position = entryPosition(table, first, row);
    if (position < 0) return std::nullopt;
    return locateAreaFile(context.settings, downloadPath, table[position].name);
}

}  // namespace

void openArchiveShell(const Context& context, const FileTable& table, int first, int row,
                      std::string_view downloadPath) {
    if (!context.settings.archiveShell.empty()) {
        const auto archive = entryFile(context, table, first, row, downloadPath);
        const std::string leading = archive ? readLeadingBytes(*archive) : std::string();
        if (!leading.empty() && recogniseArchiverRow(context.settings, leading, kRowZip) >= 0) {
            context.commands.run(viewerCommand(context.settings.archiveShell, *archive));
        }
    }
}

void viewPicture(const Context& context, const FileTable& table, int first, int row, std::string_view downloadPath) {
    if (!context.settings.jpgView.empty()) {
        const auto picture = entryFile(context, table, first, row, downloadPath);
        if (picture && isJfifPicture(*picture)) context.commands.run(viewerCommand(context.settings.jpgView, *picture));
    }
}

}  // namespace bw::fileops
