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
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/environment.h"

#include "bench_support.h"

int main(int argc, char** argv) {
    const int areas = argc > 2 ? std::atoi(argv[1]) : 0;
    const int files = argc > 2 ? std::atoi(argv[2]) : 0;
    if (areas <= 0 || files <= 0) {
        std::fprintf(stderr, "usage: bench_find AREAS FILES [pairs=7]\n");
        return 2;
    }
    const int pairs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 7;
    const std::string root = bench::scratchDirectory("find");
    if (root.empty()) return 1;
    bench::buildShapeBbs(root, bench::Shape{areas, files});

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
            fileList.push_back(bench::wallSeconds([&] { bench::quietFileListRun(app); }));
            find.push_back(bench::wallSeconds([&] { bench::quietFileListRun(app, p.commandLine); }));
        }
        std::printf("%5d x %-5d %-14s FileList %8.2f ms  Find %8.2f ms  ratio %.2f  (%d pairs)\n", areas, files,
                    p.what, bench::median(fileList) * 1e3, bench::median(find) * 1e3, bench::median(find) / bench::median(fileList), pairs);
    }
    bench::removeTree(root);
    return 0;
}
