// Loading a full FILES.BBS (2048 entries, every file present in the area's
// directory) beside a raw baseline on the same data: the list's bytes read
// and one directory scan with a stat of each file. The loader should stay
// within twice the baseline. The sort of 2048 entries is measured per key.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "bbs/area_record.h"
#include "filelist/file_table.h"
#include "filelist/list_loader.h"
#include "filelist/list_sort.h"
#include "filelist/list_grammar.h"
#include "filelist/list_writer.h"
#include "platform/dos_path.h"
#include "testbbs/test_bbs.h"

#include "bench_support.h"

namespace {

const char* const kNoDesc = "<No description available>";

// One area on drive C: of a temporary directory, made once for the run.
struct BenchArea {
    BenchArea() {
        root = bench::scratchDirectory("filelist");
        if (root.empty()) throw std::runtime_error("cannot make a scratch directory");
        directory = root + "/FILES/BIG";
        bw::testbbs::makeDirectories(directory);
        drives.set('C', root);
        area.name = "Benchmark";
        area.number = 1;
        area.downloadPath = "C:\\FILES\\BIG\\";

        std::string list;
        for (int i = 0; i < bw::kFileTableSlots; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "FILE%04d.ZIP", i);
            const std::string fileName = name;
            // Lower-case on disk for a quarter of them, so the lookup folds case.
            std::string onDisk = fileName;
            if (i % 4 == 0)
                for (char& c : onDisk) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            bw::testbbs::writeFile(directory + "/" + onDisk, std::string(static_cast<std::size_t>(i % 97), 'x'),
                                   946684800 + i * 86400L);
            list += bw::formatNameColumn(fileName);
            list += "A program to do something useful, version " + std::to_string(i) + "\r\n";
            if (i % 3 == 0) list += " >second line of the description\r\n >and a third one\r\n";
        }
        bw::testbbs::writeFile(directory + "/FILES.BBS", list);
        listPath = directory + "/FILES.BBS";
        if (!table.allocate()) throw std::runtime_error("allocation failed");
    }
    ~BenchArea() { bench::removeTree(root); }

    std::string root, directory, listPath;
    bw::platform::DriveTable drives;
    bw::AreaRecord area;
    bw::FileTable table;
};

BenchArea& benchArea() {
    static BenchArea area;
    return area;
}

void BM_LoadFileList(benchmark::State& state) {
    BenchArea& b = benchArea();
    for (auto _ : state) {
        const bw::LoadResult result = bw::loadFileList(b.drives, b.area, kNoDesc, b.table);
        if (result.count != bw::kFileTableSlots || result.cut) state.SkipWithError("unexpected load result");
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_LoadFileList)->Unit(benchmark::kMillisecond);

// What any loader has to do at least: the list's bytes, one directory scan
// and a stat of each file.
void BM_RawBaseline(benchmark::State& state) {
    BenchArea& b = benchArea();
    std::vector<char> buffer(1 << 16);
    for (auto _ : state) {
        std::size_t bytes = 0;
        const int fd = ::open(b.listPath.c_str(), O_RDONLY);
        for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;) bytes += static_cast<std::size_t>(n);
        ::close(fd);
        DIR* dir = ::opendir(b.directory.c_str());
        const int dirFd = ::dirfd(dir);
        long long total = 0;
        while (dirent* entry = ::readdir(dir)) {
            struct stat st;
            if (::fstatat(dirFd, entry->d_name, &st, 0) == 0) total += st.st_size;
        }
        ::closedir(dir);
        benchmark::DoNotOptimize(bytes);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_RawBaseline)->Unit(benchmark::kMillisecond);

void BM_SortFileTable(benchmark::State& state) {
    BenchArea& b = benchArea();
    const bw::SortOrder order{static_cast<bw::SortField>(state.range(0)),
                              state.range(1) != 0 ? bw::SortDirection::Descending : bw::SortDirection::Ascending};
    const bw::LoadResult loaded = bw::loadFileList(b.drives, b.area, kNoDesc, b.table);
    // Shuffle once so that every key has work to do, then keep a copy to
    // start each round from.
    std::mt19937 rng(11);
    for (int i = loaded.count - 1; i > 0; --i) {
        const int j = static_cast<int>(rng() % static_cast<unsigned>(i + 1));
        std::swap(b.table[i].name, b.table[j].name);
        std::swap(b.table[i].size, b.table[j].size);
        std::swap(b.table[i].date, b.table[j].date);
    }
    std::vector<bw::FileRecord> start(static_cast<std::size_t>(loaded.count));
    for (int i = 0; i < loaded.count; ++i) start[static_cast<std::size_t>(i)] = b.table[i];
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < loaded.count; ++i) {
            const bw::FileRecord& from = start[static_cast<std::size_t>(i)];
            bw::FileRecord& to = b.table[i];
            to.name = from.name;
            to.size = from.size;
            to.date = from.date;
            to.flags = from.flags;
            to.description = from.description;
        }
        state.ResumeTiming();
        bw::sortFileTable(b.table, order, loaded.count - 1);
    }
}
// Field 0 name, 1 date, 2 size; direction 0 ascending, 1 descending.
BENCHMARK(BM_SortFileTable)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"field", "descending"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
