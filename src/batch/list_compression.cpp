#include "batch/list_compression.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "batch/packed_list.h"
#include "platform/dos_path.h"
#include "platform/files.h"
#include "platform/std_output.h"

namespace bw::batch {
namespace {

void tellPackingFailure(std::string_view role, const ListFile& list, const std::string& why) {
    platform::writeMessage("Packing the ");
    platform::writeMessage(role);
    platform::writeMessage(" ");
    platform::writeGlyphs(platform::withHostPath(list.dosPath(), list.hostPath()));
    platform::writeMessage(" failed: ");
    platform::writeGlyphs(why);
    platform::writeMessage(".\n");
    platform::flushOutput();
}

// The archiver is started from a directory of its own: a program named by
// a path relative to the run's directory ("./pack") is named from there.
std::string programFromAnywhere(const std::string& program) {
    if (program.empty() || program.front() == '/' || program.find('/') == std::string::npos) return program;
    std::error_code error;
    const auto here = std::filesystem::current_path(error);
    return error ? program : (here / program).string();
}

struct ListPack {
    std::string_view role;
    ListFile* list = nullptr;
    std::optional<PackedList> packed;  // empty: not packed, the list goes in place as it is
};

// Runs the archiver for one held list; the console shows the command as it
// packs the list beside it, which is what its run in the place amounts to.
// False when the list could not be packed (told on standard output).
bool packList(const std::string& program, int archiverRow, ListPack& pack, platform::CommandRunner& runner,
              const ListPack* earlier = nullptr) {
    const ListFile& list = *pack.list;
    if (list.failed() || list.hostPath().empty()) {
        platform::writeMessage("\nNot packing the ");
        platform::writeMessage(pack.role);
        platform::writeMessage(": it could not be written.\n");
        platform::flushOutput();
        return true;
    }
    platform::writeMessage("\nExecuting '");
    platform::writeGlyphs(buildArchiverCommand(program, archiverRow, list.hostPath()));
    platform::writeMessage("'\n\n");
    // The archiver writes to the same output; what we wrote must come first.
    platform::flushOutput();
    const std::string leaf = list.hostPath().substr(list.hostPath().rfind('/') + 1);
    const std::string command = buildArchiverCommand(programFromAnywhere(program), archiverRow, placedName(leaf));
    platform::Result<PackedList> packed =
        packHeldList(list, command, runner, earlier != nullptr && earlier->packed ? &*earlier->packed : nullptr);
    if (!packed) {
        tellPackingFailure(pack.role, list, packed.reason());
        return false;
    }
    pack.packed.emplace(std::move(*packed));
    return true;
}

// Puts the archive in place of the previous one and takes the list away
// as the archiver would have, beside it; an unpacked list goes in place.
bool putInPlace(ListPack& pack) {
    ListFile& list = *pack.list;
    if (!pack.packed) return list.publish();
    bool inPlace = false;
    const platform::Result<> installed = installPackedList(*pack.packed, list.hostPath(), inPlace);
    if (!installed) tellPackingFailure(pack.role, list, installed.reason());
    if (!inPlace || pack.packed->listLeft) return list.publish() && installed.ok();
    list.abandon();
    // The previous list is gone as the archiver would have moved the new one away.
    platform::removeFile(list.hostPath());
    return installed.ok();
}

}  // namespace

std::string archiveBaseName(std::string_view listPath) {
    const std::size_t dot = listPath.rfind('.');
    if (dot == std::string_view::npos) return std::string(listPath);
    const std::size_t separator = listPath.find_last_of("\\/:");
    const std::size_t nameStart = separator == std::string_view::npos ? 0 : separator + 1;
    // "lists/all.lst" loses the 4 characters of ".lst". "my.dir/all" stays whole because its dot
    // at 2 lies before the name's start at 7, and ".lst" because its dot is the name's start.
    const bool extensionOfName = dot > nameStart && listPath.size() - dot <= 4;
    return std::string(extensionOfName ? listPath.substr(0, dot) : listPath);
}

// The blanks at both ends belong to the words: buildArchiverCommand adds none between them and the
// program or the archive name.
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

bool compressLists(const Settings& settings, int archiverRow, std::uint64_t totalNewCount, ListFile& allFiles,
                   ListFile& newFiles, platform::CommandRunner& runner) {
    const std::string& program = settings.archivers[static_cast<std::size_t>(archiverRow)].program;
    ListPack all{"all-files list", &allFiles, std::nullopt};
    ListPack fresh{"new-files list", &newFiles, std::nullopt};
    bool packed = packList(program, archiverRow, all, runner);
    if (totalNewCount > 0) packed = packList(program, archiverRow, fresh, runner, &all) && packed;
    // Nothing is put in place before both are packed: a run ended meanwhile
    // leaves the previous lists and packed lists as they were.
    packed = putInPlace(all) && packed;
    if (totalNewCount > 0) {
        packed = putInPlace(fresh) && packed;
    } else if (!newFiles.hostPath().empty()) {
        newFiles.abandon();
        platform::removeFile(newFiles.hostPath());
    }
    return packed;
}

}  // namespace bw::batch
