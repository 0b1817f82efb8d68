#include "bbs/area_record.h"

#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/files.h"

namespace bw {

namespace {

// Byte positions within one record. The name's 70 bytes end where the number starts, and the two
// paths run on from 112 to 152 to 203, where the group begins. Bytes 72 to 111 and 206 to 532 are
// not read.
constexpr int kNameOffset = 0, kNameRoom = 70;
constexpr int kNumberOffset = 70;
constexpr int kDownloadPathOffset = 112, kDownloadPathRoom = 40;
constexpr int kFileListPathOffset = 152, kFileListPathRoom = 51;
constexpr int kGroupOffset = 203;
constexpr int kLevelOffset = 205;
constexpr int kFlagsOffset = 533;

// The BBS terminates its texts within their room; one that runs on would
// otherwise swallow the next field, so it stops at the room's end.
std::string textAt(const unsigned char* bytes, int offset, int room) {
    // A text that fills its room has no zero byte, so a 70-byte name comes back with all 70
    // characters.
    const auto* begin = reinterpret_cast<const char*>(bytes + offset);
    const void* zero = std::memchr(begin, 0, static_cast<std::size_t>(room));
    const std::size_t length =
        zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - begin) : static_cast<std::size_t>(room);
    return std::string(begin, length);
}

// Low byte first, whatever the host's byte order: 0x34 0x12 gives 0x1234.
std::uint16_t word16At(const unsigned char* bytes, int offset) {
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

std::optional<std::string> hostAreaFile(const BbsLocation& where) {
    return platform::hostPath(where.drives, areaFilePath(where));
}

}  // namespace

// `bytes` must reach at least through offset 533. The number is signed, so FF FF is read as -1,
// while the group stays unsigned.
AreaRecord parseAreaRecord(const unsigned char* bytes) {
    AreaRecord record;
    record.name = textAt(bytes, kNameOffset, kNameRoom);
    record.number = static_cast<std::int16_t>(word16At(bytes, kNumberOffset));
    record.downloadPath = textAt(bytes, kDownloadPathOffset, kDownloadPathRoom);
    record.fileListPath = textAt(bytes, kFileListPathOffset, kFileListPathRoom);
    record.group = word16At(bytes, kGroupOffset);
    record.level = bytes[kLevelOffset];
    record.flags = bytes[kFlagsOffset];
    return record;
}

std::string areaFilePath(const BbsLocation& where) { return where.bbsDirectory + "SYSFILE.DAT"; }

bool areaFileExists(const BbsLocation& where) {
    const auto host = hostAreaFile(where);
    return host && platform::isOrdinaryFile(*host);
}

int countAreaRecords(const BbsLocation& where) {
    const auto host = hostAreaFile(where);
    if (!host) return 0;
    const auto info = platform::statFile(*host);
    if (!info || info->size <= 0) return 0;
    // The division drops an incomplete record at the end: a file two and a half records long
    // counts as 2.
    const std::int64_t count = info->size / kAreaRecordSize;
    return count > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(count);
}

// Each call opens and measures the file again, so a loop over many records is better served by one
// AreaFile. A position outside the file gives a blank record.
AreaRecord readAreaRecord(const BbsLocation& where, int recordPosition) {
    AreaFile file(where);
    return file.read(recordPosition);
}

// No separator is added: the download path must end in one, as "C:\GAMES\" does to give
// "C:\GAMES\FILES.BBS".
std::string listPathOf(const AreaRecord& area) {
    return area.fileListPath.empty() ? area.downloadPath + "FILES.BBS" : area.fileListPath;
}

AreaFile::AreaFile(const BbsLocation& where, AreaReading reading) : reading_(reading) {
    const auto host = hostAreaFile(where);
    if (!host || !platform::isOrdinaryFile(*host)) return;
    file_ = platform::FileHandle::open(*host, "rb");
    if (!file_) return;
    // No read-ahead: each record comes from the file as it is at that moment,
    // so one that shrank meanwhile is seen as short, not served from a buffer.
    std::setvbuf(file_.get(), nullptr, _IONBF, 0);
    if (std::fseek(file_.get(), 0, SEEK_END) != 0) {
        lastRead_ = platform::failure(std::strerror(errno));
    } else {
        const long length = std::ftell(file_.get());
        if (length < 0) lastRead_ = platform::failure(std::strerror(errno));
        if (length > 0) {
            const long count = length / kAreaRecordSize;
            count_ = count > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                            : static_cast<int>(count);
            trailingBytes_ = static_cast<int>(length % kAreaRecordSize);
        }
    }
}

namespace {

// A scan's records come 64 to a read (40 KiB).
constexpr int kRecordsPerBlock = 64;

}  // namespace

bool AreaFile::readBlockFrom(int recordPosition) {
    blockFirst_ = recordPosition;
    blockRecords_ = 0;
    const int records = std::min(kRecordsPerBlock, count_ - recordPosition + 1);
    block_.resize(static_cast<std::size_t>(records) * kAreaRecordSize);
    const auto offset = static_cast<off_t>(recordPosition - 1) * kAreaRecordSize;
    std::size_t got = 0;
    while (got < block_.size()) {
        const ssize_t n = ::pread(::fileno(file_.get()), block_.data() + got, block_.size() - got,
                                  offset + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    // The whole records read; a record the file no longer holds whole, or
    // one a read error kept out, is read alone and told as it always is.
    blockRecords_ = static_cast<int>(got / kAreaRecordSize);
    return blockRecords_ > 0;
}

AreaRecord AreaFile::read(int recordPosition) {
    lastRead_ = platform::Result<>();
    if (!file_ || recordPosition < 1 || recordPosition > count_) return AreaRecord{};
    if (reading_ == AreaReading::InBlocks) {
        const bool inBlock = recordPosition >= blockFirst_ && recordPosition < blockFirst_ + blockRecords_;
        if (inBlock || readBlockFrom(recordPosition)) {
            const auto at = static_cast<std::size_t>(recordPosition - blockFirst_) * kAreaRecordSize;
            return parseAreaRecord(reinterpret_cast<const unsigned char*>(block_.data() + at));
        }
    }
    const auto offset = static_cast<off_t>(recordPosition - 1) * kAreaRecordSize;
    unsigned char bytes[kAreaRecordSize];
    // One call a record (a scan reads thousands). The file may have shrunk
    // since it was counted: a short read is no record.
    std::size_t got = 0;
    while (got < sizeof bytes) {
        const ssize_t n = ::pread(::fileno(file_.get()), bytes + got, sizeof bytes - got,
                                  offset + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) lastRead_ = platform::failure(std::strerror(errno));
        if (n <= 0) return AreaRecord{};
        got += static_cast<std::size_t>(n);
    }
    return parseAreaRecord(bytes);
}

}  // namespace bw
