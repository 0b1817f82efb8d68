#include "batch/list_compression.h"

#include "platform/files.h"
#include "platform/std_output.h"

namespace bw::batch {
namespace {

void packList(const std::string& program, int archiverRow, const ListFile& list, std::string_view role,
              platform::CommandRunner& runner) {
    if (list.failed() || list.hostPath().empty()) {
        platform::writeMessage("\nNot packing the ");
        platform::writeMessage(role);
        platform::writeMessage(": it could not be written.\n");
        platform::flushOutput();
        return;
    }
    const std::string command = buildArchiverCommand(program, archiverRow, list.hostPath());
    platform::writeMessage("\nExecuting '");
    platform::writeGlyphs(command);
    platform::writeMessage("'\n\n");
    // The archiver writes to the same output; what we wrote must come first.
    platform::flushOutput();
    runner.run(command);
}

}  // namespace

std::string archiveBaseName(std::string_view listPath) {
    const std::size_t dot = listPath.rfind('.');
    if (dot == std::string_view::npos) return std::string(listPath);
    const std::size_t separator = listPath.find_last_of("\\/:");
    const std::size_t nameStart = separator == std::string_view::npos ? 0 : separator + 1;
    const bool extensionOfName = dot > nameStart && listPath.size() - dot <= 4;
    return std::string(extensionOfName ? listPath.substr(0, dot) : listPath);
}

std::string_view archiverMoveWords(int archiverRow) {
    switch (archiverRow) {
        case kRowZip: return " -mj ";
        case kRowArj: return " m -e ";
        case kRowRar: return " mf -cfg- ";
        case kRowLzh: return " m ";
        default: return "";
    }
}

std::string buildArchiverCommand(std::string_view program, int archiverRow, std::string_view hostListPath) {
    std::string command(program);
    command += archiverMoveWords(archiverRow);
    command += platform::shellQuote(archiveBaseName(hostListPath));
    command += ' ';
    command += platform::shellQuote(hostListPath);
    return command;
}

void compressLists(const Settings& settings, int archiverRow, std::uint64_t totalNewCount, const ListFile& allFiles,
                   const ListFile& newFiles, platform::CommandRunner& runner) {
    const std::string& program = settings.archivers[static_cast<std::size_t>(archiverRow)].program;
    packList(program, archiverRow, allFiles, "all-files list", runner);
    if (totalNewCount > 0) {
        packList(program, archiverRow, newFiles, "new-files list", runner);
    } else if (!newFiles.hostPath().empty()) {
        platform::removeFile(newFiles.hostPath());
    }
}

}  // namespace bw::batch
