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
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bbs/area_record.h"
#include "core/environment.h"
#include "filelist/list_loader.h"
#include "platform/path_resolver.h"
#include "platform/processors.h"

#include "bench_support.h"

namespace {

using bench::Shape;
using bench::areaDirectory;
using bench::spelled;

// The names of a directory read to their end through its own descriptor,
// as the nightly run must read every area's to sweep what interrupted
// writes left there (and, where the host spells names otherwise, to find
// them): what that reading costs the kernel, nothing more.
std::uint64_t listDirectory(const std::string& directory, std::vector<char>& entries) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0;
    std::uint64_t sink = 0;
    for (long n; (n = ::syscall(SYS_getdents64, fd, entries.data(), entries.size())) > 0;)
        sink += static_cast<std::uint64_t>(n);
    ::close(fd);
    return sink;
}

// The floor: every list read, every listed name stated, nothing else (with
// `listed`, every area's directory read as well); the areas taken one after
// the other from `next`, which threads of a floor on several share.
std::uint64_t floorAreas(const std::string& root, const Shape& shape, std::atomic<int>& next, bool listed = false) {
    std::uint64_t sink = 0;
    std::vector<char> buffer(1 << 16);
    std::vector<char> entries(listed ? 32 * 1024 : 0);
    std::string rest;
    std::string path;
    for (int a; (a = next.fetch_add(1, std::memory_order_relaxed)) <= shape.areas;) {
        const std::string directory = areaDirectory(root, shape, a) + "/";
        if (listed) sink += listDirectory(directory, entries);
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
std::uint64_t floorRun(const std::string& root, const Shape& shape, int threads = 1, bool listed = false) {
    std::atomic<int> next{1};
    std::vector<std::uint64_t> sinks(static_cast<std::size_t>(threads));
    std::vector<std::thread> others;
    for (int t = 1; t < threads; ++t)
        others.emplace_back([&, t] { sinks[static_cast<std::size_t>(t)] = floorAreas(root, shape, next, listed); });
    sinks[0] = floorAreas(root, shape, next, listed);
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
                              int threads = 1, bool listed = false) {
    const std::uint64_t sink = floorRun(root, shape, threads, listed);
    for (const ListBytes& list : lists) writeInPlace(root + "/writing-floor", list);
    return sink;
}

std::uint64_t checkFloorRun(const std::string& root, const Shape& shape) {
    std::vector<std::string> directories;
    for (int a = 1; a <= shape.areas; ++a) directories.push_back(areaDirectory(root, shape, a));
    return bench::checkFloor(directories, spelled(shape, "FILES.BBS"));
}

// The loader alone over every area (no lists written): the share of the run
// that is reading, the rest is writing the lists.
int loadOnly(bw::Environment& app) {
    bw::AreaFile areas(bw::BbsLocation{app.settings.drives, app.settings.bbsDirectory});
    bw::platform::PathResolver paths(app.settings.drives);
    int entries = 0;
    for (int position = 1; position <= areas.count(); ++position)
        entries += bw::loadFileList(paths, areas.read(position), app.settings.noDescription, app.table, {},
                                    bw::DiskContent::Leave)
                       .count;
    return entries;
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
            bench::quietCheckRun(app);
        else
            bench::quietFileListRun(app, std::string(what) == "one-thread" ? kOneThread : "FileList");
    }
    std::printf("%ld\n", bench::peakMemoryKb());
    return 0;
}

long peakKbInChild(const char* what, const std::string& root, const Shape& shape) {
    const std::string text = bench::outputOfFreshRun({"--peak", what, root, std::to_string(shape.areas),
                                                      std::to_string(shape.files), bench::layoutName(shape)});
    return text.empty() ? -1 : std::atol(text.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 7 && std::string(argv[1]) == "--peak") {
        Shape shape{std::atoi(argv[4]), std::atoi(argv[5]), false};
        if (!bench::parseLayout(argv[6], shape)) return 2;
        return measureInChild(argv[2], argv[3], shape);
    }
    Shape shape;
    if (argc < 4 || (shape.areas = std::atoi(argv[1])) <= 0 || (shape.files = std::atoi(argv[2])) <= 0 ||
        !bench::parseLayout(argv[3], shape)) {
        std::fprintf(stderr, "usage: bench_shapes AREAS FILES lower|dos|long [pairs=9] [directory]\n");
        return 2;
    }
    const int pairs = argc > 4 ? std::max(1, std::atoi(argv[4])) : 9;

    const bool keep = argc > 5;
    const std::string root = bench::givenOrScratchDirectory(keep ? argv[5] : nullptr, "shape");
    if (root.empty()) return 1;
    const std::string wanted = std::to_string(shape.areas) + "x" + std::to_string(shape.files) + " " + argv[3];
    if (!(keep && bench::builtBefore(root, wanted))) {
        std::filesystem::remove_all(root);
        bw::testbbs::makeDirectories(root);
        bench::buildShapeBbs(root, shape);
        bench::markBuilt(root, wanted);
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
    // BW_SHAPES_WITHOUT_CHECK=1 leaves Check out, for a sweep that compares FileList alone.
    const char* withoutCheck = std::getenv("BW_SHAPES_WITHOUT_CHECK");
    const bool check = withoutCheck == nullptr || std::string(withoutCheck) != "1";
    const long checkPeak = check ? peakKbInChild("check", root, shape) : -1;
    const int checkCode = check ? bench::quietCheckRun(app) : -1;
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

    bench::Series floorTimes, runTimes, threadsFloorTimes, loadTimes, writingTimes, oneThreadTimes, checkFloorTimes,
        checkTimes, listingFloorTimes;
    std::vector<double> pairRatios, threadsRatios, oneFloorRatios, checkRatios, listingRatios;
    for (int p = 0; p < pairs; ++p) {
        const bench::Timing f = floorTimes.time([&] { sink = sink + floorRun(root, shape); });
        const bench::Timing r = runTimes.time([&] { bench::quietFileListRun(app); });
        const bench::Timing t =
            threadsFloorTimes.time([&] { sink = sink + writingFloorRun(root, shape, lists, threads); });
        loadTimes.time([&] { sink = sink + static_cast<std::uint64_t>(loadOnly(app)); });
        const bench::Timing w = writingTimes.time([&] { sink = sink + writingFloorRun(root, shape, lists); });
        const bench::Timing o = oneThreadTimes.time([&] { bench::quietFileListRun(app, kOneThread); });
        const bench::Timing l =
            listingFloorTimes.time([&] { sink = sink + writingFloorRun(root, shape, lists, 1, true); });
        const bench::Timing cf =
            check ? checkFloorTimes.time([&] { sink = sink + checkFloorRun(root, shape); }) : bench::Timing{1, 0, 0};
        const bench::Timing c = check ? checkTimes.time([&] { bench::quietCheckRun(app); }) : bench::Timing{1, 0, 0};
        pairRatios.push_back(r.wall / f.wall);
        threadsRatios.push_back(r.wall / t.wall);
        oneFloorRatios.push_back(o.wall / w.wall);
        listingRatios.push_back(o.wall / l.wall);
        checkRatios.push_back(c.wall / cf.wall);
    }
    const double floorMedian = bench::median(floorTimes.wall);
    const double runMedian = bench::median(runTimes.wall);
    const double loadMedian = bench::median(loadTimes.wall);
    std::sort(pairRatios.begin(), pairRatios.end());
    std::printf("%5d x %-5d %-5s  floor %8.2f ms  FileList %8.2f ms  ratio %5.2f (pairs %.2f..%.2f, %d)"
                "  loader alone %.2f  per area %.3f ms  peak %ld KiB (floor %ld KiB)\n",
                shape.areas, shape.files, argv[3], floorMedian * 1e3, runMedian * 1e3, runMedian / floorMedian,
                pairRatios.front(), pairRatios.back(), pairs, loadMedian / floorMedian, runMedian * 1e3 / shape.areas,
                runPeak, floorPeak);
    std::printf("%19s with the lists written in place as well: floor %.2f ms, ratio %.2f\n", "",
                bench::median(writingTimes.wall) * 1e3, runMedian / bench::median(writingTimes.wall));
    std::printf("%19s on one thread (%s): %.2f ms, ratio %.2f, peak %ld KiB; lists %s\n", "", kOneThread,
                bench::median(oneThreadTimes.wall) * 1e3, bench::median(oneThreadTimes.wall) / floorMedian, oneThreadPeak,
                sameAsOneThread ? "identical" : "DIFFERENT FROM THE THREADS' RUN");
    std::sort(threadsRatios.begin(), threadsRatios.end());
    std::sort(oneFloorRatios.begin(), oneFloorRatios.end());
    std::sort(checkRatios.begin(), checkRatios.end());
    std::printf("%19s against floors on as many threads (goal <= 1.20): %d threads %.2f ms, FileList ratio %.2f "
                "(pairs %.2f..%.2f); 1 thread %.2f ms, Threads:1 ratio %.2f (pairs %.2f..%.2f)\n",
                "", threads, bench::median(threadsFloorTimes.wall) * 1e3, runMedian / bench::median(threadsFloorTimes.wall),
                threadsRatios.front(), threadsRatios.back(), bench::median(writingTimes.wall) * 1e3,
                bench::median(oneThreadTimes.wall) / bench::median(writingTimes.wall), oneFloorRatios.front(), oneFloorRatios.back());
    std::printf("%19s medians of the pairs' ratios: FileList / %d-thread floor %.2f, Threads:1 / 1-thread floor %.2f\n", "",
                threads, bench::median(threadsRatios), bench::median(oneFloorRatios));
    std::printf("%19s the 1-thread floor with every area directory read as well (the sweep's reading): %.2f ms, "
                "Threads:1 ratio %.2f\n",
                "", bench::median(listingFloorTimes.wall) * 1e3, bench::median(listingRatios));
    if (check)
        std::printf("%19s Check (exit code %d): floor %.2f ms, Check %.2f ms, ratio %.2f (pairs %.2f..%.2f; goal <= 1.30),"
                " peak %ld KiB\n",
                "", checkCode, bench::median(checkFloorTimes.wall) * 1e3, bench::median(checkTimes.wall) * 1e3,
                bench::median(checkTimes.wall) / bench::median(checkFloorTimes.wall), checkRatios.front(), checkRatios.back(), checkPeak);
    std::printf("%19s processor time: floor %.1f user + %.1f system ms, FileList %.1f + %.1f ms, loader alone "
                "%.1f + %.1f ms\n",
                "", bench::median(floorTimes.user) * 1e3, bench::median(floorTimes.system) * 1e3, bench::median(runTimes.user) * 1e3,
                bench::median(runTimes.system) * 1e3, bench::median(loadTimes.user) * 1e3, bench::median(loadTimes.system) * 1e3);

    std::printf("%19s load average %s\n", "", bench::loadAverageText().c_str());

    if (!keep) bench::removeTree(root);
    return 0;
}
