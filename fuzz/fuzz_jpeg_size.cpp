// Reads the picture size of arbitrary files. A size, when one is found, must
// be the one in a baseline frame header that lies wholly inside the file, and
// the size text must never take a description past its room.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "filelist/file_table.h"
#include "fuzz_input_file.h"
#include "fileops/picture_probe.h"

namespace {

const std::string& pictureFile() {
    static const std::string path = bw::fuzz::inputFilePath("PICTURE.JPG");
    return path;
}

bool frameHeaderWith(const std::uint8_t* data, std::size_t size, const bw::fileops::PictureSize& found) {
    for (std::size_t at = 2; at + 8 < size; ++at) {
        if (data[at] != 0xFF || data[at + 1] != 0xC0) continue;
        const unsigned height = data[at + 5] << 8 | data[at + 6];
        const unsigned width = data[at + 7] << 8 | data[at + 8];
        if (height == found.height && width == found.width) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = pictureFile();
    bw::fuzz::writeInputFile(path, data, size);

    const bool jfif = bw::fileops::isJfifPicture(path);
    const bool expected = size >= 11 && data[0] == 0xFF && data[6] == 'J' && data[7] == 'F' && data[8] == 'I' &&
                          data[9] == 'F' && data[10] == 0;
    if (jfif != expected) std::abort();

    const auto found = bw::fileops::readBaselineSize(path);
    if (!found) return 0;
    if (size < 2 || data[0] != 0xFF || data[1] != 0xD8) std::abort();
    if (!frameHeaderWith(data, size, *found)) std::abort();

    for (std::size_t length : {std::size_t{0}, std::size_t{1520}, std::size_t{bw::kMaxDescriptionLength}}) {
        const std::string description(length, 'd');
        const auto text = bw::fileops::withPictureSize(*found, description);
        if (text && (text->size() > static_cast<std::size_t>(bw::kMaxDescriptionLength) ||
                     text->compare(text->size() - length, length, description) != 0))
            std::abort();
        if (!text && length == 0) std::abort();
    }
    return 0;
}
