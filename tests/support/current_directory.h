#pragma once
// Runs a test body in a directory and goes back to the old one afterwards, so
// that the other tests of the same program keep their current directory (the
// archivers, as in the program, work in the current directory).
#include <filesystem>
#include <string>
#include <system_error>

namespace bw::test {

class CurrentDirectory {
public:
    explicit CurrentDirectory(const std::string& directory) : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(directory);
    }
    ~CurrentDirectory() {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
    }
    CurrentDirectory(const CurrentDirectory&) = delete;
    CurrentDirectory& operator=(const CurrentDirectory&) = delete;

private:
    std::filesystem::path previous_;
};

}  // namespace bw::test
