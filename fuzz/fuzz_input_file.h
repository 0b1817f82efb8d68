#pragma once
// For targets whose parser reads a file: the fuzz input goes into one file in
// a private temporary directory, made once and removed when the run ends.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/file_handle.h"

namespace bw::fuzz {

inline std::string& privateDirectory() {
    static std::string directory;
    return directory;
}

// The path of `fileName` in the private directory.
inline std::string inputFilePath(const char* fileName) {
    if (privateDirectory().empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "bw-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        privateDirectory() = pattern;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(privateDirectory(), ignored);
        });
    }
    return privateDirectory() + "/" + fileName;
}

inline void writeInputFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    platform::FileHandle file = platform::FileHandle::open(path, "wb");
    if (!file) std::abort();
    if (size != 0 && std::fwrite(data, 1, size, file.get()) != size) std::abort();
    if (!file.close()) std::abort();
}

}  // namespace bw::fuzz
