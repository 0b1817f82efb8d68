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
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/environment.h"
#include "batch/command_line_mode.h"
#include "bbs/area_record.h"
#include "filelist/list_loader.h"
#include "testbbs/test_bbs.h"

#include "bench_file_list_run.h"
#include "bench_peak_memory.h"

namespace {

using Clock = std::chrono::steady_clock;

// What the benchmark knows of the data on disk. The built and the reused BBS both fill it in the
// same way, and rawBaseline() walks the directories without reading SYSFILE.DAT.
struct Bbs {
    std::string root;  // drive C: maps here
    int areas = 0;
    int files = 0;
    std::vector<std::string> directories;  // host directories of the areas
};

std::string areaDirectory(int area) {
    char text[32];
    std::snprintf(text, sizeof text, "FILES\\A%04d\\", area);
    return text;
}

// Writes the whole tree below root. Ages count back from the moment of the build, so a BBS that is
// kept and reused grows older between runs and fewer of its files fall within the 30 days of the
// new-files list.
Bbs buildBbs(const std::string& root, int areas, int files) {
    Bbs bbs{root, areas, files, {}};
    // A fixed seed, so that builds of the same shape draw the same sequence and their figures can
    // be compared.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> size(1, 5'000'000);
    // Ages in days. About one file in a hundred is at most 30 days old, so the new-files list
    // stays far shorter than the list of all files.
    std::uniform_int_distribution<int> age(0, 3000);
    const std::time_t now = std::time(nullptr);
    std::vector<bw::testbbs::AreaSpec> specs;
    for (int a = 1; a <= areas; ++a) {
        bw::testbbs::AreaSpec spec;
        spec.name = "Synthetic area number " + std::to_string(a);
        spec.number = static_cast<std::int16_t>(a);
        spec.downloadPath = "C:\\" + areaDirectory(a);
        // Every 25th area gets flags 1 and the others 0: 12 areas of 300.
        spec.flags = (a % 25 == 0) ? 1 : 0;
        specs.push_back(spec);

        std::string directory = root + "/FILES/" + areaDirectory(a).substr(6);
        // The backslash would otherwise become part of the directory's name on the host.
        directory.pop_back();
        bw::testbbs::makeDirectories(directory);
        bbs.directories.push_back(directory);
        std::string list;
        for (int f = 0; f < files; ++f) {
            // One heading before each hundred files, so 1000 files give 10. It starts with a
            // space, where an entry starts with its file name.
            if (f % 100 == 0) list += " ---- Section " + std::to_string(f / 100) + " of this area ----\r\n";
            char name[16];
            std::snprintf(name, sizeof name, "F%07d.ZIP", f);
            list += std::string(name) + "  A program that does something useful with files, number " +
                    std::to_string(f) + " of many\r\n";
            list += " >Second line of the description, short enough\r\n";
            // The literal is split after \x0F because a hex escape takes every hex digit that
            // follows it: joined to the "c" of "coloured" it would become the single byte 0xFC.
            list += " >Third line: \x16\x01\x0F" "coloured text and a word that runs on and on past the edge\r\n";
            // Some listed files are missing, as on a real BBS.
            if (f % 50 != 7) {
                // Sparse, because 300 areas of 1000 files at about 2.5 MB each would otherwise
                // need over 700 GB. Files 7, 57, 107 and so on stay away, 20 in each 1000.
                bw::testbbs::writeSparseFile(directory + "/" + name, size(random), now - age(random) * 86400);
            }
        }
        bw::testbbs::writeFile(directory + "/FILES.BBS", list);
    }
    bw::testbbs::makeDirectories(root + "/LORA");
    bw::testbbs::makeDirectories(root + "/LORA100");
    // The directory configureFileList() names for both output lists.
    bw::testbbs::makeDirectories(root + "/LISTS");
    bw::testbbs::writeSysfile(root + "/LORA/SYSFILE.DAT", specs);
    // The second SYSFILE.DAT describes only the first 100 of the same areas, so no files are built
    // twice. The minimum keeps resize() from adding blank areas to a smaller BBS. The full file
    // has to be written before this cut.
    specs.resize(std::min<std::size_t>(specs.size(), 100));
    bw::testbbs::writeSysfile(root + "/LORA100/SYSFILE.DAT", specs);
    return bbs;
}

// What any program must do at least: read the lists and stat the files.
std::uint64_t rawBaseline(const Bbs& bbs) {
    // The sum has no meaning of its own. It depends on every read and stat, so that none of that
    // work can be dropped as unused.
    std::uint64_t bytes = 0;
    std::vector<char> buffer(1 << 16);
    for (const std::string& directory : bbs.directories) {
        int fd = ::open((directory + "/FILES.BBS").c_str(), O_RDONLY);
        if (fd >= 0) {
            ssize_t n;
            while ((n = ::read(fd, buffer.data(), buffer.size())) > 0) bytes += static_cast<std::uint64_t>(n);
            ::close(fd);
        }
        DIR* dir = ::opendir(directory.c_str());
        if (dir == nullptr) continue;
        // The scan also returns the two dot entries and FILES.BBS, and they get a stat like the
        // rest. Listed files that are missing cost nothing here, since only names found on disk
        // are looked up.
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

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// User and system CPU time of this process so far, in seconds.
struct CpuTime {
    double user = 0;
    double system = 0;
};

CpuTime cpuNow() {
    // RUSAGE_SELF leaves child processes out: a command started during a phase would show in the
    // wall time but not in the CPU time.
    struct rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    auto toSeconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return CpuTime{toSeconds(usage.ru_utime), toSeconds(usage.ru_stime)};
}

// Wall and CPU time of each repeat of one phase; medians reported.
struct Phase {
    // Parallel vectors: the same index is the same repeat in all three, and cpuMedian() relies on
    // that.
    std::vector<double> wall, user, system;

    template <typename F>
    void time(F&& f) {
        // The CPU readings enclose the wall readings, so the cost of getrusage() stays out of the
        // wall time.
        const CpuTime cpu = cpuNow();
        const auto start = Clock::now();
        f();
        const double elapsed = seconds(Clock::now() - start);
        const CpuTime after = cpuNow();
        wall.push_back(elapsed);
        user.push_back(after.user - cpu.user);
        system.push_back(after.system - cpu.system);
    }

    // Takes a copy, because sorting the members themselves would break their pairing by repeat. It
    // needs at least one value. With an even number it gives the upper of the middle two: the
    // third of four.
    static double median(std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    }
    static double minimum(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }
    // Adds user and system within each repeat before taking the median. With user 1, 2, 9 and
    // system 9, 1, 1 the totals are 10, 3, 10 and the result is 10, while the separate medians add
    // up to only 3. The printed parts therefore need not add up to the printed CPU median.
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

// Starts this same program again with --measure and reads its answer through a pipe. A peak never
// falls, so measured in this process the 100 areas would be hidden behind the larger runs already
// made.
Memory memoryInChild(const std::string& root, const std::string& bbsDirectory) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        ::execl("/proc/self/exe", "bench_batch", "--measure", root.c_str(), bbsDirectory.c_str(), nullptr);
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    // Reading ends when no write end is open any more, which is why the parent closes its own copy
    // first. The child is waited for only after the pipe is drained, so it cannot hang on a full
    // one.
    std::string text;
    char buffer[256];
    ssize_t n;
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    Memory memory;
    // A child that printed nothing leaves both fields at zero.
    std::sscanf(text.c_str(), "%ld %ld", &memory.beforeKb, &memory.afterKb);
    return memory;
}

}  // namespace

int main(int argc, char** argv) {
    // Tested before the ordinary arguments, which would otherwise take --measure for the number of
    // areas.
    if (argc == 4 && std::string(argv[1]) == "--measure") return measureMemory(argv[2], argv[3]);
    const int areas = argc > 1 ? std::atoi(argv[1]) : 300;
    const int files = argc > 2 ? std::atoi(argv[2]) : 1000;
    const int repeats = argc > 3 ? std::atoi(argv[3]) : 5;

    std::string root;
    const bool keep = argc > 4;
    if (keep) {
        root = argv[4];
        bw::testbbs::makeDirectories(root);
    } else {
        const char* tmp = std::getenv("TMPDIR");
        // mkdtemp() replaces the six X's in place, so it needs a writable string, and root is
        // copied from it only afterwards.
        std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/bw-bench-batch-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) return 1;
        root = pattern;
    }

    auto start = Clock::now();
    const std::string shape = root + "/SHAPE";
    // For example 300x1000. The kept directory is reused only when its SHAPE file holds exactly
    // this text.
    const std::string wanted = std::to_string(areas) + "x" + std::to_string(files);
    Bbs bbs;
    if (keep && std::filesystem::exists(shape) && bw::testbbs::readFile(shape) == wanted) {
        bbs = Bbs{root, areas, files, {}};
        for (int a = 1; a <= areas; ++a) {
            std::string directory = root + "/FILES/" + areaDirectory(a).substr(6);
            directory.pop_back();
            bbs.directories.push_back(directory);
        }
        std::printf("synthetic BBS: %d areas x %d files reused from %s\n", areas, files, root.c_str());
    } else {
        bbs = buildBbs(root, areas, files);
        // Written after everything else, so that a build broken off halfway is not taken for a
        // complete one next time.
        if (keep) bw::testbbs::writeFile(shape, wanted);
        std::printf("synthetic BBS: %d areas x %d files built in %.1f s\n", areas, files, seconds(Clock::now() - start));
    }

    bw::platform::ShellCommandRunner runner;
    bw::Environment app(runner);
    bench::configureFileList(app, root, "C:\\LORA\\");
    if (!app.table.allocate()) return 1;

    // One untimed pass of each warms the page cache and the dentry cache.
    volatile std::uint64_t sink = rawBaseline(bbs);
    if (bench::quietFileListRun(app) != 0) std::printf("warning: the run reported a failure\n");

    Phase baseline, real, loading;
    // The three phases alternate within each repeat, so that a slow spell of the machine falls on
    // all of them and not on one alone.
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
    // Read before the memory runs below, which write to the same two paths: the first of them
    // covers at most 100 areas.
    std::printf("lists: all-files %ju bytes, new-files %ju bytes\n",
                static_cast<std::uintmax_t>(std::filesystem::file_size(root + "/LISTS/ALLFILES.TXT")),
                static_cast<std::uintmax_t>(std::filesystem::file_size(root + "/LISTS/NEWFILES.TXT")));

    const Memory small = memoryInChild(root, "C:\\LORA100\\");
    const Memory large = memoryInChild(root, "C:\\LORA\\");
    std::printf("peak RSS, fresh process, table allocated -> after the run:\n");
    // The same limit buildBbs() applies to LORA100, so that a smaller BBS is labelled with its
    // real number of areas.
    std::printf("  %3d areas: %ld KiB -> %ld KiB\n", std::min(areas, 100), small.beforeKb, small.afterKb);
    std::printf("  %3d areas: %ld KiB -> %ld KiB\n", areas, large.beforeKb, large.afterKb);

    if (!keep) {
        // With an error code remove_all() does not throw, so a failed clean-up leaves the exit
        // code at 0.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    return 0;
}
