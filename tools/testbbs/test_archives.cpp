/*
 * Makes archive and JPEG files at given host paths, some by running external packers and encoders,
 * others byte by byte. The tool route collects its input and output in a scratch directory, runs
 * the program there with its output silenced, and copies the result to the host path after
 * success; a missing or failing tool yields false. The hand-written route builds LZH and stored
 * ZIP data in strings from shared little-endian, checksum and DOS date helpers, and reports
 * trouble by exception. JPEGs combine both: an encoder makes the picture, and an Exif segment may
 * then be spliced in.
 */
#include "testbbs/test_archives.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "testbbs/test_bbs.h"

namespace bw::testbbs {

namespace fs = std::filesystem;

namespace {

// A scratch directory for one tool run, gone when the run is over.
class Staging {
public:
    Staging() {
        const char* tmp = std::getenv("TMPDIR");
        // An empty TMPDIR counts as unset. The six X's must end the pattern, as mkdtemp replaces
        // them in place; that is why the string is writable and path_ is taken from it afterwards.
        std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/bw-stage-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create " + pattern);
        path_ = pattern;
    }
    ~Staging() {
        std::error_code ignored;
        // The error_code overload keeps the destructor from throwing, which during unwinding from
        // another exception would end the program.
        fs::remove_all(path_, ignored);
    }
    // A copy would remove the same directory a second time, perhaps while the other object still
    // uses it.
    Staging(const Staging&) = delete;
    Staging& operator=(const Staging&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Runs the command with the archive path and then the member names appended, so it suits tools
// that take their arguments in that order. Members are written to the scratch directory and named
// relative to it, which keeps its path out of the archive. Two members of one name would share one
// scratch file, so names must differ within a call. The command must not be empty. hostPath is not
// written unless the tool succeeds and the archive exists.
bool packWith(const std::vector<std::string>& command, const std::string& extension, const std::string& hostPath,
              const std::vector<ArchiveMember>& members, std::time_t lastWrite) {
    if (!toolAvailable(command.front())) return false;
    Staging staging;
    std::vector<std::string> argv = command;
    const std::string archive = staging.path() + "/out" + extension;
    argv.push_back(archive);
    for (const ArchiveMember& member : members) {
        writeFile(staging.path() + "/" + member.name, member.bytes, member.modified);
        argv.push_back(member.name);
    }
    if (!runQuietly(argv, staging.path()) || !fs::exists(archive)) return false;
    writeFile(hostPath, readFile(archive), lastWrite);
    return true;
}

// Appends the low `width` bytes, lowest first: 0x04034b50 with width 4 gives 50 4B 03 04. Width
// must not exceed 4, since shifting a 32-bit value by 32 or more is undefined; higher bits that do
// not fit are dropped.
void putLe(std::string& out, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Bitwise CRC-16 with the reflected polynomial 0xA001, starting from zero and without a final
// inversion, as LZH headers expect. Empty data gives 0.
std::uint16_t crc16(const std::string& data) {
    unsigned crc = 0;
    for (unsigned char byte : data) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return static_cast<std::uint16_t>(crc);
}

// Advances the raw register by one byte. The starting value and the final inversion are left to
// the caller.
std::uint32_t crc32Step(std::uint32_t crc, unsigned char byte) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    return crc;
}

std::uint32_t crc32Of(const std::string& data) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : data) crc = crc32Step(crc, byte);
    return crc ^ 0xFFFFFFFFu;
}

// The CRC-32 register is linear in the bits fed to it: `count` zero bytes
// act on it as a 32 x 32 bit matrix, raised to that power by squaring, so
// the checksum of megabytes of zeros costs no pass over them.
using Gf2Matrix = std::array<std::uint32_t, 32>;

// Matrix times vector over GF(2): matrix[i] is the image of bit i, and addition is XOR. Vector 5
// (bits 0 and 2) gives matrix[0] ^ matrix[2].
std::uint32_t gf2Times(const Gf2Matrix& matrix, std::uint32_t vector) {
    std::uint32_t sum = 0;
    for (int i = 0; vector != 0; vector >>= 1, ++i) {
        if (vector & 1) sum ^= matrix[static_cast<std::size_t>(i)];
    }
    return sum;
}

// Applying the matrix to its own columns yields the matrix that does the same step twice.
Gf2Matrix gf2Square(const Gf2Matrix& matrix) {
    Gf2Matrix square{};
    for (std::size_t n = 0; n < 32; ++n) square[n] = gf2Times(matrix, matrix[n]);
    return square;
}

// Gives the same result as crc32Of on a string of `count` zero bytes, in at most 64 rounds. A
// count of 0 returns 0, just as empty data does there.
std::uint32_t crc32OfZeros(std::uint64_t count) {
    Gf2Matrix step{};  // one zero bit
    // These columns mirror one shift in crc32Step: bit 0 falls out and brings in the polynomial,
    // while each other bit n moves to n - 1.
    step[0] = 0xEDB88320u;
    for (std::size_t n = 1; n < 32; ++n) step[n] = 1u << (n - 1);
    step = gf2Square(gf2Square(gf2Square(step)));  // one zero byte
    std::uint32_t crc = 0xFFFFFFFFu;
    // Walks the binary digits of count while step doubles the number of bytes it stands for. Count
    // 5 (binary 101) applies the one-byte and the four-byte matrix; the order does not matter
    // because powers of one matrix commute.
    for (; count != 0; count >>= 1) {
        if (count & 1) crc = gf2Times(step, crc);
        step = gf2Square(step);
    }
    return crc ^ 0xFFFFFFFFu;
}

// Packs local time as MS-DOS does, date in the high half, so that putLe writes the time word
// first. 1990-03-05 12:30:10 becomes date 0x1465 and time 0x63C5, hence 0x146563C5. Seconds are
// halved, so odd ones round down. Years before 1980 become 1980 but keep their month and day.
std::uint32_t dosDateTime(std::time_t when) {
    std::tm local{};
    ::localtime_r(&when, &local);
    unsigned year = local.tm_year >= 80 ? static_cast<unsigned>(local.tm_year - 80) : 0;
    unsigned date = (year << 9) | static_cast<unsigned>((local.tm_mon + 1) << 5) | static_cast<unsigned>(local.tm_mday);
    unsigned time = static_cast<unsigned>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
    return (date << 16) | time;
}

// The encoder's bytes for a plain gradient picture, or empty without an encoder.
std::string encodeJpeg(int width, int height, bool progressive) {
    Staging staging;
    std::string ppm = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    ppm.reserve(ppm.size() + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            ppm += static_cast<char>(x * 255 / width);
            ppm += static_cast<char>(y * 255 / height);
            // Blue alternates between 200 and 60 in tiles of 16 x 16 pixels, laid over the red and
            // green ramps.
            ppm += static_cast<char>(((x / 16 + y / 16) % 2) ? 200 : 60);
        }
    }
    const std::string in = staging.path() + "/in.ppm";
    const std::string out = staging.path() + "/out.jpg";
    writeFile(in, ppm);
    bool made = false;
    // The choice depends on which program is installed: if cjpeg is found but fails, convert is
    // not tried and the result is empty.
    if (toolAvailable("cjpeg")) {
        std::vector<std::string> argv = {"cjpeg", "-quality", "85"};
        if (progressive) argv.push_back("-progressive");
        argv.insert(argv.end(), {"-outfile", out, in});
        made = runQuietly(argv, staging.path());
    } else if (toolAvailable("convert")) {
        std::vector<std::string> argv = {"convert", in};
        if (progressive) argv.insert(argv.end(), {"-interlace", "Plane"});
        argv.push_back(out);
        made = runQuietly(argv, staging.path());
    }
    if (!made || !fs::exists(out)) return {};
    return readFile(out);
}

void putBe16(std::string& out, std::size_t value) {
    out += static_cast<char>((value >> 8) & 0xFF);
    out += static_cast<char>(value & 0xFF);
}

// Writes one 12-byte TIFF directory entry with a count of 1 and the value held inline. A 16-bit
// value (type 3) must sit in the first two of the four value bytes, which little-endian order
// provides.
void ifdEntry(std::string& out, std::uint16_t tag, std::uint16_t type, std::uint32_t value) {
    putLe(out, tag, 2);
    putLe(out, type, 2);
    putLe(out, 1, 4);
    putLe(out, value, 4);
}

// APP1 "Exif": IFD0 with an orientation, IFD1 pointing at a JPEG thumbnail.
std::string exifSegment(const std::string& thumbnail) {
    std::string tiff = "II*";
    // Added separately because a string built from a plain literal would stop at the NUL.
    tiff += '\0';
    putLe(tiff, 8, 4);                  // IFD0 right after the header
    putLe(tiff, 1, 2);                  // one entry
    ifdEntry(tiff, 0x0112, 3, 1);       // orientation: normal
    // Offsets count from the "II" mark, not from the start of the segment. Header 8, entry count
    // 2, one entry 12 and this link 4 put IFD1 at 26.
    putLe(tiff, 8 + 2 + 12 + 4, 4);     // IFD1 follows
    putLe(tiff, 3, 2);
    // IFD1 starts at 26 and takes a count, three entries and a closing link, so the thumbnail
    // begins at 68. Adding an entry means changing the count above and this sum together.
    const std::uint32_t thumbnailAt = 26 + 2 + 3 * 12 + 4;
    ifdEntry(tiff, 0x0103, 3, 6);       // compression: JPEG
    ifdEntry(tiff, 0x0201, 4, thumbnailAt);
    ifdEntry(tiff, 0x0202, 4, static_cast<std::uint32_t>(thumbnail.size()));
    putLe(tiff, 0, 4);                  // no further IFD
    tiff += thumbnail;
    // The explicit length 6 keeps the two NULs that belong to the identifier.
    std::string body = std::string("Exif\0\0", 6) + tiff;
    // The 16-bit segment length counts its own two bytes but not the marker. With 6 bytes of
    // identifier and 68 of directories, the thumbnail may have at most 65459 bytes.
    if (body.size() + 2 > 0xFFFF) throw std::runtime_error("Exif thumbnail too large");
    std::string segment = "\xFF\xE1";
    putBe16(segment, body.size() + 2);
    return segment + body;
}

// Length of the JFIF APP0 segment after SOI, 0 when there is none.
std::size_t app0Length(const std::string& jpeg) {
    if (jpeg.size() < 6 || static_cast<unsigned char>(jpeg[2]) != 0xFF || static_cast<unsigned char>(jpeg[3]) != 0xE0)
        return 0;
    // The stored length leaves out the two marker bytes, so they are added: a length field of 16
    // gives 18, the full distance to the next segment.
    return 2 + (static_cast<std::size_t>(static_cast<unsigned char>(jpeg[4])) << 8) +
           static_cast<unsigned char>(jpeg[5]);
}

}  // namespace

bool toolAvailable(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    // Using <= also visits an empty last element. For "/usr/bin:/bin", 13 characters long, start
    // takes the values 0 and 9, then 14, which ends the loop.
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string candidate = dirs.substr(start, end - start) + "/" + program;
        if (!candidate.empty() && ::access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// Starts the program directly, without a shell, so names with spaces need no quoting. True means a
// normal exit with status 0; a failed fork, a signal or any other status gives false. argv must
// hold at least the program name.
bool runQuietly(const std::vector<std::string>& argv, const std::string& directory) {
    std::vector<char*> args;
    // The pointers borrow from argv, which outlives the call. execvp asks for non-const pointers
    // but does not change the strings.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
        // _exit ends the child without running the parent's exit handlers or flushing its copied
        // stdio buffers a second time. The parent sees 126 and 127 simply as failure.
        if (::chdir(directory.c_str()) != 0) ::_exit(126);
        // Standard input is redirected too, so a tool that asks a question reads end of file
        // instead of waiting on the terminal.
        int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        // A signal handler may interrupt the wait; trying again is needed to collect the child and
        // its status.
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool packZip(const std::string& hostPath, const std::vector<ArchiveMember>& members, std::time_t lastWrite) {
    // -X leaves out extra file attributes such as user and group ids.
    return packWith({"zip", "-q", "-X"}, ".zip", hostPath, members, lastWrite);
}

// Packs each part as a ZIP of its own, joins the files end to end and lets zip's salvage mode
// build one archive from the result. Each packZip call has its own scratch directory, so a name
// may recur in different parts without one file replacing another.
bool packZipParts(const std::string& hostPath, const std::vector<std::vector<ArchiveMember>>& parts,
                  std::time_t lastWrite) {
    if (!toolAvailable("zip")) return false;
    Staging staging;
    std::string joined;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string piece = staging.path() + "/piece" + std::to_string(i) + ".zip";
        if (!packZip(piece, parts[i])) return false;
        joined += readFile(piece);
    }
    writeFile(staging.path() + "/joined.zip", joined);
    const std::string archive = staging.path() + "/out.zip";
    // Not with -q: zip's salvage mode then finds no entries at all.
    if (!runQuietly({"zip", "-FF", "joined.zip", "--out", "out.zip"}, staging.path()) || !fs::exists(archive))
        return false;
    writeFile(hostPath, readFile(archive), lastWrite);
    return true;
}

bool packEncryptedZip(const std::string& hostPath, const std::vector<ArchiveMember>& members,
                      const std::string& password, std::time_t lastWrite) {
    // With -P zip takes the password from the command line and does not prompt for it.
    return packWith({"zip", "-q", "-X", "-P", password}, ".zip", hostPath, members, lastWrite);
}

bool packArj(const std::string& hostPath, const std::vector<ArchiveMember>& members, std::time_t lastWrite) {
    return packWith({"arj", "a", "-y"}, ".arj", hostPath, members, lastWrite);
}

bool pack7z(const std::string& hostPath, const std::vector<ArchiveMember>& members, std::time_t lastWrite) {
    return packWith({"7z", "a", "-bd", "-y"}, ".7z", hostPath, members, lastWrite);
}

bool packCab(const std::string& hostPath, const std::vector<ArchiveMember>& members, std::time_t lastWrite) {
    return packWith({"gcab", "-c"}, ".cab", hostPath, members, lastWrite);
}

bool packJlha(const std::string& hostPath, const std::vector<ArchiveMember>& members, std::time_t lastWrite) {
    return packWith({"jlha", "a"}, ".lzh", hostPath, members, lastWrite);
}

void writeLzhArchive(const std::string& hostPath, const std::vector<ArchiveMember>& members, char osId,
                     std::time_t lastWrite) {
    // Date for members that carry none. A lastWrite of 0 means the current time, read once so that
    // such members agree.
    const std::time_t stamp = lastWrite != 0 ? lastWrite : std::time(nullptr);
    std::string out;
    for (const ArchiveMember& member : members) {
        // The header length is stored in one byte. The fixed fields take 25 bytes, so a 200-byte
        // name makes 225, below the limit of 255.
        if (member.name.size() > 200) throw std::runtime_error("LZH member name too long");
        std::string header = "-lh0-";
        putLe(header, static_cast<std::uint32_t>(member.bytes.size()), 4);  // packed: stored as is
        putLe(header, static_cast<std::uint32_t>(member.bytes.size()), 4);
        putLe(header, dosDateTime(member.modified != 0 ? member.modified : stamp), 4);
        header += '\x20';
        header += '\x01';  // header level 1
        header += static_cast<char>(member.name.size());
        header += member.name;
        putLe(header, crc16(member.bytes), 2);
        header += osId;
        putLe(header, 0, 2);  // no extended headers
        // The length and checksum bytes go before the header and are counted in neither value. The
        // checksum is the byte sum modulo 256, so it has to be taken once the header is complete.
        unsigned sum = 0;
        for (unsigned char c : header) sum += c;
        out += static_cast<char>(header.size());
        out += static_cast<char>(sum & 0xFF);
        out += header;
        out += member.bytes;
    }
    // A header length of zero marks the end of the archive; an empty member list yields just this
    // byte.
    out += '\0';
    writeFile(hostPath, out, lastWrite);
}

// Kinds other than the two Exif ones are written as the encoder made them. False means no picture
// or thumbnail could be encoded, and hostPath is then not written. An oversized thumbnail throws
// instead.
bool writeJpeg(const std::string& hostPath, int width, int height, JpegKind kind, std::time_t lastWrite) {
    std::string picture = encodeJpeg(width, height, kind == JpegKind::Progressive);
    if (picture.empty()) return false;
    if (kind == JpegKind::JfifWithExifThumbnail || kind == JpegKind::ExifOnly) {
        std::string thumbnail = encodeJpeg(160, 120, false);
        if (thumbnail.empty()) return false;
        std::size_t app0 = app0Length(picture);
        std::string exif = exifSegment(thumbnail);
        // The first 2 bytes are the start-of-image marker. With an 18-byte APP0 the Exif segment
        // goes in at offset 20; the other kind puts it at offset 2 and drops APP0. When app0 is 0
        // both give the same file.
        if (kind == JpegKind::JfifWithExifThumbnail)
            picture = picture.substr(0, 2 + app0) + exif + picture.substr(2 + app0);
        else
            picture = picture.substr(0, 2) + exif + picture.substr(2 + app0);
    }
    writeFile(hostPath, picture, lastWrite);
    return true;
}

// Writes a ZIP without compression. With a positive fileSize it adds a last member of zeros, sized
// so that the whole file has exactly that length; otherwise it holds just the given members.
// Throws if the size cannot be met or the file cannot be written.
void writeStoredZip(const std::string& hostPath, const std::vector<ArchiveMember>& members, std::int64_t fileSize,
                    std::time_t lastWrite) {
    const std::time_t stamp = lastWrite != 0 ? lastWrite : std::time(nullptr);
    // What the central directory repeats about a member; offset is where its local header starts.
    struct Entry {
        std::string name;
        std::uint32_t crc;
        std::uint64_t size;
        std::uint32_t when;
        std::uint64_t offset;
    };
    std::vector<Entry> entries;
    std::string front;
    auto localHeader = [&](const Entry& e) {
        putLe(front, 0x04034b50u, 4);
        putLe(front, 10, 2);  // version needed: 1.0
        putLe(front, 0, 2);   // no flags
        putLe(front, 0, 2);   // stored
        putLe(front, e.when, 4);
        putLe(front, e.crc, 4);
        putLe(front, static_cast<std::uint32_t>(e.size), 4);
        putLe(front, static_cast<std::uint32_t>(e.size), 4);
        putLe(front, static_cast<std::uint32_t>(e.name.size()), 2);
        putLe(front, 0, 2);
        front += e.name;
    };
    for (const ArchiveMember& member : members) {
        // front.size() is read before localHeader appends to front, so it is the position of this
        // member's header.
        Entry e{member.name, crc32Of(member.bytes), member.bytes.size(),
                dosDateTime(member.modified != 0 ? member.modified : stamp), front.size()};
        localHeader(e);
        front += member.bytes;
        entries.push_back(e);
    }
    std::string zeroName = fs::path(hostPath).stem().string() + ".DAT";
    std::uint64_t zeros = 0;
    // Covers the 22-byte end record and 46 bytes plus name for the members so far. The zero member
    // is not in entries yet, so its share is added below.
    const std::uint64_t directorySize = [&] {
        std::uint64_t size = 22;
        for (const Entry& e : entries) size += 46 + e.name.size();
        return size;
    }();
    if (fileSize > 0) {
        // The zero member costs a 30-byte local header, a 46-byte directory record and its name in
        // both. For BIG.ZIP of 1000000 bytes with no members the name is BIG.DAT, fixed is 22 + 30
        // + 46 + 14 = 112, and 999888 zeros remain.
        const std::uint64_t fixed = front.size() + directorySize + 30 + 46 + 2 * zeroName.size();
        // The upper bound keeps sizes and offsets within the 32-bit fields written here. A
        // fileSize equal to fixed is allowed and gives an empty zero member.
        if (static_cast<std::uint64_t>(fileSize) < fixed || static_cast<std::uint64_t>(fileSize) > 0xFFFFFFFFu) {
            throw std::runtime_error("no stored ZIP of " + std::to_string(fileSize) + " bytes: " + hostPath);
        }
        zeros = static_cast<std::uint64_t>(fileSize) - fixed;
        // Must stay the last entry: its data is never put into front, so an offset taken from
        // front.size() after it would be too small.
        Entry e{zeroName, crc32OfZeros(zeros), zeros, dosDateTime(stamp), front.size()};
        localHeader(e);
        entries.push_back(e);
    }
    std::string tail;
    for (const Entry& e : entries) {
        putLe(tail, 0x02014b50u, 4);
        putLe(tail, 10, 2);  // made by: MS-DOS, 1.0
        putLe(tail, 10, 2);
        putLe(tail, 0, 2);
        putLe(tail, 0, 2);
        putLe(tail, e.when, 4);
        putLe(tail, e.crc, 4);
        putLe(tail, static_cast<std::uint32_t>(e.size), 4);
        putLe(tail, static_cast<std::uint32_t>(e.size), 4);
        putLe(tail, static_cast<std::uint32_t>(e.name.size()), 2);
        putLe(tail, 0, 2);  // extra
        putLe(tail, 0, 2);  // comment
        putLe(tail, 0, 2);  // disk
        putLe(tail, 0, 2);  // internal attributes
        putLe(tail, 0, 4);  // external attributes
        putLe(tail, static_cast<std::uint32_t>(e.offset), 4);
        tail += e.name;
    }
    const std::uint64_t directoryOffset = front.size() + zeros;
    // Taken before the end record is appended to the same string, because that record must state
    // the length of the directory alone.
    const auto directoryLength = static_cast<std::uint32_t>(tail.size());
    putLe(tail, 0x06054b50u, 4);
    putLe(tail, 0, 2);
    putLe(tail, 0, 2);
    putLe(tail, static_cast<std::uint32_t>(entries.size()), 2);
    putLe(tail, static_cast<std::uint32_t>(entries.size()), 2);
    putLe(tail, directoryLength, 4);
    putLe(tail, static_cast<std::uint32_t>(directoryOffset), 4);
    putLe(tail, 0, 2);

    // The zeros between the two parts are a hole: the file takes the room
    // of its headers only.
    writeSparseFile(hostPath, static_cast<std::int64_t>(directoryOffset + tail.size()));
    // Opened without O_TRUNC, which would throw away the length just set. The two writes fill the
    // start and the end and leave the hole between them alone.
    const int fd = ::open(hostPath.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot open " + hostPath);
    // A short write counts as failure. The result is kept until the descriptor is closed, so the
    // throw below does not leak it.
    const bool written = ::pwrite(fd, front.data(), front.size(), 0) == static_cast<ssize_t>(front.size()) &&
                         ::pwrite(fd, tail.data(), tail.size(), static_cast<off_t>(directoryOffset)) ==
                             static_cast<ssize_t>(tail.size());
    ::close(fd);
    if (!written) throw std::runtime_error("cannot write " + hostPath);
    // Set after the writes, since each of them would move the modification time to now.
    const struct timespec times[2] = {{stamp, 0}, {stamp, 0}};
    if (::utimensat(AT_FDCWD, hostPath.c_str(), times, 0) != 0) throw std::runtime_error("cannot date " + hostPath);
}

}  // namespace bw::testbbs
