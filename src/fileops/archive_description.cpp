#include "fileops/archive_description.h"

#include <vector>

#include "fileops/external_program.h"
#include "fileops/file_id_import.h"
#include "platform/archive_reader.h"

namespace bw::fileops {

bool readableInProgram(std::string_view leadingBytes) { return platform::looksLikeReadableArchive(leadingBytes); }

std::optional<std::string> readArchiveDescription(const std::string& hostPath, std::string* problem) {
    static const std::vector<std::string_view> kNames = {kFileIdDiz, kDescSdi};
    const platform::MemberRead read = platform::readTopLevelMember(hostPath, kNames, kMaxDescriptionMemberBytes);
    if (read.found < 0) {
        // An archive without a description says nothing; one that could not
        // be read (encrypted, cut short, damaged, too much to unpack) says why.
        if (problem != nullptr) *problem = read.error;
        return std::nullopt;
    }
    return descriptionFromDiz(read.bytes);
}

}  // namespace bw::fileops
