#pragma once
// Writes BBS trees for tests, benchmarks and the demo: SYSFILE.DAT records
// with every field the program reads, a CONFIG.DAT of 7618 bytes, area
// directories, lists and dated files. The program itself never writes these.
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace bw::testbbs {

struct AreaSpec {
    std::string name;
    std::int16_t number = 0;
    std::string downloadPath;   // DOS form, e.g. "C:\\FILES\\UTIL\\"
    std::string fileListPath;   // DOS form or empty
    std::uint16_t group = 0;
    std::uint8_t level = 0;
    std::uint8_t flags = 0;     // bit 0 CD-ROM
};

// The 640 bytes of one SYSFILE.DAT record (other bytes filled with a pattern,
// so that a reader that looks where it should not is caught). A text shorter
// than its room is zero-terminated; one that fills its room exactly is left
// unterminated (to test the cut); a longer one throws.
std::string encodeAreaRecord(const AreaSpec& area);
// Throws std::runtime_error on any failure (test code only).
void writeSysfile(const std::string& hostPath, const std::vector<AreaSpec>& areas);
void writeConfigDat(const std::string& hostPath);  // 7618 bytes

// Files on disk; parents are created. `lastWrite` 0 keeps the current time.
void writeFile(const std::string& hostPath, const std::string& bytes, std::time_t lastWrite = 0);
// A sparse file of `size` bytes (for big areas without using disk).
void writeSparseFile(const std::string& hostPath, std::int64_t size, std::time_t lastWrite = 0);
std::string readFile(const std::string& hostPath);
// Noon of a local calendar day: a file time whose date no time zone shift can move.
std::time_t localNoon(int year, int month, int day);
void makeDirectories(const std::string& hostPath);

// A fresh temporary directory holding one BBS: drive C: maps to root()/c,
// the BBS system directory is C:\LORA\ (root()/c/LORA), the current directory
// for the program is root()/run (BRINDLEW.CFG goes there).
class TestBbs {
public:
    TestBbs();                 // creates the tree under $TMPDIR
    ~TestBbs();                // removes it unless BW_KEEP_TEST_BBS is set
    TestBbs(const TestBbs&) = delete;
    TestBbs& operator=(const TestBbs&) = delete;

    const std::string& root() const { return root_; }
    std::string runDirectory() const { return root_ + "/run"; }
    std::string driveC() const { return root_ + "/c"; }
    // Host path of a DOS path on drive C ("C:\\FILES\\A\\" -> root/c/FILES/A/).
    // Another drive letter X: maps to root/x (add its Drive line yourself);
    // a path without a drive letter is returned with "/" for "\\".
    std::string host(const std::string& dosPath) const;

    // BRINDLEW.CFG in runDirectory(): "Drive C: <root>/c", "LoraConfig C:\LORA\CONFIG.DAT",
    // then the extra lines given.
    void writeSettings(const std::vector<std::string>& extraLines = {});
    void writeSettingsRaw(const std::string& bytes);
    // CONFIG.DAT and SYSFILE.DAT in C:\LORA\; creates each area's directory.
    void writeAreas(const std::vector<AreaSpec>& areas);
    // A list's bytes at the area's list path (lines given without line ends; each,
    // the last included, ends with CR LF).
    void writeList(const AreaSpec& area, const std::vector<std::string>& lines);
    // A file in an area's directory.
    void writeAreaFile(const AreaSpec& area, const std::string& name, const std::string& bytes,
                       std::time_t lastWrite = 0);

private:
    std::string root_;
};

}  // namespace bw::testbbs
