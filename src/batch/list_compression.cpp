#include "batch/list_compression.h"

#include "platform/dos_path.h"
#include "platform/files.h"
#include "platform/std_output.h"

namespace bw::batch {
namespace {

// False when the archiver says it failed (by its exit status).
bool packList(const std::string& program, int archiverRow, const ListFile& list, std::string_view role,
              platform::CommandRunner& runner) {
    if (list.failed() || list.hostPath().empty()) {
        platform::writeMessage("\nNot packing the ");
        platform::writeMessage(role);
        platform::writeMessage(": it could not be written.\n");
        platform::flushOutput();
        return true;
    }
    const std::string command = buildArchiverCommand(program, archiverRow, list.hostPath());
    platform::writeMessage("\nExecuting '");
    platform::writeGlyphs(command);
    platform::writeMessage("'\n\n");
    // The archiver writes to the same output; what we wrote must come first.
    platform::flushOutput();
    const int status = runner.run(command);
    if (status == 0) return true;
    platform::writeMessage("Packing the ");
    platform::writeMessage(role);
    platform::writeMessage(" ");
    platform::writeGlyphs(platform::withHostPath(list.dosPath(), list.hostPath()));
    platform::writeMessage(status < 0 ? std::string(" failed: the archiver could not be started.\n")
                                      : " failed: the archiver ended with exit code " + std::to_string(status) +
                                            ".\n");
    platform::flushOutput();
    return false;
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

bool compressLists(const Settings& settings, int archiverRow, std::uint64_t totalNewCount, const ListFile& allFiles,
                   const ListFile& newFiles, platform::CommandRunner& runner) {
    const std::string& program = settings.archivers[static_cast<std::size_t>(archiverRow)].program;
    bool packed = packList(program, archiverRow, allFiles, "all-files list", runner);
    if (totalNewCount > 0) {
        packed = packList(program, archiverRow, newFiles, "new-files list", runner) && packed;
    } else if (!newFiles.hostPath().empty()) {
        platform::removeFile(newFiles.hostPath());
    }
    return packed;
}

}  // namespace bw::batch
