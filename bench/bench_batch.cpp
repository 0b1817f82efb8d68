// Times a FileList run of the command-line mode over a synthetic BBS beside a
// raw baseline on the same data (every list's bytes read, one directory scan
// with a stat of every file), and measures peak memory for 100 and 300 areas
// in fresh processes. Each phase reports the median wall time and the median
// CPU time (user + system) of its repeats: on a shared machine the CPU time
// is the steadier figure.
//
//   bench_batch [areas=300] [files=1000] [repeats=5] [directory]
//
// With a directory, the BBS is built there (or reused when it is already
// there, with the same shape) and kept afterwards.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/environment.h"
#include "bbs/area_record.h"
#include "filelist/list_loader.h"

#include "bench_support.h"

namespace {

// What the benchmark knows of the data on disk. The built and the reused BBS both fill it in the
// same way, and rawBaseline() walks the directories without reading SYSFILE.DAT.
struct Bbs {
    std::string root;  // drive C: maps here
    int areas = 0;
    int files = 0;
    std::vector<std::string> directories;  // host directories of the areas
};

// The shape benchmarks' BBS, with a second system directory (LORA100)
// that holds the first 100 areas only.
Bbs planBbs(const std::string& root, int areas, int files) {
    Bbs bbs{root, areas, files, {}};
    for (int a = 1; a <= areas; ++a) bbs.directories.push_back(bench::areaDirectory(root, bench::Shape{}, a));
    return bbs;
}

Bbs buildBbs(const std::string& root, int areas, int files) {
    bench::buildShapeBbs(root, bench::Shape{areas, files});
    std::vector<bw::testbbs::AreaSpec> specs;
    for (int a = 1; a <= std::min(areas, 100); ++a) specs.push_back(bench::areaSpec(a));
    bw::testbbs::makeDirectories(root + "/LORA100");
    bw::testbbs::writeSysfile(root + "/LORA100/SYSFILE.DAT", specs);
    return planBbs(root, areas, files);
}

// What any program must do at least: read the lists and stat the files.
std::uint64_t rawBaseline(const Bbs& bbs) {
    std::uint64_t bytes = 0;
    std::vector<char> buffer(1 << 16);
    for (const std::string& directory : bbs.directories) {
        bytes += bench::readWhole(directory + "/FILES.BBS", buffer);
        DIR* dir = ::opendir(directory.c_str());
        if (dir == nullptr) continue;
        while (dirent* entry = ::readdir(dir)) {
            struct stat st;
            if (::fstatat(::dirfd(dir), entry->d_name, &st, 0) == 0) bytes += static_cast<std::uint64_t>(st.st_size & 1);
        }
        ::closedir(dir);
    }
    return bytes;
}

// The loader alone over every area: the share of the run that is not list writing.
int loadOnly(bw::Environment& app) {
    // Opened anew on each call, so the timed phase includes opening the area file and reading its
    // records.
    bw::AreaFile areas(bw::BbsLocation{app.settings.drives, app.settings.bbsDirectory});
    int entries = 0;
    // Positions count from 1 up to and including count(). Every area is loaded into the one table
    // the environment owns, which must have been allocated before.
    for (int position = 1; position <= areas.count(); ++position) {
        entries += bw::loadFileList(app.settings.drives, areas.read(position), app.settings.noDescription, app.table).count;
    }
    return entries;
}

// Wall and CPU time of each repeat of one phase; medians reported.
struct Phase : bench::Series {
    static double median(const std::vector<double>& values) { return bench::median(values); }
    static double minimum(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }
    double cpuMedian() const {
        std::vector<double> total;
        for (std::size_t i = 0; i < user.size(); ++i) total.push_back(user[i] + system[i]);
        return median(total);
    }
    void print(const char* label) const {
        std::printf("%-42s wall median %.3f s (min %.3f)  cpu median %.3f s (user %.3f + sys %.3f)\n", label,
                    median(wall), minimum(wall), cpuMedian(), median(user), median(system));
    }
};

// The child mode: one run in a fresh process, peak memory before and after.
int measureMemory(const std::string& root, const std::string& bbsDirectory) {
    bw::platform::ShellCommandRunner runner;
    bw::Environment app(runner);
    bench::configureFileList(app, root, bbsDirectory);
    if (!app.table.allocate()) return 2;
    // Read after the table is allocated, so that the difference between the two figures is the
    // growth caused by the run.
    const long before = bench::peakMemoryKb();
    const int code = bench::quietFileListRun(app);
    // The run has put standard output back by now, so this line reaches the parent's pipe.
    // memoryInChild() parses the first two numbers, so their order and format must match there.
    std::printf("%ld %ld %d\n", before, bench::peakMemoryKb(), code);
    return 0;
}

struct Memory {
    long beforeKb = 0;
    long afterKb = 0;
};

Memory memoryInChild(const std::string& root, const std::string& bbsDirectory) {
    const std::string text = bench::outputOfFreshRun({"--measure", root, bbsDirectory});
    Memory memory;
    std::sscanf(text.c_str(), "%ld %ld", &memory.beforeKb, &memory.afterKb);
    return memory;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--measure") return measureMemory(argv[2], argv[3]);
    const int areas = argc > 1 ? std::atoi(argv[1]) : 300;
    const int files = argc > 2 ? std::atoi(argv[2]) : 1000;
    const int repeats = argc > 3 ? std::atoi(argv[3]) : 5;

    const bool keep = argc > 4;
    const std::string root = bench::givenOrScratchDirectory(keep ? argv[4] : nullptr, "batch");
    if (root.empty()) return 1;

    const auto start = bench::Clock::now();
    const std::string wanted = std::to_string(areas) + "x" + std::to_string(files) + " dos, LORA100";
    Bbs bbs;
    if (keep && bench::builtBefore(root, wanted)) {
        bbs = planBbs(root, areas, files);
        std::printf("synthetic BBS: %d areas x %d files reused from %s\n", areas, files, root.c_str());
    } else {
        bbs = buildBbs(root, areas, files);
        if (keep) bench::markBuilt(root, wanted);
        std::printf("synthetic BBS: %d areas x %d files built in %.1f s\n", areas, files, bench::seconds(bench::Clock::now() - start));
    }

    bw::platform::ShellCommandRunner runner;
    bw::Environment app(runner);
    bench::configureFileList(app, root, "C:\\LORA\\");
    if (!app.table.allocate()) return 1;

    // One untimed pass of each warms the page cache and the dentry cache.
    volatile std::uint64_t sink = rawBaseline(bbs);
    if (bench::quietFileListRun(app) != 0) std::printf("warning: the run reported a failure\n");

    Phase baseline, real, loading;
    for (int r = 0; r < repeats; ++r) {
        baseline.time([&] { sink = sink + rawBaseline(bbs); });
        real.time([&] { bench::quietFileListRun(app); });
        loading.time([&] { sink = sink + static_cast<std::uint64_t>(loadOnly(app)); });
    }
    baseline.print("raw baseline (read lists + scan + stat):");
    real.print("FileList run:");
    loading.print("  loading the lists alone:");
    std::printf("ratio, wall: run %.2f x baseline, loader %.2f x (goal <= 1.5)\n",
                Phase::median(real.wall) / Phase::median(baseline.wall),
                Phase::median(loading.wall) / Phase::median(baseline.wall));
    std::printf("ratio, cpu:  run %.2f x baseline, loader %.2f x\n", real.cpuMedian() / baseline.cpuMedian(),
                loading.cpuMedian() / baseline.cpuMedian());
    std::printf("lists: all-files %ju bytes, new-files %ju bytes\n",
                static_cast<std::uintmax_t>(std::filesystem::file_size(root + "/LISTS/ALLFILES.TXT")),
                static_cast<std::uintmax_t>(std::filesystem::file_size(root + "/LISTS/NEWFILES.TXT")));

    const Memory small = memoryInChild(root, "C:\\LORA100\\");
    const Memory large = memoryInChild(root, "C:\\LORA\\");
    std::printf("peak RSS, fresh process, table allocated -> after the run:\n");
    std::printf("  %3d areas: %ld KiB -> %ld KiB\n", std::min(areas, 100), small.beforeKb, small.afterKb);
    std::printf("  %3d areas: %ld KiB -> %ld KiB\n", areas, large.beforeKb, large.afterKb);

    if (!keep) bench::removeTree(root);
    return 0;
}
