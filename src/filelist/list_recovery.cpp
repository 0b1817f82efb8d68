#include "filelist/list_recovery.h"

#include "platform/files.h"

namespace bw {

namespace {

constexpr std::string_view kBackupExtension = ".BAK";
constexpr std::string_view kRecoveryExtension = ".REC";

// The recovery file read through the loader: an area whose list it is.
AreaRecord recoveryArea(const AreaRecord& area) {
    AreaRecord copy = area;
    copy.fileListPath = recoveryPathOf(area);
    return copy;
}

}  // namespace

std::string recoveryPathOf(const AreaRecord& area) {
    std::string path = backupPathOf(area);
    if (path.size() >= kBackupExtension.size()) path.resize(path.size() - kBackupExtension.size());
    path += kRecoveryExtension;
    return path;
}

SaveResult writeRecoveryFile(const platform::DriveTable& drives, const AreaRecord& area, const FileTable& table,
                             int last, std::string_view noDescription) {
    SaveResult result;
    const std::string dosPath = recoveryPathOf(area);
    const auto host = platform::hostPath(drives, dosPath);
    if (!host) {
        result.error = "Cannot find the place of " + dosPath;
        return result;
    }
    platform::AtomicFile file(*host);
    platform::Result<> written = file.open();
    if (written) written = file.write(formatFileList(table, last, noDescription));
    if (written) written = file.commit();
    if (!written) {
        result.error = "Cannot write " + dosPath + (written.reason().empty() ? "" : ": " + written.reason());
        return result;
    }
    result.ok = true;
    return result;
}

bool recoveryFileExists(const platform::DriveTable& drives, const AreaRecord& area) {
    const auto host = platform::hostPath(drives, recoveryPathOf(area));
    return host && platform::isOrdinaryFile(*host);
}

LoadResult loadRecoveryFile(const platform::DriveTable& drives, const AreaRecord& area,
                            std::string_view noDescription, FileTable& table) {
    return loadFileList(drives, recoveryArea(area), noDescription, table);
}

platform::Result<> removeRecoveryFile(const platform::DriveTable& drives, const AreaRecord& area) {
    const auto host = platform::hostPath(drives, recoveryPathOf(area));
    if (!host || !platform::isOrdinaryFile(*host)) return {};
    return platform::removeFile(*host);
}

}  // namespace bw
