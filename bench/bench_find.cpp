// Find beside FileList on the same synthetic BBS (areas x files per area,
// lists as the shape benchmarks write them: sections, three-line
// descriptions with an AVATAR code). The two run in turn so that both see
// the same machine; the figure is the ratio of the medians, for three
// patterns: a text found nowhere (every name and every description line
// looked at, nothing written), a wildcard on names, and a word in every
// entry's description (a hit line for every file, written to the null
// device).
//
//   bench_find AREAS FILES [pairs=7]
#include <fcntl.h>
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
#include "testbbs/test_bbs.h"

#include "bench_file_list_run.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string fileName(int file) {
    char text[16];
    std::snprintf(text, sizeof text, "F%07d.ZIP", file);
    return text;
}

std::string listText(int files) {
    std::string list;
    for (int f = 0; f < files; ++f) {
        if (f % 100 == 0) list += " ---- Section " + std::to_string(f / 100) + " of this area ----\r\n";
        list += fileName(f) + "  A program that does something useful with files, number " + std::to_string(f) +
                " of many\r\n";
        list += " >Second line of the description, short enough\r\n";
        list += " >Third line: \x16\x01\x0F" "coloured text and a word that runs on and on past the edge\r\n";
    }
    return list;
}

void buildBbs(const std::string& root, int areas, int files) {
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> size(1, 5'000'000);
    std::uniform_int_distribution<int> age(0, 3000);
    const std::time_t now = std::time(nullptr);
    const std::string list = listText(files);
    std::vector<bw::testbbs::AreaSpec> specs;
    for (int a = 1; a <= areas; ++a) {
        char name[16];
        std::snprintf(name, sizeof name, "A%05d", a);
        bw::testbbs::AreaSpec spec;
        spec.name = "Synthetic area number " + std::to_string(a);
        spec.number = static_cast<std::int16_t>(a % 32000);
        spec.downloadPath = std::string("C:\\FILES\\") + name + "\\";
        spec.flags = (a % 25 == 0) ? 1 : 0;
        specs.push_back(spec);
        const std::string directory = root + "/FILES/" + name;
        bw::testbbs::makeDirectories(directory);
        for (int f = 0; f < files; ++f) {
            if (f % 50 == 7) continue;  // some listed files are missing, as on a real BBS
            bw::testbbs::writeSparseFile(directory + "/" + fileName(f), size(random), now - age(random) * 86400);
        }
        bw::testbbs::writeFile(directory + "/FILES.BBS", list);
    }
    bw::testbbs::makeDirectories(root + "/LORA");
    bw::testbbs::makeDirectories(root + "/LISTS");
    bw::testbbs::writeSysfile(root + "/LORA/SYSFILE.DAT", specs);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

template <typename F>
double seconds(F&& f) {
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    const int areas = argc > 2 ? std::atoi(argv[1]) : 0;
    const int files = argc > 2 ? std::atoi(argv[2]) : 0;
    if (areas <= 0 || files <= 0) {
        std::fprintf(stderr, "usage: bench_find AREAS FILES [pairs=7]\n");
        return 2;
    }
    const int pairs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 7;
    const char* tmp = std::getenv("TMPDIR");
    std::string root = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/bw-bench-find-XXXXXX";
    if (::mkdtemp(root.data()) == nullptr) return 1;
    buildBbs(root, areas, files);

    bw::platform::ShellCommandRunner runner;
    bw::Environment app(runner);
    bench::configureFileList(app, root);
    if (!app.table.allocate()) return 1;

    const struct {
        const char* what;
        const char* commandLine;
        int exitCode;
    } patterns[] = {
        {"found nowhere", "Find NOWHERE", 3},
        {"wildcard", "Find F000001?.ZIP", 0},
        {"every entry", "Find coloured", 0},
    };
    // One untimed pass of each warms the caches and checks the answers.
    bench::quietFileListRun(app);
    for (const auto& p : patterns) {
        const int code = bench::quietFileListRun(app, p.commandLine);
        if (code != p.exitCode) std::printf("warning: %s ended with %d, not %d\n", p.commandLine, code, p.exitCode);
    }
    for (const auto& p : patterns) {
        std::vector<double> fileList, find;
        for (int k = 0; k < pairs; ++k) {
            fileList.push_back(seconds([&] { bench::quietFileListRun(app); }));
            find.push_back(seconds([&] { bench::quietFileListRun(app, p.commandLine); }));
        }
        std::printf("%5d x %-5d %-14s FileList %8.2f ms  Find %8.2f ms  ratio %.2f  (%d pairs)\n", areas, files,
                    p.what, median(fileList) * 1e3, median(find) * 1e3, median(find) / median(fileList), pairs);
    }
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    return 0;
}
