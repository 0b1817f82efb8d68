/*
 * Makes a uniquely named directory and, at the end, restores the owner's permissions throughout
 * before deleting it.
 */
#include "support/temp_dir.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace bw::test {

TempDir::TempDir() {
    const char* tmp = std::getenv("TMPDIR");
    std::string base = (tmp != nullptr && *tmp != '\0') ? tmp : "/tmp";
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    // mkdtemp replaces the six X in this buffer, so pattern holds the real name afterwards.
    std::string pattern = base + "/bw-test-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary directory under " + base + ": " + std::strerror(errno));
    path_ = pattern;
}

namespace {

// A test may have taken permissions away; give them back so the tree goes.
void makeRemovable(const std::filesystem::path& directory) {
    std::error_code ignored;
    // This comes before the listing, which needs read and search permission on the directory.
    std::filesystem::permissions(directory, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
    for (std::filesystem::directory_iterator it(directory, ignored), end; it != end; it.increment(ignored)) {
        // Links are not followed, so permissions outside the tree stay as they are.
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) makeRemovable(it->path());
    }
}

}  // namespace

// Errors are dropped, since an exception leaving a destructor would end the program.
TempDir::~TempDir() {
    std::error_code ignored;
    makeRemovable(path_);
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace bw::test
