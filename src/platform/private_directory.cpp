/*
 * Makes a uniquely named directory for one owner and removes the whole tree when that owner is
 * destroyed.
 */
#include "platform/private_directory.h"

#include <stdlib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace bw::platform {

Result<PrivateDirectory> PrivateDirectory::make() {
    const char* base = std::getenv("TMPDIR");
    // A relative TMPDIR is ignored, so the path stays right if the working directory changes.
    std::string pattern = (base != nullptr && base[0] == '/') ? base : "/tmp";
    while (pattern.size() > 1 && pattern.back() == '/') pattern.pop_back();
    pattern += "/brindlewicket-XXXXXX";
    // mkdtemp makes it 0700: no other user can put a link or a file in it.
    if (::mkdtemp(pattern.data()) == nullptr)
        return failure("cannot make a directory of its own in " + pattern.substr(0, pattern.rfind('/')) + ": " +
                       std::strerror(errno));
    return PrivateDirectory(pattern);
}

PrivateDirectory::~PrivateDirectory() {
    // A moved-from object has an empty path and must remove nothing.
    if (path_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace bw::platform
