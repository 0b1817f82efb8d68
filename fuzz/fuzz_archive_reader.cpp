// Reads arbitrary files as archives: listing and the FILE_ID.DIZ search must
// end, never read more of a member than the bound, and agree on whether the
// file opened at all.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fileops/archive_description.h"
#include "fuzz_input_file.h"
#include "platform/archive_reader.h"

namespace {

const std::string& archiveFile() {
    static const std::string path = bw::fuzz::inputFilePath("INPUT.ARC");
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = archiveFile();
    bw::fuzz::writeInputFile(path, data, size);

    constexpr std::size_t kBound = 100;
    const std::vector<std::string_view> names = {"FILE_ID.DIZ", "DESC.SDI"};
    const bw::platform::MemberRead read = bw::platform::readTopLevelMember(path, names, kBound);
    if (read.bytes.size() > kBound) std::abort();
    if (read.found < -1 || read.found >= static_cast<int>(names.size())) std::abort();
    if (read.found >= 0 && !read.opened) std::abort();
    if (!read.opened && read.error.empty()) std::abort();

    const auto listing = bw::platform::listArchive(path, bw::platform::ArchiveCheck::Contents, 64);
    if (listing && listing->members.size() > 64) std::abort();
    if (!listing && listing.reason().empty()) std::abort();

    if (const auto description = bw::fileops::readArchiveDescription(path); description && *description) {
        if ((*description)->size() > 1535) std::abort();
    }
    return 0;
}
