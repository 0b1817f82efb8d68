#include "fileops/archive_description.h"

#include <vector>

#include "fileops/external_program.h"
#include "fileops/file_id_import.h"
#include "platform/archive_reader.h"

namespace bw::fileops {

bool readableInProgram(std::string_view leadingBytes) { return platform::looksLikeReadableArchive(leadingBytes); }

platform::Result<std::optional<std::string>> readArchiveDescription(const std::string& hostPath) {
    static const std::vector<std::string_view> kNames = {kFileIdDiz, kDescSdi};
    const platform::MemberRead read = platform::readTopLevelMember(hostPath, kNames, kMaxDescriptionMemberBytes);
    if (read.found < 0) {
        // An archive without a description says nothing; one that could not
        // be read says why.
        if (!read.error.empty()) return platform::failure(read.error);
        return std::optional<std::string>{};
    }
    return std::optional<std::string>{descriptionFromDiz(read.bytes)};
}

}  // namespace bw::fileops
