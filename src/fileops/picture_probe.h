#pragma once
// JFIF pictures: the test that a file is one, and the reader that puts the
// picture's width and height in front of its description.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fileops/context.h"

namespace bw::fileops {

// First byte 0xFF and "JFIF" with a zero byte at offsets 6 to 10. A shorter
// file, or one that cannot be opened, is no JFIF picture.
bool isJfifPicture(const std::string& hostPath);
// The same test on a file's first bytes (11 are enough).
bool isJfifHeader(std::string_view leadingBytes);
constexpr std::size_t kJfifHeaderBytes = 11;

struct PictureSize {
    std::uint16_t width = 0;
    std::uint16_t height = 0;
};

// The size in the baseline frame header (0xFF 0xC0), found by walking the
// segments by their lengths from the start-of-image marker, fill bytes before
// a marker skipped. The walk ends without a size at the start of scan, at the
// end of the picture or the file, and at anything that is no marker: a
// thumbnail inside an Exif block is skipped with its block, and a progressive
// picture has no baseline frame.
std::optional<PictureSize> readBaselineSize(const std::string& hostPath);

// "640x480 " in front of the description; the description as it is when it
// already begins with that size text (or is only that text); nullopt when the
// result would be longer than a description holds.
std::optional<std::string> withPictureSize(const PictureSize& size, std::string_view description);

// Tells the operator that it reads the picture's size (for every call,
// before the file is looked at), and returns the entry's description with the size text in
// front when the file is a JFIF picture with a baseline frame; otherwise, and
// when the size would not fit, the description unchanged. The table is not
// changed; the caller compares and stores.
std::string readPictureSize(const Context& context, const FileTable& table, int position,
                            std::string_view downloadPath);

}  // namespace bw::fileops
