#pragma once
// The description an archive carries for itself, read in the program: its
// FILE_ID.DIZ at the top level, or else its DESC.SDI, from any archive the
// program reads itself (ZIP, LZH, RAR, 7z, CAB). ARJ is not among them.
#include <optional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace bw::fileops {

constexpr std::string_view kDescSdi = "DESC.SDI";

// More raw bytes than any description could need, however its lines end; a
// member of gigabytes costs no more than this.
constexpr std::size_t kMaxDescriptionMemberBytes = 64 * 1024;

// Whether the file's first bytes show an archive the program reads itself.
bool readableInProgram(std::string_view leadingBytes);

// The description from the archive at `hostPath` (FILE_ID.DIZ first, then
// DESC.SDI, names compared without regard to case, members in folders not
// counted), or nullopt when it has neither; a failure saying why when the
// archive could not be read (encrypted, cut short, damaged, too much to
// unpack).
platform::Result<std::optional<std::string>> readArchiveDescription(const std::string& hostPath);

}  // namespace bw::fileops
