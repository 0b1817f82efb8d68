// A FileList run over a synthetic BBS of one shape (areas x files per area)
// beside its floor: a plain program that reads every FILES.BBS and stats
// every listed name, knowing where everything is. The two run in turn
// (floor, run, floor, run ...) so that both see the same machine; the ratio
// of the medians is the figure, the spread of the pairs' ratios says how much
// to trust it. Peak memory comes from fresh processes. Beside it: the loader
// alone, a floor that also writes the run's lists in place, so that what
// the lists' bytes cost the file system is told apart from FileList's own,
// and FileList with every area loaded on one thread (whose lists must be
// those of the threaded run, byte for byte). The floors that set the goals
// do the same work on as many threads as FileList: read each list, stat
// each listed name and write the same bytes, on FileList's default number
// of threads and, beside Threads:1, on one. Check is set beside its own
// floor (every list read, every area directory listed and every file in
// it stated, the files whose size another shares read), on one thread,
// with its peak memory.
//
//   bench_shapes AREAS FILES LAYOUT [pairs=9] [directory]
//
// LAYOUT "lower": host names in lower case (files/a0001/f0000001.zip) while
// the BBS spells them in upper case, the usual Linux copy of DOS data;
// "dos": host names spelled as the DOS paths spell them; "long": as "dos",
// with every description 1535 characters long (the most memory a list
// costs).
// With a directory, the BBS is built there (or reused when its shape matches).
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "batch/check_command.h"
#include "batch/command_line_mode.h"
#include "bbs/area_record.h"
#include "core/environment.h"
#include "filelist/list_loader.h"
#include "platform/path_resolver.h"
#include "platform/processors.h"
#include "testbbs/test_bbs.h"

#include "bench_file_list_run.h"
#include "bench_peak_memory.h"
#include "bench_floor_lines.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Shape {
    int areas = 0;
    int files = 0;
    bool lower = false;
    bool longDescriptions = false;  // every description 1535 characters, the most a list holds
};

const char* layoutName(const Shape& shape) { return shape.lower ? "lower" : shape.longDescriptions ? "long" : "dos"; }

std::string spelled(const Shape& shape, std::string name) {
    if (shape.lower)
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

std::string areaName(int area) {
    char text[16];
    std::snprintf(text, sizeof text, "A%05d", area);
    return text;
}

std::string fileName(int file) {
    char text[16];
    std::snprintf(text, sizeof text, "F%07d.ZIP", file);
    return text;
}

std::string areaDirectory(const std::string& root, const Shape& shape, int area) {
    return root + "/" + spelled(shape, "FILES") + "/" + spelled(shape, areaName(area));
}

std::string listText(int files, bool longDescriptions) {
    std::string list;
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
        list += " >Third line: \x16\x01\x0F" "coloured text and a word that runs on and on past the edge\r\n";
    }
    return list;
}

void buildBbs(const std::string& root, const Shape& shape) {
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> size(1, 5'000'000);
    std::uniform_int_distribution<int> age(0, 3000);
    const std::time_t now = std::time(nullptr);
    const std::string list = listText(shape.files, shape.longDescriptions);
    std::vector<bw::testbbs::AreaSpec> specs;
    for (int a = 1; a <= shape.areas; ++a) {
        bw::testbbs::AreaSpec spec;
        spec.name = "Synthetic area number " + std::to_string(a);
        spec.number = static_cast<std::int16_t>(a % 32000);
        spec.downloadPath = "C:\\FILES\\" + areaName(a) + "\\";
        spec.flags = (a % 25 == 0) ? 1 : 0;
        specs.push_back(spec);
        const std::string directory = areaDirectory(root, shape, a);
        bw::testbbs::makeDirectories(directory);
        for (int f = 0; f < shape.files; ++f) {
            // Some listed files are missing, as on a real BBS.
            if (f % 50 == 7) continue;
            bw::testbbs::writeSparseFile(directory + "/" + spelled(shape, fileName(f)), size(random),
                                         now - age(random) * 86400);
        }
        bw::testbbs::writeFile(directory + "/" + spelled(shape, "FILES.BBS"), list);
    }
    bw::testbbs::makeDirectories(root + "/" + spelled(shape, "LORA"));
    bw::testbbs::makeDirectories(root + "/" + spelled(shape, "LISTS"));
    bw::testbbs::writeSysfile(root + "/" + spelled(shape, "LORA") + "/" + spelled(shape, "SYSFILE.DAT"), specs);
}

// The floor: every list read, every listed name stated, nothing else; the
// areas from `first` on, every `step`th (one thread's share of a floor on
// `step` threads).
std::uint64_t floorAreas(const std::string& root, const Shape& shape, std::atomic<int>& next) {
    std::uint64_t sink = 0;
    std::vector<char> buffer(1 << 16);
    std::string rest;
    std::string path;
    for (int a; (a = next.fetch_add(1, std::memory_order_relaxed)) <= shape.areas;) {
        const std::string directory = areaDirectory(root, shape, a) + "/";
        const int fd = ::open((directory + spelled(shape, "FILES.BBS")).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        auto line = [&](std::string_view text) {
            if (text.empty() || text[0] == ' ') return;
            const std::size_t space = text.find(' ');
            path.assign(directory);
            std::string_view name = text.substr(0, space);
            if (shape.lower) {
                for (char c : name) path.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
            } else {
                path.append(name);
            }
            struct stat st;
            if (::stat(path.c_str(), &st) == 0) sink += static_cast<std::uint64_t>(st.st_size & 1) + 1;
        };
        bench::forEachLine(fd, buffer, rest, line);
        ::close(fd);
    }
    return sink;
}

// The same on `threads` threads, this one among them, each taking the next
// area no thread has taken.
std::uint64_t floorRun(const std::string& root, const Shape& shape, int threads = 1) {
    std::atomic<int> next{1};
    std::vector<std::uint64_t> sinks(static_cast<std::size_t>(threads));
    std::vector<std::thread> others;
    for (int t = 1; t < threads; ++t)
        others.emplace_back([&, t] { sinks[static_cast<std::size_t>(t)] = floorAreas(root, shape, next); });
    sinks[0] = floorAreas(root, shape, next);
    for (std::thread& other : others) other.join();
    std::uint64_t sink = 0;
    for (std::uint64_t s : sinks) sink += s;
    return sink;
}

// FileList's default number of threads here: its own and up to three that
// load ahead, leaving a processor free.
int fileListThreads() {
    const unsigned processors = bw::platform::processorsAvailable();
    return processors <= 1 ? 1 : 1 + static_cast<int>(std::min(processors - 1, 3u));
}

// A second, wider floor: the floor's reading and stats, then the run's two
// lists (their bytes known beforehand) written the plain way a list must be
// put in place whole: an unnamed file, written in large pieces, synced,
// linked under a temporary name and renamed over the previous one, the
// directory synced. What FileList costs beyond this is its own.
// FileList with every area loaded on the scan's own thread.
constexpr const char* kOneThread = "FileList Threads:1";

struct ListBytes {
    std::string name;
    std::string bytes;
};

void writeInPlace(const std::string& directory, const ListBytes& list) {
    const int fd = ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0) return;
    constexpr std::size_t kPiece = 1 << 18;
    for (std::size_t at = 0; at < list.bytes.size(); at += kPiece) {
        const std::size_t n = std::min(kPiece, list.bytes.size() - at);
        if (::write(fd, list.bytes.data() + at, n) != static_cast<ssize_t>(n)) break;
    }
    ::fsync(fd);
    const std::string temporary = directory + "/." + list.name + ".tmp";
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    ::unlink(temporary.c_str());
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0)
        ::rename(temporary.c_str(), (directory + "/" + list.name).c_str());
    ::close(fd);
    const int dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

std::uint64_t writingFloorRun(const std::string& root, const Shape& shape, const std::vector<ListBytes>& lists,
                              int threads = 1) {
    const std::uint64_t sink = floorRun(root, shape, threads);
    for (const ListBytes& list : lists) writeInPlace(root + "/writing-floor", list);
    return sink;
}

// Check's floor, by hand: every list read, every area directory listed and
// every file in it stated, the bytes read of exactly those files whose size
// another file shares.
std::uint64_t checkFloorRun(const std::string& root, const Shape& shape) {
    std::uint64_t sink = 0;
    std::vector<char> buffer(1 << 16);
    std::unordered_map<std::int64_t, std::vector<std::string>> bySize;
    for (int a = 1; a <= shape.areas; ++a) {
        const std::string directory = areaDirectory(root, shape, a);
        const int fd = ::open((directory + "/" + spelled(shape, "FILES.BBS")).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;) sink += static_cast<std::uint64_t>(n);
            ::close(fd);
        }
        DIR* dir = ::opendir(directory.c_str());
        if (dir == nullptr) continue;
        while (dirent* entry = ::readdir(dir)) {
            if (entry->d_name[0] == '.') continue;
            struct stat st;
            if (::fstatat(::dirfd(dir), entry->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
            bySize[st.st_size].push_back(directory + "/" + entry->d_name);
        }
        ::closedir(dir);
    }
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

// Check with its report (text) sent to the null device; its exit code.
int quietCheckRun(bw::Environment& app) {
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::close(null);
    const int code = bw::batch::runCheckCommand(app, "");
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    return code;
}

// The loader alone over every area (no lists written): the share of the run
// that is reading, the rest is writing the lists.
int loadOnly(bw::Environment& app) {
    bw::AreaFile areas(bw::BbsLocation{app.settings.drives, app.settings.bbsDirectory});
    bw::platform::PathResolver paths(app.settings.drives);
    int entries = 0;
    for (int position = 1; position <= areas.count(); ++position)
        entries += bw::loadFileList(paths, areas.read(position), app.settings.noDescription, app.table, {},
                                    bw::DiskContent::leave)
                       .count;
    return entries;
}

double secondsOf(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double cpuSeconds(const struct timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; }

// Wall time of one call, and the processor time it took in user space and in
// the kernel: where the time goes when the ratio moves.
struct Timing {
    double wall = 0, user = 0, system = 0;
};

template <typename F>
Timing timed(F&& f) {
    struct rusage before{}, after{};
    ::getrusage(RUSAGE_SELF, &before);
    const auto start = Clock::now();
    f();
    const double wall = secondsOf(Clock::now() - start);
    ::getrusage(RUSAGE_SELF, &after);
    return {wall, cpuSeconds(after.ru_utime) - cpuSeconds(before.ru_utime),
            cpuSeconds(after.ru_stime) - cpuSeconds(before.ru_stime)};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Child modes: one run in a fresh process, its peak memory printed.
int measureInChild(const char* what, const std::string& root, const Shape& shape) {
    if (std::string(what) == "floor") {
        volatile std::uint64_t sink = floorRun(root, shape);
        (void)sink;
    } else {
        bw::platform::ShellCommandRunner runner;
        bw::Environment app(runner);
        bench::configureFileList(app, root);
        app.table.allocateGrowing();  // as a command-line run has it
        if (std::string(what) == "check")
            quietCheckRun(app);
        else
            bench::quietFileListRun(app, std::string(what) == "one-thread" ? kOneThread : "FileList");
    }
    std::printf("%ld\n", bench::peakMemoryKb());
    return 0;
}

long peakKbInChild(const char* what, const std::string& root, const Shape& shape) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        const std::string areas = std::to_string(shape.areas), files = std::to_string(shape.files);
        ::execl("/proc/self/exe", "bench_shapes", "--peak", what, root.c_str(), areas.c_str(), files.c_str(),
                layoutName(shape), nullptr);
        ::_exit(127);
    }
    ::close(fds[1]);
    char text[64] = {};
    const ssize_t n = ::read(fds[0], text, sizeof text - 1);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return n > 0 ? std::atol(text) : -1;
}

bool parseLayout(const std::string& text, Shape& shape) {
    if (text == "lower") shape.lower = true;
    else if (text == "long") shape.longDescriptions = true;
    else if (text != "dos") return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 7 && std::string(argv[1]) == "--peak") {
        Shape shape{std::atoi(argv[4]), std::atoi(argv[5]), false};
        if (!parseLayout(argv[6], shape)) return 2;
        return measureInChild(argv[2], argv[3], shape);
    }
    Shape shape;
    if (argc < 4 || (shape.areas = std::atoi(argv[1])) <= 0 || (shape.files = std::atoi(argv[2])) <= 0 ||
        !parseLayout(argv[3], shape)) {
        std::fprintf(stderr, "usage: bench_shapes AREAS FILES lower|dos|long [pairs=9] [directory]\n");
        return 2;
    }
    const int pairs = argc > 4 ? std::max(1, std::atoi(argv[4])) : 9;

    std::string root;
    const bool keep = argc > 5;
    if (keep) {
        root = argv[5];
        bw::testbbs::makeDirectories(root);
    } else {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/bw-bench-shape-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) return 1;
        root = pattern;
    }
    const std::string marker = root + "/SHAPE";
    const std::string wanted = std::to_string(shape.areas) + "x" + std::to_string(shape.files) + " " + argv[3];
    if (!(keep && std::filesystem::exists(marker) && bw::testbbs::readFile(marker) == wanted)) {
        std::filesystem::remove_all(root);
        bw::testbbs::makeDirectories(root);
        buildBbs(root, shape);
        bw::testbbs::writeFile(marker, wanted);
    }

    bw::platform::ShellCommandRunner runner;
    bw::Environment app(runner);
    bench::configureFileList(app, root);
    app.table.allocateGrowing();  // as a command-line run has it
    const int threads = fileListThreads();

    // One untimed pass of each warms the page cache and the dentry cache.
    volatile std::uint64_t sink = floorRun(root, shape);
    if (bench::quietFileListRun(app) != 0) std::printf("warning: the run reported a failure\n");
    // Each in a fresh program, whose peak is its own.
    const long floorPeak = peakKbInChild("floor", root, shape);
    const long runPeak = peakKbInChild("run", root, shape);
    const long oneThreadPeak = peakKbInChild("one-thread", root, shape);
    const long checkPeak = peakKbInChild("check", root, shape);
    const int checkCode = quietCheckRun(app);
    std::vector<ListBytes> lists;
    for (const std::string& dosPath : {app.settings.allFilesList, app.settings.newFilesList}) {
        const auto host = bw::platform::hostPath(app.settings.drives, dosPath);
        if (host) lists.push_back({host->substr(host->find_last_of('/') + 1), bw::testbbs::readFile(*host)});
    }
    bw::testbbs::makeDirectories(root + "/writing-floor");
    writingFloorRun(root, shape, lists);
    // The lists loaded ahead on threads must be those of one thread.
    bench::quietFileListRun(app, kOneThread);
    bool sameAsOneThread = true;
    for (const ListBytes& list : lists) {
        const auto host = bw::platform::hostPath(app.settings.drives, "C:\\LISTS\\" + list.name);
        sameAsOneThread = sameAsOneThread && host && bw::testbbs::readFile(*host) == list.bytes;
    }

    std::vector<double> floorTimes, runTimes, loadTimes, pairRatios, writingTimes, oneThreadTimes;
    std::vector<double> floorUser, floorSystem, runUser, runSystem, loadUser, loadSystem;
    std::vector<double> threadsFloorTimes, threadsRatios, oneFloorRatios, checkTimes, checkFloorTimes, checkRatios;
    for (int p = 0; p < pairs; ++p) {
        const Timing f = timed([&] { sink = sink + floorRun(root, shape); });
        const Timing r = timed([&] { bench::quietFileListRun(app); });
        const Timing t = timed([&] { sink = sink + writingFloorRun(root, shape, lists, threads); });
        const Timing l = timed([&] { sink = sink + static_cast<std::uint64_t>(loadOnly(app)); });
        const Timing w = timed([&] { sink = sink + writingFloorRun(root, shape, lists); });
        const Timing o = timed([&] { bench::quietFileListRun(app, kOneThread); });
        const Timing cf = timed([&] { sink = sink + checkFloorRun(root, shape); });
        const Timing c = timed([&] { quietCheckRun(app); });
        threadsFloorTimes.push_back(t.wall);
        threadsRatios.push_back(r.wall / t.wall);
        oneFloorRatios.push_back(o.wall / w.wall);
        checkFloorTimes.push_back(cf.wall);
        checkTimes.push_back(c.wall);
        checkRatios.push_back(c.wall / cf.wall);
        oneThreadTimes.push_back(o.wall);
        writingTimes.push_back(w.wall);
        floorTimes.push_back(f.wall);
        runTimes.push_back(r.wall);
        loadTimes.push_back(l.wall);
        pairRatios.push_back(r.wall / f.wall);
        floorUser.push_back(f.user);
        floorSystem.push_back(f.system);
        runUser.push_back(r.user);
        runSystem.push_back(r.system);
        loadUser.push_back(l.user);
        loadSystem.push_back(l.system);
    }
    const double floorMedian = median(floorTimes);
    const double runMedian = median(runTimes);
    const double loadMedian = median(loadTimes);
    std::sort(pairRatios.begin(), pairRatios.end());
    std::printf("%5d x %-5d %-5s  floor %8.2f ms  FileList %8.2f ms  ratio %5.2f (pairs %.2f..%.2f, %d)"
                "  loader alone %.2f  per area %.3f ms  peak %ld KiB (floor %ld KiB)\n",
                shape.areas, shape.files, argv[3], floorMedian * 1e3, runMedian * 1e3, runMedian / floorMedian,
                pairRatios.front(), pairRatios.back(), pairs, loadMedian / floorMedian, runMedian * 1e3 / shape.areas,
                runPeak, floorPeak);
    std::printf("%19s with the lists written in place as well: floor %.2f ms, ratio %.2f\n", "",
                median(writingTimes) * 1e3, runMedian / median(writingTimes));
    std::printf("%19s on one thread (%s): %.2f ms, ratio %.2f, peak %ld KiB; lists %s\n", "", kOneThread,
                median(oneThreadTimes) * 1e3, median(oneThreadTimes) / floorMedian, oneThreadPeak,
                sameAsOneThread ? "identical" : "DIFFERENT FROM THE THREADS' RUN");
    std::sort(threadsRatios.begin(), threadsRatios.end());
    std::sort(oneFloorRatios.begin(), oneFloorRatios.end());
    std::sort(checkRatios.begin(), checkRatios.end());
    std::printf("%19s against floors on as many threads (goal <= 1.20): %d threads %.2f ms, FileList ratio %.2f "
                "(pairs %.2f..%.2f); 1 thread %.2f ms, Threads:1 ratio %.2f (pairs %.2f..%.2f)\n",
                "", threads, median(threadsFloorTimes) * 1e3, runMedian / median(threadsFloorTimes),
                threadsRatios.front(), threadsRatios.back(), median(writingTimes) * 1e3,
                median(oneThreadTimes) / median(writingTimes), oneFloorRatios.front(), oneFloorRatios.back());
    std::printf("%19s Check (exit code %d): floor %.2f ms, Check %.2f ms, ratio %.2f (pairs %.2f..%.2f; goal <= 1.30),"
                " peak %ld KiB\n",
                "", checkCode, median(checkFloorTimes) * 1e3, median(checkTimes) * 1e3,
                median(checkTimes) / median(checkFloorTimes), checkRatios.front(), checkRatios.back(), checkPeak);
    std::printf("%19s processor time: floor %.1f user + %.1f system ms, FileList %.1f + %.1f ms, loader alone "
                "%.1f + %.1f ms\n",
                "", median(floorUser) * 1e3, median(floorSystem) * 1e3, median(runUser) * 1e3,
                median(runSystem) * 1e3, median(loadUser) * 1e3, median(loadSystem) * 1e3);

    double load[3] = {0, 0, 0};
    ::getloadavg(load, 3);
    std::printf("%19s load average %.2f %.2f %.2f\n", "", load[0], load[1], load[2]);

    if (!keep) {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    return 0;
}
