#pragma once
// Real archives and pictures for tests and the demo, made by the real tools
// (zip, arj, cjpeg or ImageMagick's convert) where Debian has them.
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace bw::testbbs {

// Whether `program` is an executable in PATH.
bool toolAvailable(const std::string& program);
// Runs argv (searched in PATH) in `directory` with all output discarded; true
// when it exited with 0.
bool runQuietly(const std::vector<std::string>& argv, const std::string& directory);

struct ArchiveMember {
    std::string name;
    std::string bytes;
    std::time_t modified = 0;  // 0: the time of packing
};

// These return false (and write nothing) when the tool is missing or fails.
// Parents of hostPath are created; `lastWrite` 0 keeps the current time.
bool packZip(const std::string& hostPath, const std::vector<ArchiveMember>& members, std::time_t lastWrite = 0);
// A ZIP archive holding the members of every part in their order, a name
// that several parts hold stored once for each: zip packs each part, and its
// salvage mode (-FF) joins the pieces into one archive with one directory.
bool packZipParts(const std::string& hostPath, const std::vector<std::vector<ArchiveMember>>& parts,
                  std::time_t lastWrite = 0);
// A ZIP archive whose members are encrypted with `password` (zip -P).
bool packEncryptedZip(const std::string& hostPath, const std::vector<ArchiveMember>& members,
                      const std::string& password, std::time_t lastWrite = 0);
bool packArj(const std::string& hostPath, const std::vector<ArchiveMember>& members, std::time_t lastWrite = 0);
// 7-Zip (p7zip's 7z), Cabinet (gcab) and LZH made by jlha (a packer in Java
// that writes level-2 headers of no particular system, whose names lhasa
// lists in lower case).
bool pack7z(const std::string& hostPath, const std::vector<ArchiveMember>& members, std::time_t lastWrite = 0);
bool packCab(const std::string& hostPath, const std::vector<ArchiveMember>& members, std::time_t lastWrite = 0);
bool packJlha(const std::string& hostPath, const std::vector<ArchiveMember>& members, std::time_t lastWrite = 0);

// An LZH archive of stored (-lh0-) members with level-1 headers, written
// here because Debian has no LZH packer (lhasa only unpacks). With osId 'U'
// lha keeps the names' case; with 'M' (MS-DOS) or '2' (OS/2) lhasa lists and
// extracts them in lower case, as it does for archives made on those systems.
void writeLzhArchive(const std::string& hostPath, const std::vector<ArchiveMember>& members, char osId = 'U',
                     std::time_t lastWrite = 0);

// A ZIP archive written here, every member stored as it is (so no zip is
// needed). With `fileSize` above 0 a last member of zero bytes, named like
// the archive with ".DAT", makes the archive exactly that long; its bytes
// are a hole in the file, so a big archive takes no room on disk.
void writeStoredZip(const std::string& hostPath, const std::vector<ArchiveMember>& members,
                    std::int64_t fileSize = 0, std::time_t lastWrite = 0);

enum class JpegKind {
    Baseline,               // JFIF, baseline frame (0xFF 0xC0)
    Progressive,            // JFIF, progressive frame (0xFF 0xC2) only
    JfifWithExifThumbnail,  // JFIF, then an Exif block holding a 160x120 baseline thumbnail
    ExifOnly,               // no JFIF block: an Exif block (with thumbnail) first
};
// A real JPEG of width x height from cjpeg (or convert); the Exif kinds are
// the encoder's picture with an Exif APP1 block put in. False when no encoder.
bool writeJpeg(const std::string& hostPath, int width, int height, JpegKind kind = JpegKind::Baseline,
               std::time_t lastWrite = 0);

}  // namespace bw::testbbs
