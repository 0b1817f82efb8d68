#pragma once
// A directory of the program's own under $TMPDIR (or /tmp), made for one
// piece of work (an archiver that extracts into it) and removed with all it
// holds when that is done, whatever the work left there.
#include <string>

#include "platform/result.h"

namespace bw::platform {

class PrivateDirectory {
public:
    static Result<PrivateDirectory> make();
    PrivateDirectory(PrivateDirectory&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }
    PrivateDirectory& operator=(PrivateDirectory&&) = delete;
    PrivateDirectory(const PrivateDirectory&) = delete;
    ~PrivateDirectory();

    const std::string& path() const { return path_; }

private:
    explicit PrivateDirectory(std::string path) : path_(std::move(path)) {}
    std::string path_;
};

}  // namespace bw::platform
