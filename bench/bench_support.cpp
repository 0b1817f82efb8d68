/*
 * Builds synthetic BBSes on disk, runs the program's own commands over them with standard output
 * discarded, and takes the figures the benchmarks compare. buildShapeBbs writes area directories,
 * sparse files and lists, then the system files that name those areas; spelled settles the case of
 * the names on disk, so paths made through it agree. checkFloor goes over such directories with
 * plain system calls, gathering sizes through walkCheckArea before it reads any file it found.
 * Nothing is kept in globals between calls: what must outlast a process lies in the tree itself,
 * as the SHAPE marker.
 */
#include "bench_support.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <unordered_map>

#include "batch/check_command.h"
#include "batch/command_line_mode.h"

namespace bench {

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Takes the values as a copy, so sorting leaves the caller's series in the order of its runs,
// which pairing two series by index relies on. For 4, 1, 3, 2 the result is (2 + 3) / 2 = 2.5; an
// empty series gives 0.
double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string loadAverageText() {
    // Zeros to start with, so that a failed getloadavg prints 0.00 three times instead of stray
    // memory.
    double load[3] = {0, 0, 0};
    ::getloadavg(load, 3);
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", load[0], load[1], load[2]);
    return text;
}

// Counts every thread of this process but no child process, so work done in a forked run does not
// show here. 2 s and 500000 us become 2.5.
ProcessorTime processorTimeSoFar() {
    struct rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    auto toSeconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return {toSeconds(usage.ru_utime), toSeconds(usage.ru_stime)};
}

std::string scratchDirectory(const std::string& what) {
    // A TMPDIR that is set but empty counts as unset; otherwise the pattern would point into the
    // root directory.
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/bw-bench-" + what + "-XXXXXX";
    // mkdtemp writes the chosen characters over the six X's in place, so the pattern itself
    // becomes the path returned.
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

std::string givenOrScratchDirectory(const char* given, const std::string& what) {
    if (given == nullptr) return scratchDirectory(what);
    bw::testbbs::makeDirectories(given);
    return given;
}

// The whole marker text must match: a tree of another shape, or one without a marker, counts as
// not built. The BBS files themselves are not looked at.
bool builtBefore(const std::string& root, const std::string& shape) {
    const std::string marker = root + "/SHAPE";
    return std::filesystem::exists(marker) && bw::testbbs::readFile(marker) == shape;
}

// Call it after the build has finished, since a marker written earlier would make builtBefore
// accept a half-made tree.
void markBuilt(const std::string& root, const std::string& shape) { bw::testbbs::writeFile(root + "/SHAPE", shape); }

void removeTree(const std::string& root) {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

void configureFileList(bw::Environment& app, const std::string& root, const std::string& bbsDirectory) {
    app.settings.drives.set('C', root);
    app.settings.bbsDirectory = bbsDirectory;
    app.settings.allFilesList = "C:\\LISTS\\ALLFILES.TXT";
    app.settings.newFilesList = "C:\\LISTS\\NEWFILES.TXT";
    app.settings.newFilesDays = 30;
}

int withStdoutDiscarded(const std::function<int()>& run) {
    // Text still buffered from before must reach the real output now; flushed after the switch, it
    // would be lost in the null device.
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::close(null);
    const int code = run();
    // The run's own buffered text has to go out while descriptor 1 is still the null device, or it
    // would appear once the real output is back.
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    return code;
}

int quietFileListRun(bw::Environment& app, const std::string& commandLine) {
    return withStdoutDiscarded([&] { return bw::batch::runCommandLineMode(app, commandLine, {}); });
}

int quietCheckRun(bw::Environment& app, const char* options) {
    return withStdoutDiscarded([&] { return bw::batch::runCheckCommand(app, options); });
}

long peakMemoryKb() {
    std::ifstream status("/proc/self/status");
    // Skips the six characters of "VmHWM:"; atol passes over the blanks and stops before the unit.
    // Without such a line the result is -1.
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

std::string outputOfFreshRun(const std::vector<std::string>& arguments) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    std::vector<char*> argv{const_cast<char*>("bench")};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The child leaves through _exit when execv fails, so it never flushes its copy of the
    // parent's stdio buffers. If fork itself fails, the read below meets the end of the pipe at
    // once and the text is empty.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        ::execv("/proc/self/exe", argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    // The parent has closed its own write end, without which read would never report the end. The
    // pipe is drained before waitpid because a child with more output than the pipe holds would
    // block, and both would wait forever.
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    if (pid > 0) ::waitpid(pid, &status, 0);
    return text;
}

std::string fileName(int file) {
    char text[16];
    std::snprintf(text, sizeof text, "F%07d.ZIP", file);
    return text;
}

std::string areaName(int area) {
    char text[16];
    std::snprintf(text, sizeof text, "A%05d", area);
    return text;
}

bw::testbbs::AreaSpec areaSpec(int area) {
    bw::testbbs::AreaSpec spec;
    spec.name = "Synthetic area number " + std::to_string(area);
    // Keeps the number within 16 signed bits: area 32001 gets number 1 again, while its name and
    // directory stay distinct.
    spec.number = static_cast<std::int16_t>(area % 32000);
    spec.downloadPath = "C:\\FILES\\" + areaName(area) + "\\";
    spec.flags = (area % 25 == 0) ? 1 : 0;
    return spec;
}

void writeSystemFiles(const std::string& root, const std::vector<bw::testbbs::AreaSpec>& areas, bool lower,
                      bool withConfig) {
    // Only the lower flag matters to spelled, so a Shape with nothing else set will do.
    Shape layout;
    layout.lower = lower;
    const std::string system = root + "/" + spelled(layout, "LORA");
    bw::testbbs::makeDirectories(system);
    bw::testbbs::makeDirectories(root + "/" + spelled(layout, "LISTS"));
    bw::testbbs::writeSysfile(system + "/" + spelled(layout, "SYSFILE.DAT"), areas);
    if (withConfig) bw::testbbs::writeConfigDat(system + "/" + spelled(layout, "CONFIG.DAT"));
}

// With both flags set, "lower" wins and the long descriptions go unnamed.
const char* layoutName(const Shape& shape) { return shape.lower ? "lower" : shape.longDescriptions ? "long" : "dos"; }

bool parseLayout(const std::string& text, Shape& shape) {
    // Sets a flag but clears none: "dos" leaves the shape as it came, so start from a fresh Shape.
    // An unknown word changes nothing and returns false.
    if (text == "lower") shape.lower = true;
    else if (text == "long") shape.longDescriptions = true;
    else if (text != "dos") return false;
    return true;
}

std::string spelled(const Shape& shape, std::string name) {
    if (shape.lower)
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

std::string areaDirectory(const std::string& root, const Shape& shape, int area) {
    return root + "/" + spelled(shape, "FILES") + "/" + spelled(shape, areaName(area));
}

std::string shapeListText(int files, bool longDescriptions) {
    std::string list;
    // The flag stands in both loop conditions, so one of the two loops does all the work and the
    // other ends at once.
    for (int f = 0; f < files && longDescriptions; ++f) {
        std::string description = "Number " + std::to_string(f) + " ";
        while (description.size() < 1535) description += "of a description as long as any list can hold; ";
        description.resize(1535);
        list += fileName(f) + " " + description + "\r\n";
    }
    for (int f = 0; f < files && !longDescriptions; ++f) {
        if (f % 100 == 0) list += " ---- Section " + std::to_string(f / 100) + " of this area ----\r\n";
        list += fileName(f) + "  A program that does something useful with files, number " + std::to_string(f) +
                " of many\r\n";
        list += " >Second line of the description, short enough\r\n";
        // The literal is split after \x0F because the c of "coloured" is a hex digit and would be
        // read as part of the escape.
        list += " >Third line: \x16\x01\x0F" "coloured text and a word that runs on and on past the edge\r\n";
    }
    return list;
}

void buildShapeBbs(const std::string& root, const Shape& shape) {
    // The fixed seed makes sizes and ages repeat from build to build; the dates still move, being
    // counted back from the present.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> size(1, 5'000'000);
    std::uniform_int_distribution<int> age(0, 3000);
    const std::time_t now = std::time(nullptr);
    const std::string list = shapeListText(shape.files, shape.longDescriptions);
    std::vector<bw::testbbs::AreaSpec> specs;
    for (int a = 1; a <= shape.areas; ++a) {
        specs.push_back(areaSpec(a));
        const std::string directory = areaDirectory(root, shape, a);
        bw::testbbs::makeDirectories(directory);
        for (int f = 0; f < shape.files; ++f) {
            // Leaves out files 7, 57, 107 and so on, so an area of fewer than eight files misses
            // none. The skip comes before the random draws, so a missing file uses up none.
            if (f % 50 == 7) continue;  // some listed files are missing, as on a real BBS
            const int bytes = size(random);
            const std::time_t lastWrite = now - age(random) * 86400;
            bw::testbbs::writeSparseFile(directory + "/" + spelled(shape, fileName(f)), bytes, lastWrite);
        }
        bw::testbbs::writeFile(directory + "/" + spelled(shape, "FILES.BBS"), list);
    }
    writeSystemFiles(root, specs, shape.lower);
}

// The buffer must not be empty: a read of zero bytes looks like the end of the file.
std::uint64_t readWhole(const std::string& path, std::vector<char>& buffer) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    std::uint64_t bytes = 0;
    for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;) bytes += static_cast<std::uint64_t>(n);
    ::close(fd);
    return bytes;
}

std::uint64_t walkCheckArea(const std::string& directory, const std::string& listName, std::vector<char>& buffer,
                            const std::function<void(std::int64_t size, std::string path)>& found) {
    const std::uint64_t bytes = readWhole(directory + "/" + listName, buffer);
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr) return bytes;
    while (dirent* entry = ::readdir(dir)) {
        // Passes over "." and ".." along with any other name that starts with a dot.
        if (entry->d_name[0] == '.') continue;
        struct stat st;
        // Flags of 0 follow symbolic links, so a link to a regular file counts with its target's
        // size. The list is a regular file too and is handed on like the rest.
        if (::fstatat(::dirfd(dir), entry->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
        found(st.st_size, directory + "/" + entry->d_name);
    }
    ::closedir(dir);
    return bytes;
}

std::uint64_t checkFloor(const std::vector<std::string>& directories, const std::string& listName) {
    // Adds up list bytes and the first byte of each piece read, so the result depends on the
    // reads. It is a sum to consume, not a count.
    std::uint64_t sink = 0;
    std::vector<char> buffer(1 << 16);
    std::unordered_map<std::int64_t, std::vector<std::string>> bySize;
    for (const std::string& directory : directories) {
        sink += walkCheckArea(directory, listName, buffer,
                              [&](std::int64_t size, std::string path) { bySize[size].push_back(std::move(path)); });
    }
    // Reading waits until all directories are walked, as files of equal size may lie in different
    // areas. Of sizes 500, 500 and 700, the two of 500 are read and the third is never opened;
    // empty files have nothing to read.
    for (const auto& [size, paths] : bySize) {
        if (paths.size() < 2 || size == 0) continue;
        for (const std::string& path : paths) {
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) continue;
            for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;) sink += static_cast<std::uint8_t>(buffer[0]);
            ::close(fd);
        }
    }
    return sink;
}

}  // namespace bench
