#pragma once
// Small helpers for the host-layer tests: files made in a temporary directory.
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "support/temp_dir.h"

namespace bw::platform::test {

// A temporary directory with short ways to fill it.
class ScratchDir {
public:
    const std::string& path() const { return dir_.path(); }
    std::string at(const std::string& relative) const { return dir_.file(relative); }

    void makeDir(const std::string& relative) const { std::filesystem::create_directories(at(relative)); }
    void write(const std::string& relative, const std::string& bytes) const {
        std::ofstream out(at(relative), std::ios::binary | std::ios::trunc);
        out << bytes;
        if (!out) throw std::runtime_error("cannot write " + relative);
    }

private:
    bw::test::TempDir dir_;
};

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs the test body in a directory and returns to the old one after, so that
// other tests in the same program keep their current directory.
class CurrentDirectory {
public:
    explicit CurrentDirectory(const std::string& path) : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(path);
    }
    ~CurrentDirectory() {
        std::error_code ignored;
        std::filesystem::current_path(old_, ignored);
    }
    CurrentDirectory(const CurrentDirectory&) = delete;
    CurrentDirectory& operator=(const CurrentDirectory&) = delete;

private:
    std::filesystem::path old_;
};

}  // namespace bw::platform::test
