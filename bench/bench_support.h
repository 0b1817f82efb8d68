#pragma once
// What the benchmarks share: the synthetic BBSes they make, a scratch
// directory for them, the timing of a run (wall and processor time) and its
// medians, runs of the command-line mode with their console output
// discarded, Check's floor, peak memory measured in a fresh process of this
// program, and the way a floor program reads a list line by line.
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/environment.h"
#include "testbbs/test_bbs.h"

namespace bench {

// --- Time -------------------------------------------------------------------

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d);
// The middle value; with an even count, the mean of the two middle ones.
double median(std::vector<double> values);
// The one-minute, five-minute and fifteen-minute load averages, as "1.23 4.56 7.89".
std::string loadAverageText();

// Wall time of one call, and the processor time this process spent in it in
// user space and in the kernel: where the time goes when a ratio moves.
struct Timing {
    double wall = 0, user = 0, system = 0;
};

struct ProcessorTime {
    double user = 0, system = 0;
};
ProcessorTime processorTimeSoFar();

template <typename F>
Timing timed(F&& f) {
    const ProcessorTime before = processorTimeSoFar();
    const auto start = Clock::now();
    f();
    const double wall = seconds(Clock::now() - start);
    const ProcessorTime after = processorTimeSoFar();
    return {wall, after.user - before.user, after.system - before.system};
}

// The timings of one kind of run, one a repeat.
struct Series {
    std::vector<double> wall, user, system;
    Timing add(const Timing& t) {
        wall.push_back(t.wall);
        user.push_back(t.user);
        system.push_back(t.system);
        return t;
    }
    template <typename F>
    Timing time(F&& f) {
        return add(timed(f));
    }
};

template <typename F>
double wallSeconds(F&& f) {
    const auto start = Clock::now();
    f();
    return seconds(Clock::now() - start);
}

// --- Where a benchmark works ------------------------------------------------

// A fresh directory $TMPDIR/bw-bench-<what>-XXXXXX (/tmp without TMPDIR);
// empty when it cannot be made.
std::string scratchDirectory(const std::string& what);
// The directory given (made when missing), or without one a scratch directory.
std::string givenOrScratchDirectory(const char* given, const std::string& what);
// Whether `root` holds a BBS built before and marked as `shape` (a text
// naming its shape), so that a run can reuse it; markBuilt marks it.
bool builtBefore(const std::string& root, const std::string& shape);
void markBuilt(const std::string& root, const std::string& shape);
void removeTree(const std::string& root);

// --- Runs of the program's own commands ---------------------------------------

// An environment pointed at a synthetic BBS on drive C: with its lists in C:\LISTS\.
void configureFileList(bw::Environment& app, const std::string& root, const std::string& bbsDirectory = "C:\\LORA\\");
// `run` with standard output sent to the null device; what it returns.
int withStdoutDiscarded(const std::function<int()>& run);
// FileList (or another command line) with its console output discarded.
int quietFileListRun(bw::Environment& app, const std::string& commandLine = "FileList");
// Check with its report discarded.
int quietCheckRun(bw::Environment& app, const char* options = "");

// The peak resident memory of this process since it started its program:
// the high-water mark of its own address space. getrusage's ru_maxrss would
// also count what the parent held when it forked.
long peakMemoryKb();
// What this benchmark's own program, run afresh with `arguments`, writes to
// its standard output: figures of a process of its own, such as its peak.
std::string outputOfFreshRun(const std::vector<std::string>& arguments);

// --- The synthetic BBS --------------------------------------------------------

std::string fileName(int file);  // F0000001.ZIP
std::string areaName(int area);  // A00001
// Area `area`'s record: "Synthetic area number N" in C:\FILES\A0000N\, every
// 25th on a CD-ROM.
bw::testbbs::AreaSpec areaSpec(int area);
// The system directory C:\LORA\ with SYSFILE.DAT of `areas` (and CONFIG.DAT
// when asked), and C:\LISTS\ for the lists; names on disk in lower case when
// `lower`.
void writeSystemFiles(const std::string& root, const std::vector<bw::testbbs::AreaSpec>& areas, bool lower = false,
                      bool withConfig = false);

// A BBS of one shape: `areas` areas of `files` listed files each, a file in
// fifty listed but missing, sizes and dates random but the same every time.
struct Shape {
    int areas = 0;
    int files = 0;
    bool lower = false;             // host names in lower case while the BBS spells them in upper case
    bool longDescriptions = false;  // every description 1535 characters, the most a list holds
};

const char* layoutName(const Shape& shape);  // "lower", "dos" or "long"
bool parseLayout(const std::string& text, Shape& shape);
// A DOS name as the shape's host spells it.
std::string spelled(const Shape& shape, std::string name);
std::string areaDirectory(const std::string& root, const Shape& shape, int area);
// The list every area of a shape has: sections and three-line descriptions
// with an AVATAR code, or one 1535-character line a file.
std::string shapeListText(int files, bool longDescriptions);
// Builds the shape under `root` (drive C:).
void buildShapeBbs(const std::string& root, const Shape& shape);

// --- Floors -------------------------------------------------------------------

// Reads the file to its end through `buffer`; the bytes read (0 when it cannot be opened).
std::uint64_t readWhole(const std::string& path, std::vector<char>& buffer);

// One area's share of Check's floor: its list read through `buffer` (the
// bytes read), then each regular file of `directory` handed to `found` with
// its size and path.
std::uint64_t walkCheckArea(const std::string& directory, const std::string& listName, std::vector<char>& buffer,
                            const std::function<void(std::int64_t size, std::string path)>& found);

// Check's floor, by hand: every area's list read, every area directory
// listed and every file in it stated, the bytes read of exactly those files
// whose size another file shares.
std::uint64_t checkFloor(const std::vector<std::string>& directories, const std::string& listName);

// How a floor program reads a list: in pieces, each line (without its line
// feed) handed on as it is found, a line cut by a piece's end put together.
// `rest` is scratch kept by the caller.
template <typename Line>
void forEachLine(int fd, std::vector<char>& buffer, std::string& rest, Line line) {
    rest.clear();
    ssize_t n;
    while ((n = ::read(fd, buffer.data(), buffer.size())) > 0) {
        std::string_view piece(buffer.data(), static_cast<std::size_t>(n));
        for (std::size_t lf; (lf = piece.find('\n')) != std::string_view::npos; piece.remove_prefix(lf + 1)) {
            if (rest.empty()) {
                line(piece.substr(0, lf));
            } else {
                rest.append(piece.substr(0, lf));
                line(std::string_view(rest));
                rest.clear();
            }
        }
        rest.append(piece);
    }
    if (!rest.empty()) line(std::string_view(rest));
}

}  // namespace bench
