/*
 * Builds a throwaway BBS on disk: encoders turn area descriptions into fixed-layout binary
 * records, file helpers put bytes at host paths, and TestBbs ties both to one temporary directory.
 * A path in DOS form goes through TestBbs::host() to become a host path before it reaches a file
 * helper. File writers create the parent directory first and set the date last, once the file is
 * closed. Failures surface as std::runtime_error, except in the destructor's cleanup, which
 * ignores them.
 */
#include "testbbs/test_bbs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace bw::testbbs {

namespace {

constexpr int kRecordSize = 640;
constexpr int kConfigDatSize = 7618;

// Reads errno, so call it right after the failed call, before anything else can overwrite the
// reason.
[[noreturn]] void fail(const std::string& what, const std::string& path) {
    throw std::runtime_error(what + " " + path + ": " + std::strerror(errno));
}

// Printable and never zero: a reader that runs past a terminator or into
// bytes it should not interpret sees text that no test expects.
char fillByte(int offset) { return static_cast<char>(0x21 + (offset * 7) % 94); }

// Overwrites in place, so the record keeps its size and bytes after the terminator keep their
// fill. With a room of 70, a 69-character text gets its zero at index 69 of the field; a
// 70-character one gets none.
void putText(std::string& record, int offset, int room, const std::string& text, const char* field) {
    if (static_cast<int>(text.size()) > room)
        throw std::runtime_error(std::string("area ") + field + " longer than its room: " + text);
    record.replace(static_cast<std::size_t>(offset), text.size(), text);
    // A text that fills its room exactly is left unterminated on purpose, so
    // tests can check that readers cut it at the room.
    if (static_cast<int>(text.size()) < room) record[static_cast<std::size_t>(offset) + text.size()] = '\0';
}

// Lowest byte first: 0x0102 with width 2 is stored as 02 01. Bits above the width are dropped.
void putLittleEndian(std::string& record, int offset, unsigned value, int width) {
    for (int i = 0; i < width; ++i)
        record[static_cast<std::size_t>(offset + i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Sets both access and modification time. Call it after the last write, which would otherwise move
// the date again.
void setLastWrite(const std::string& hostPath, std::time_t lastWrite) {
    if (lastWrite == 0) return;
    struct timeval times[2];
    times[0].tv_sec = lastWrite;
    times[0].tv_usec = 0;
    times[1] = times[0];
    if (::utimes(hostPath.c_str(), times) != 0) fail("cannot set the date of", hostPath);
}

void makeParent(const std::string& hostPath) {
    auto parent = std::filesystem::path(hostPath).parent_path();
    if (!parent.empty()) makeDirectories(parent.string());
}

std::string temporaryBase() {
    const char* tmp = std::getenv("TMPDIR");
    std::string base = (tmp != nullptr && *tmp != '\0') ? tmp : "/tmp";
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base;
}

}  // namespace

std::string encodeAreaRecord(const AreaSpec& area) {
    std::string record(kRecordSize, '\0');
    for (int i = 0; i < kRecordSize; ++i) record[static_cast<std::size_t>(i)] = fillByte(i);
    putText(record, 0, 70, area.name, "name");
    // A negative number is stored in two's complement: -2 becomes 0xFFFE, bytes FE FF.
    putLittleEndian(record, 70, static_cast<std::uint16_t>(area.number), 2);
    // This field ends where the next begins (112 + 40 = 152), so a path of exactly 40 characters
    // runs straight into the file list path.
    putText(record, 112, 40, area.downloadPath, "downloadPath");
    putText(record, 152, 51, area.fileListPath, "fileListPath");
    putLittleEndian(record, 203, area.group, 2);
    putLittleEndian(record, 205, area.level, 1);
    putLittleEndian(record, 533, area.flags, 1);
    return record;
}

void writeSysfile(const std::string& hostPath, const std::vector<AreaSpec>& areas) {
    std::string bytes;
    bytes.reserve(areas.size() * kRecordSize);
    for (const AreaSpec& area : areas) bytes += encodeAreaRecord(area);
    writeFile(hostPath, bytes);
}

void writeConfigDat(const std::string& hostPath) {
    std::string bytes(kConfigDatSize, '\0');
    for (int i = 0; i < kConfigDatSize; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<char>((i * 13 + 5) & 0xFF);
    writeFile(hostPath, bytes);
}

void writeFile(const std::string& hostPath, const std::string& bytes, std::time_t lastWrite) {
    makeParent(hostPath);
    std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
    if (!out) fail("cannot create", hostPath);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the check below also catches errors that appear only then,
    // such as a full disk.
    out.close();
    if (!out) fail("cannot write", hostPath);
    setLastWrite(hostPath, lastWrite);
}

void writeSparseFile(const std::string& hostPath, std::int64_t size, std::time_t lastWrite) {
    makeParent(hostPath);
    int fd = ::open(hostPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) fail("cannot create", hostPath);
    if (::ftruncate(fd, static_cast<off_t>(size)) != 0) {
        // close() may change errno, and fail() has to report why ftruncate() failed.
        int saved = errno;
        ::close(fd);
        errno = saved;
        fail("cannot size", hostPath);
    }
    ::close(fd);
    setLastWrite(hostPath, lastWrite);
}

std::string readFile(const std::string& hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    if (!in) fail("cannot open", hostPath);
    std::ostringstream bytes;
    // For an empty file this sets the fail bit on `bytes`, which is harmless: str() still returns
    // an empty string.
    bytes << in.rdbuf();
    return bytes.str();
}

void makeDirectories(const std::string& hostPath) {
    // A directory that already exists is no error here. The reason for a failure comes from the
    // error code, not errno, so fail() is not used.
    std::error_code error;
    std::filesystem::create_directories(hostPath, error);
    if (error) throw std::runtime_error("cannot create directory " + hostPath + ": " + error.message());
}

TestBbs::TestBbs() {
    std::string pattern = temporaryBase() + "/bw-bbs-XXXXXX";
    // mkdtemp() replaces the X's inside `pattern` itself, so root_ can be taken from it only
    // afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) fail("cannot create a temporary directory", pattern);
    root_ = pattern;
    makeDirectories(driveC() + "/LORA");
    makeDirectories(runDirectory());
}

TestBbs::~TestBbs() {
    // Being set is enough, even to an empty value. Below, the error_code overload keeps a failed
    // removal from throwing out of the destructor.
    if (std::getenv("BW_KEEP_TEST_BBS") != nullptr) return;
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

// Only the drive letter is lowered; the rest keeps its case, so names must match exactly on a
// case-sensitive host. "D:X" has no separator after the colon and gets one: root/d/X.
std::string TestBbs::host(const std::string& dosPath) const {
    std::string rest = dosPath;
    std::string prefix;
    if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]))) {
        prefix = root_ + "/" + static_cast<char>(std::tolower(static_cast<unsigned char>(rest[0])));
        rest.erase(0, 2);
        if (rest.empty() || (rest[0] != '\\' && rest[0] != '/')) prefix += '/';
    }
    for (char& c : rest)
        if (c == '\\') c = '/';
    return prefix + rest;
}

void TestBbs::writeSettings(const std::vector<std::string>& extraLines) {
    // The LoraConfig path must stay the one writeAreas() writes to.
    std::string bytes = "Drive C: " + driveC() + "\r\n" + "LoraConfig C:\\LORA\\CONFIG.DAT\r\n";
    for (const std::string& line : extraLines) bytes += line + "\r\n";
    writeSettingsRaw(bytes);
}

void TestBbs::writeSettingsRaw(const std::string& bytes) { writeFile(runDirectory() + "/BRINDLEW.CFG", bytes); }

void TestBbs::writeAreas(const std::vector<AreaSpec>& areas) {
    writeConfigDat(host("C:\\LORA\\CONFIG.DAT"));
    writeSysfile(host("C:\\LORA\\SYSFILE.DAT"), areas);
    for (const AreaSpec& area : areas) {
        if (!area.downloadPath.empty()) makeDirectories(host(area.downloadPath));
        // The list path names a file, so only its parent is created; the list itself comes from
        // writeList().
        if (!area.fileListPath.empty()) makeParent(host(area.fileListPath));
    }
}

void TestBbs::writeList(const AreaSpec& area, const std::vector<std::string>& lines) {
    // The name is appended directly, so downloadPath must end with a separator: "C:\FILES\UTIL\"
    // gives "C:\FILES\UTIL\FILES.BBS".
    std::string path = area.fileListPath.empty() ? area.downloadPath + "FILES.BBS" : area.fileListPath;
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    writeFile(host(path), bytes);
}

void TestBbs::writeAreaFile(const AreaSpec& area, const std::string& name, const std::string& bytes,
                            std::time_t lastWrite) {
    writeFile(host(area.downloadPath + name), bytes, lastWrite);
}

std::time_t localNoon(int year, int month, int day) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    // Lets mktime() work out whether daylight saving applies on that day; a fixed 0 would give
    // 13:00 in summer where clocks go forward an hour.
    t.tm_isdst = -1;
    return std::mktime(&t);
}

}  // namespace bw::testbbs
