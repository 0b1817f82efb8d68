#include "fileops/picture_probe.h"

#include <cstdio>

#include "platform/file_handle.h"

namespace bw::fileops {

bool isJfifHeader(std::string_view head) {
    return head.size() >= kJfifHeaderBytes && static_cast<unsigned char>(head[0]) == 0xFF &&
           head.substr(6, 5) == std::string_view("JFIF\0", 5);
}

namespace {

// Markers that stand alone, without a length: TEM and the restart markers.
bool isStandalone(int marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7); }

}  // namespace

bool isJfifPicture(const std::string& hostPath) {
    platform::FileHandle file = platform::FileHandle::open(hostPath, "rb");
    if (!file) return false;
    char head[11];
    const std::size_t got = std::fread(head, 1, sizeof head, file.get());
    return isJfifHeader(std::string_view(head, got));
}

std::optional<PictureSize> readBaselineSize(const std::string& hostPath) {
    platform::FileHandle file = platform::FileHandle::open(hostPath, "rb");
    if (!file) return std::nullopt;
    std::FILE* in = file.get();
    if (std::fgetc(in) != 0xFF || std::fgetc(in) != 0xD8) return std::nullopt;
    for (;;) {
        int c = std::fgetc(in);
        if (c != 0xFF) return std::nullopt;  // the end of the file, or something that is no marker
        while (c == 0xFF) c = std::fgetc(in);  // fill bytes
        if (c == EOF) return std::nullopt;
        const int marker = c;
        if (isStandalone(marker)) continue;
        // The start of scan is followed by entropy-coded data, where no
        // segment stands; the end of the image and a stuffed zero end it too.
        if (marker == 0xDA || marker == 0xD9 || marker == 0xD8 || marker == 0x00) return std::nullopt;
        const int high = std::fgetc(in);
        const int low = std::fgetc(in);
        if (high == EOF || low == EOF) return std::nullopt;
        const long length = (static_cast<long>(high) << 8) | low;
        if (length < 2) return std::nullopt;
        if (marker == 0xC0) {
            unsigned char header[5];  // precision, height, width
            if (length < 7 || std::fread(header, 1, sizeof header, in) != sizeof header) return std::nullopt;
            PictureSize size;
            size.height = static_cast<std::uint16_t>((header[1] << 8) | header[2]);
            size.width = static_cast<std::uint16_t>((header[3] << 8) | header[4]);
            return size;
        }
        if (std::fseek(in, length - 2, SEEK_CUR) != 0) return std::nullopt;
    }
}

std::optional<std::string> withPictureSize(const PictureSize& size, std::string_view description) {
    std::string text = std::to_string(size.width) + "x" + std::to_string(size.height) + " ";
    // A second P must not stack the same size in front again.
    if (description.starts_with(text) || description == std::string_view(text).substr(0, text.size() - 1)) {
        return std::string(description);
    }
    if (text.size() + description.size() > static_cast<std::size_t>(kMaxDescriptionLength)) return std::nullopt;
    text += description;
    return text;
}

std::string readPictureSize(const Context& context, const FileTable& table, int position,
                            std::string_view downloadPath) {
    if (!holdsPosition(table, position)) return {};  // no such entry: nothing the caller could store it in
    const FileRecord& record = table[position];

    context.theOperator.showReadingPictureSize(record.name);

    const auto picture = locateAreaFile(context.settings, downloadPath, record.name);
    if (!picture || !isJfifPicture(*picture)) return record.description;
    const auto size = readBaselineSize(*picture);
    if (!size) return record.description;
    auto sized = withPictureSize(*size, record.description);
    return sized ? *sized : record.description;
}

}  // namespace bw::fileops
