#pragma once
// SYSFILE.DAT: the BBS's file-area definitions, 640-byte records addressed by
// their 1-based recordPosition. Read only; never written.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/dos_path.h"
#include "platform/file_handle.h"
#include "platform/result.h"

namespace bw {

constexpr int kAreaRecordSize = 640;

struct AreaRecord {
    std::string name;          // offset 0, room 70
    std::int16_t number = 0;   // offset 70
    std::string downloadPath;  // offset 112, room 40; DOS form, ends in a backslash
    std::string fileListPath;  // offset 152, room 51; empty: downloadPath + "FILES.BBS"
    std::uint16_t group = 0;   // offset 203
    std::uint8_t level = 0;    // offset 205
    std::uint8_t flags = 0;    // offset 533, bit 0 cdRom
    bool cdRom() const { return (flags & 1) != 0; }
};

// Decodes one record; texts are cut at their room when not terminated.
AreaRecord parseAreaRecord(const unsigned char* bytes);

// Where the BBS keeps SYSFILE.DAT.
struct BbsLocation {
    const platform::DriveTable& drives;
    std::string bbsDirectory;  // DOS form, empty or ending in a backslash
};

// bbsDirectory + "SYSFILE.DAT" (DOS form).
std::string areaFilePath(const BbsLocation& where);
bool areaFileExists(const BbsLocation& where);
int countAreaRecords(const BbsLocation& where);

// Reads one record. A record that is not there (past the end, file missing)
// gives an area with empty texts and zero numbers.
AreaRecord readAreaRecord(const BbsLocation& where, int recordPosition);

// The area's list: fileListPath, or downloadPath + "FILES.BBS" (DOS form).
std::string listPathOf(const AreaRecord& area);

// Keeps SYSFILE.DAT open and reads records on demand (the selector, the batch scan).
// How an AreaFile reads its records: each from the file as it is when it is
// asked for (the manager, which reads one now and then), or a block of many
// records at a time, for a scan that reads every record in its order.
enum class AreaReading { RecordByRecord, InBlocks };

class AreaFile {
public:
    explicit AreaFile(const BbsLocation& where, AreaReading reading = AreaReading::RecordByRecord);
    bool isOpen() const { return static_cast<bool>(file_); }
    int count() const { return count_; }
    // The bytes behind the last whole record: a file cut inside a record.
    int trailingBytes() const { return trailingBytes_; }
    // recordPosition 1..count(); outside gives an empty record.
    AreaRecord read(int recordPosition);
    // A failure, with why, when the last read gave an empty record because
    // the file could not be read there (an input/output error); it worked
    // after a good read, and after a short one (the file shrank since it was
    // counted). Before the first read: whether the records could be counted
    // (count() is 0 when not).
    const platform::Result<>& lastRead() const { return lastRead_; }

private:
    // Reads the block that starts with the record; false when none of it
    // could be read whole (the record is then read alone, which tells why).
    bool readBlockFrom(int recordPosition);

    platform::FileHandle file_;
    AreaReading reading_ = AreaReading::RecordByRecord;
    std::string block_;  // InBlocks: the records blockFirst_.. read last
    int blockFirst_ = 0;
    int blockRecords_ = 0;
    int count_ = 0;
    int trailingBytes_ = 0;
    platform::Result<> lastRead_;
};

}  // namespace bw
