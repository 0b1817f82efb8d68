// The health report beside its floor (and with Archives over a tree whose
// archives are all zero-filled), and the in-program FILE_ID.DIZ read
// beside the external unzip, each pair timed in the same run, interleaved,
// medians reported as ratios.
//
//   bench_check [areas=150] [files=1000] [repeats=7]
//   bench_check --shape AREAS FILES LAYOUT [pairs=9] [directory]
//
// The floor does what any report of this kind must do by hand: read every
// list, list and stat every file of every area directory, and read the
// bytes of exactly those files whose sizes collide with another's.
//
// With --shape, Check on a BBS of the shapes bench_shapes uses: with its
// default threads beside that floor on as many threads (the areas shared out
// among them, then the colliding files), and with Threads:1 beside the floor
// on one; pairs interleaved, medians and the spread of the pairs' ratios,
// the peak memory of each in a fresh process, and whether the threads'
// report is that of one thread byte for byte.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <unordered_map>
#include <utility>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "batch/check_command.h"
#include "batch/loads_ahead.h"
#include "core/environment.h"
#include "fileops/context.h"
#include "fileops/file_id_import.h"
#include "fileops/operator.h"
#include "platform/command_runner.h"
#include "testbbs/test_archives.h"
#include "testbbs/test_bbs.h"

#include "bench_support.h"

namespace {

using bench::median;

struct Tree {
    std::string root;
    std::vector<std::string> directories;
};

// Areas of `files` files each: most of them sparse, every size its own; one
// in a hundred is a small real file whose size the same file of every other
// area shares, and a few listed files are missing, as on a real BBS.
Tree buildTree(const std::string& root, int areas, int files) {
    Tree tree{root, {}};
    std::mt19937 random(4242);
    std::vector<bw::testbbs::AreaSpec> specs;
    std::int64_t nextSize = 100000;
    for (int a = 1; a <= areas; ++a) {
        specs.push_back(bench::areaSpec(a));
        const std::string directory = root + "/FILES/" + bench::areaName(a);
        bw::testbbs::makeDirectories(directory);
        tree.directories.push_back(directory);
        std::string list;
        for (int f = 0; f < files; ++f) {
            const std::string name = bench::fileName(f);
            list += name + "  A program that does something useful, number " + std::to_string(f) + "\r\n";
            list += " >Second line of the description\r\n";
            if (f % 97 == 13) continue;  // listed, missing
            const std::string path = directory + "/" + name;
            if (f % 100 == 42) {
                // A size every area shares for this file: the odd areas with
                // the same bytes, each even area with bytes of its own.
                std::string bytes(2000 + static_cast<std::size_t>(f), static_cast<char>('a' + f % 26));
                if (a % 2 == 0) bytes[bytes.size() / 2] = static_cast<char>('A' + a % 26);
                bw::testbbs::writeFile(path, bytes);
            } else {
                nextSize += 1 + static_cast<std::int64_t>(random() % 1000);
                bw::testbbs::writeSparseFile(path, nextSize);
            }
        }
        bw::testbbs::writeFile(directory + "/FILES.BBS", list);
    }
    bench::writeSystemFiles(root, specs, false, true);
    return tree;
}

// The floor, by hand.
std::uint64_t floorPass(const Tree& tree) { return bench::checkFloor(tree.directories, "FILES.BBS"); }

int checkPass(bw::Environment& env, const char* options = "") { return bench::quietCheckRun(env, options); }

// Nobody watches a benchmark.
class SilentOperator : public bw::fileops::Operator {
public:
    bw::fileops::Destination chooseDestination(int) override { return bw::fileops::Destination::none(); }
    void tellSameArea(bw::fileops::Transfer) override {}
    void tellDestinationOnCdRom(std::string_view, int) override {}
    bool askReplace(std::string_view, const bw::fileops::FileFacts&, const bw::fileops::FileFacts&) override { return false; }
    void showTransferStarted(bw::fileops::Transfer, std::string_view, std::int64_t) override {}
    void showBytesProcessed(long long) override {}
    void showReadingFileId(std::string_view) override {}
    void showReadingPictureSize(std::string_view) override {}
    void tellFailure(const std::vector<std::string>&) override {}
};

// --- Shapes -----------------------------------------------------------------

// Check's floor on `threads` threads, this one among them: each takes the
// next area no thread has taken (its list read, its directory listed and
// every file stated), then each the next of the files whose size another
// shares, read whole.
std::uint64_t checkFloorOnThreads(const std::vector<std::string>& directories, const std::string& listName,
                                  int threads) {
    struct Found {
        std::int64_t size;
        std::string path;
    };
    std::vector<std::vector<Found>> found(static_cast<std::size_t>(threads));
    std::vector<std::uint64_t> sinks(static_cast<std::size_t>(threads));
    std::atomic<std::size_t> next{0};
    auto onThreads = [&](auto work) {
        std::vector<std::thread> others;
        for (int t = 1; t < threads; ++t) others.emplace_back(work, static_cast<std::size_t>(t));
        work(std::size_t{0});
        for (std::thread& other : others) other.join();
    };
    onThreads([&](std::size_t t) {
        std::vector<char> buffer(1 << 16);
        for (std::size_t a; (a = next.fetch_add(1, std::memory_order_relaxed)) < directories.size();) {
            sinks[t] += bench::walkCheckArea(directories[a], listName, buffer, [&](std::int64_t size, std::string path) {
                found[t].push_back({size, std::move(path)});
            });
        }
    });
    std::unordered_map<std::int64_t, std::vector<std::string>> bySize;
    for (std::vector<Found>& share : found)
        for (Found& f : share) bySize[f.size].push_back(std::move(f.path));
    std::vector<const std::string*> colliding;
    for (const auto& [size, paths] : bySize) {
        if (paths.size() < 2 || size == 0) continue;
        for (const std::string& path : paths) colliding.push_back(&path);
    }
    next = 0;
    onThreads([&](std::size_t t) {
        std::vector<char> buffer(1 << 16);
        for (std::size_t k; (k = next.fetch_add(1, std::memory_order_relaxed)) < colliding.size();)
            sinks[t] += bench::readWhole(*colliding[k], buffer) & 1;
    });
    std::uint64_t sink = 0;
    for (std::uint64_t s : sinks) sink += s;
    return sink;
}

std::vector<std::string> shapeDirectories(const std::string& root, const bench::Shape& shape) {
    std::vector<std::string> directories;
    for (int a = 1; a <= shape.areas; ++a) directories.push_back(bench::areaDirectory(root, shape, a));
    return directories;
}

// The report Check writes with `options`, and its exit code.
std::string reportOf(bw::Environment& app, const char* options, int& code) {
    char path[] = "/tmp/bw-bench-check-report-XXXXXX";
    const int fd = ::mkstemp(path);
    if (fd < 0) return {};
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    ::dup2(fd, STDOUT_FILENO);
    ::close(fd);
    code = bw::batch::runCheckCommand(app, options);
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    const std::string report = bw::testbbs::readFile(path);
    ::unlink(path);
    return report;
}

// In a fresh process: one Check run with `options` on the BBS under `root`; its peak.
int peakOfCheck(const std::string& root, const char* options) {
    bw::platform::ShellCommandRunner runner;
    bw::Environment app(runner);
    bench::configureFileList(app, root);
    app.table.allocateGrowing();  // as a command-line run has it
    checkPass(app, options);
    std::printf("%ld\n", bench::peakMemoryKb());
    return 0;
}

long peakKbInFreshRun(const std::string& root, const char* options) {
    const std::string text = bench::outputOfFreshRun({"--peak", root, options});
    return text.empty() ? -1 : std::atol(text.c_str());
}

int shapeMain(int argc, char** argv) {
    bench::Shape shape;
    if (argc < 5 || (shape.areas = std::atoi(argv[2])) <= 0 || (shape.files = std::atoi(argv[3])) <= 0 ||
        !bench::parseLayout(argv[4], shape)) {
        std::fprintf(stderr, "usage: bench_check --shape AREAS FILES lower|dos|long [pairs=9] [directory]\n");
        return 2;
    }
    const int pairs = argc > 5 ? std::max(1, std::atoi(argv[5])) : 9;
    const bool keep = argc > 6;
    const std::string root = bench::givenOrScratchDirectory(keep ? argv[6] : nullptr, "check-shape");
    if (root.empty()) return 1;
    const std::string wanted = std::to_string(shape.areas) + "x" + std::to_string(shape.files) + " " + argv[4];
    if (!(keep && bench::builtBefore(root, wanted))) {
        bench::removeTree(root);
        bw::testbbs::makeDirectories(root);
        bench::buildShapeBbs(root, shape);
        bench::markBuilt(root, wanted);
    }
    const std::vector<std::string> directories = shapeDirectories(root, shape);
    const std::string listName = bench::spelled(shape, "FILES.BBS");
    // Check's default: its own thread and the loads' threads beside it.
    const int threads = 1 + bw::batch::loadingThreadsFor(0);

    bw::platform::ShellCommandRunner runner;
    bw::Environment app(runner);
    bench::configureFileList(app, root);
    app.table.allocateGrowing();  // as a command-line run has it

    // Warm the caches; the threads' report must be that of one thread.
    volatile std::uint64_t sink = checkFloorOnThreads(directories, listName, threads);
    int oneCode = -1, manyCode = -2;
    const std::string one = reportOf(app, "Threads:1", oneCode);
    const std::string many = reportOf(app, "", manyCode);
    const bool same = one == many && oneCode == manyCode && !one.empty();
    const long manyPeak = peakKbInFreshRun(root, "");
    const long onePeak = peakKbInFreshRun(root, "Threads:1");

    bench::Series floorMany, checkMany, floorOne, checkOne;
    std::vector<double> manyRatios, oneRatios;
    for (int p = 0; p < pairs; ++p) {
        const double fm = floorMany.time([&] { sink = sink + checkFloorOnThreads(directories, listName, threads); }).wall;
        const double cm = checkMany.time([&] { checkPass(app); }).wall;
        const double f1 = floorOne.time([&] { sink = sink + bench::checkFloor(directories, listName); }).wall;
        const double c1 = checkOne.time([&] { checkPass(app, "Threads:1"); }).wall;
        manyRatios.push_back(cm / fm);
        oneRatios.push_back(c1 / f1);
    }
    std::sort(manyRatios.begin(), manyRatios.end());
    std::sort(oneRatios.begin(), oneRatios.end());
    const double m = bench::median(checkMany.wall) / bench::median(floorMany.wall);
    const double o = bench::median(checkOne.wall) / bench::median(floorOne.wall);
    std::printf("%5d x %-5d %-5s Check (exit %d) on %d threads %8.2f ms, floor %8.2f ms, ratio %.2f (pairs %.2f..%.2f),"
                " peak %ld KiB; Threads:1 %8.2f ms, floor %8.2f ms, ratio %.2f (pairs %.2f..%.2f), peak %ld KiB;"
                " goal <= 1.30; report %s\n",
                shape.areas, shape.files, argv[4], manyCode, threads, bench::median(checkMany.wall) * 1e3,
                bench::median(floorMany.wall) * 1e3, m, manyRatios.front(), manyRatios.back(), manyPeak,
                bench::median(checkOne.wall) * 1e3, bench::median(floorOne.wall) * 1e3, o, oneRatios.front(),
                oneRatios.back(), onePeak, same ? "identical" : "DIFFERENT FROM ONE THREAD'S");
    std::printf("%19s processor time: Check %.1f user + %.1f system ms, its floor %.1f + %.1f; Threads:1 %.1f + %.1f,"
                " its floor %.1f + %.1f; load average %s\n",
                "", bench::median(checkMany.user) * 1e3, bench::median(checkMany.system) * 1e3,
                bench::median(floorMany.user) * 1e3, bench::median(floorMany.system) * 1e3,
                bench::median(checkOne.user) * 1e3, bench::median(checkOne.system) * 1e3,
                bench::median(floorOne.user) * 1e3, bench::median(floorOne.system) * 1e3,
                bench::loadAverageText().c_str());
    if (!keep) bench::removeTree(root);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--peak") return peakOfCheck(argv[2], argv[3]);
    if (argc > 1 && std::string(argv[1]) == "--shape") return shapeMain(argc, argv);
    const int areas = argc > 1 ? std::atoi(argv[1]) : 150;
    const int files = argc > 2 ? std::atoi(argv[2]) : 1000;
    const int repeats = argc > 3 ? std::atoi(argv[3]) : 7;

    const std::string root = bench::scratchDirectory("check");
    if (root.empty()) return 1;
    const auto built = bench::Clock::now();
    const Tree tree = buildTree(root, areas, files);
    std::printf("synthetic BBS: %d areas x %d files built in %.1f s\n", areas, files,
                bench::seconds(bench::Clock::now() - built));

    bw::platform::ShellCommandRunner runner;
    bw::Environment env(runner);
    env.settings.drives.set('C', root);
    env.settings.bbsDirectory = "C:\\LORA\\";
    if (!env.table.allocate()) return 1;

    // Warm the caches, and see that the report finds what was planted.
    volatile std::uint64_t sink = floorPass(tree);
    std::printf("Check exit code %d (3: findings)\n", checkPass(env));

    std::vector<double> floorWall, checkWall;
    for (int r = 0; r < repeats; ++r) {
        auto start = bench::Clock::now();
        sink = sink + floorPass(tree);
        floorWall.push_back(bench::seconds(bench::Clock::now() - start));
        start = bench::Clock::now();
        checkPass(env);
        checkWall.push_back(bench::seconds(bench::Clock::now() - start));
    }
    std::printf("floor (lists read, files stat'ed, colliding sizes read): median %.3f s\n", median(floorWall));
    std::printf("Check:                                                  median %.3f s\n", median(checkWall));
    std::printf("ratio Check / floor: %.2f (goal <= 1.3)\n", median(checkWall) / median(floorWall));

    // Every .ZIP of the tree is zero-filled: Archives must tell each from
    // its first and last bytes, not hand it to the archive library.
    std::vector<double> archivesWall;
    for (int r = 0; r < repeats; ++r) {
        const auto start = bench::Clock::now();
        checkPass(env, "Archives");
        archivesWall.push_back(bench::seconds(bench::Clock::now() - start));
    }
    std::printf("Check Archives (every .ZIP zero-filled):                median %.3f s, %.2f times Check\n",
                median(archivesWall), median(archivesWall) / median(checkWall));
    std::printf("load average %s\n", bench::loadAverageText().c_str());

    // One FILE_ID.DIZ: read in the program, or extracted by unzip as configured.
    const std::string area = root + "/IMPORT/";
    bw::testbbs::makeDirectories(area);
    bw::testbbs::makeDirectories(root + "/work");
    std::string payload;
    for (unsigned x = 7; payload.size() < 200000; x = x * 1103515245u + 12345u) payload += static_cast<char>(x >> 24);
    if (!bw::testbbs::packZip(area + "TOOL.ZIP", {{"TOOL.EXE", payload},
                                                  {"FILE_ID.DIZ", "Super Tool 1.0\r\nDoes things\r\n"}})) {
        std::printf("zip is not installed: no import figures\n");
        return 0;
    }
    bw::FileTable table;
    if (!table.allocate()) return 1;
    table[0].name = "TOOL.ZIP";
    table[0].size = 1;
    bw::Settings external;
    external.archivers[bw::kRowUnzip] = {"unzip", "ZIP", std::string("PK\x03\x04", 4)};
    bw::Settings internal = external;
    internal.internalArchives = true;
    SilentOperator quiet;
    const bw::fileops::Context outside = bw::fileops::makeContext(external, runner, quiet, root + "/work");
    const bw::fileops::Context inside = bw::fileops::makeContext(internal, runner, quiet, root + "/work");
    const std::string areaPath = area;  // a host path: no drive letter
    const int imports = 30;
    std::vector<double> unzipWall, readerWall;
    std::string a, b;
    const std::string here = std::filesystem::current_path();
    std::filesystem::current_path(root + "/work");  // where the shell's unzip extracts
    for (int r = 0; r < imports; ++r) {
        auto start = bench::Clock::now();
        a = bw::fileops::importFileIdDiz(outside, table, 0, areaPath);
        unzipWall.push_back(bench::seconds(bench::Clock::now() - start));
        start = bench::Clock::now();
        b = bw::fileops::importFileIdDiz(inside, table, 0, areaPath);
        readerWall.push_back(bench::seconds(bench::Clock::now() - start));
    }
    std::filesystem::current_path(here);
    std::printf("import of one FILE_ID.DIZ through unzip: median %.3f ms\n", median(unzipWall) * 1e3);
    std::printf("import of one FILE_ID.DIZ in the program: median %.3f ms\n", median(readerWall) * 1e3);
    std::printf("ratio unzip / in the program: %.1f (goal >= 20); same text: %s\n",
                median(unzipWall) / median(readerWall), a == b && !a.empty() ? "yes" : "NO");

    bench::removeTree(root);
    return 0;
}
