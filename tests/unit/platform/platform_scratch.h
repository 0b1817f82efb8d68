#pragma once
// Small helpers for the host-layer tests: files made in a temporary directory.
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "support/current_directory.h"
#include "support/temp_dir.h"
#include "testbbs/test_bbs.h"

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

using bw::testbbs::readFile;

using bw::test::CurrentDirectory;

}  // namespace bw::platform::test
