// Decodes arbitrary 640-byte records. The record sits at the very end of its
// own allocation so that any read past it is caught; every text must stop at
// its zero byte or at its room, and the paths built from it must hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "bbs/area_record.h"
#include "filelist/list_writer.h"

namespace {

void checkText(const std::string& text, const unsigned char* bytes, std::size_t offset, std::size_t room) {
    const auto* begin = reinterpret_cast<const char*>(bytes + offset);
    std::size_t length = 0;
    while (length < room && begin[length] != '\0') ++length;
    if (text != std::string_view(begin, length)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kSize = bw::kAreaRecordSize;
    // A short input stands for a record whose rest is zero, as the BBS pads them.
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[kSize]());
    std::memcpy(bytes.get(), data, size < kSize ? size : kSize);

    const bw::AreaRecord area = bw::parseAreaRecord(bytes.get());
    checkText(area.name, bytes.get(), 0, 70);
    checkText(area.downloadPath, bytes.get(), 112, 40);
    checkText(area.fileListPath, bytes.get(), 152, 51);
    if (area.number != static_cast<std::int16_t>(bytes[70] | bytes[71] << 8)) std::abort();
    if (area.group != static_cast<std::uint16_t>(bytes[203] | bytes[204] << 8)) std::abort();
    if (area.level != bytes[205] || area.flags != bytes[533]) std::abort();
    if (area.cdRom() != ((bytes[533] & 1) != 0)) std::abort();

    const std::string list = bw::listPathOf(area);
    if (area.fileListPath.empty() ? list != area.downloadPath + "FILES.BBS" : list != area.fileListPath)
        std::abort();
    const std::string backup = bw::backupPathOf(area);
    if (backup.size() < 4 || backup.compare(backup.size() - 4, 4, ".BAK") != 0) std::abort();
    return 0;
}
