// Import on a BBS of many areas: with nothing new, beside FileList on the
// same tree (interleaved, medians, the ratio); then once with new uploads in
// every area, with the time per upload.
//
//   bench_import [areas=1000] [listed=100] [uploads=10] [repeats=7]
//
// Each area lists `listed` files (sparse, each of its own size) and gets
// `uploads` new small files, each with bytes of its own; one upload in ten
// is a copy of a listed file, so the twins are looked for as on a real BBS.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "core/environment.h"
#include "platform/command_runner.h"
#include "testbbs/test_bbs.h"

#include "bench_support.h"

namespace {

using bench::median;

struct Tree {
    std::vector<std::string> directories;
    std::vector<std::string> lists;  // each area's FILES.BBS as built
};

Tree buildTree(const std::string& root, int areas, int listed) {
    Tree tree;
    std::vector<bw::testbbs::AreaSpec> specs;
    std::int64_t nextSize = 100000;
    const std::time_t old = bw::testbbs::localNoon(2024, 3, 1);
    for (int a = 1; a <= areas; ++a) {
        specs.push_back(bench::areaSpec(a));
        const std::string directory = root + "/FILES/" + bench::areaName(a);
        bw::testbbs::makeDirectories(directory);
        std::string list;
        for (int f = 0; f < listed; ++f) {
            const std::string name = bench::fileName(f);
            list += name + "  A program that does something useful, number " + std::to_string(f) + "\r\n";
            list += " >Second line of the description\r\n";
            if (f == 0) {
                bw::testbbs::writeFile(directory + "/" + name, "the first file of area " + std::to_string(a), old);
            } else {
                nextSize += 1 + (f * 7919 + a) % 1000;
                bw::testbbs::writeSparseFile(directory + "/" + name, nextSize, old);
            }
        }
        bw::testbbs::writeFile(directory + "/FILES.BBS", list);
        tree.directories.push_back(directory);
        tree.lists.push_back(list);
    }
    bench::writeSystemFiles(root, specs, false, true);
    return tree;
}

void addUploads(const Tree& tree, int uploads) {
    const std::time_t old = bw::testbbs::localNoon(2024, 3, 2);
    for (std::size_t a = 0; a < tree.directories.size(); ++a) {
        for (int u = 0; u < uploads; ++u) {
            char name[24];
            std::snprintf(name, sizeof name, "UP%05d.TXT", u);
            // One in ten a copy of the first listed file of the area before.
            const std::size_t twin = a == 0 ? tree.directories.size() - 1 : a - 1;
            const std::string bytes = u == 0 ? "the first file of area " + std::to_string(twin + 1)
                                             : "upload " + std::to_string(u) + " of area " + std::to_string(a + 1);
            bw::testbbs::writeFile(tree.directories[a] + "/" + name, bytes, old);
        }
    }
}

void restoreLists(const Tree& tree) {
    for (std::size_t a = 0; a < tree.directories.size(); ++a) {
        bw::testbbs::writeFile(tree.directories[a] + "/FILES.BBS", tree.lists[a]);
        std::filesystem::remove(tree.directories[a] + "/FILES.BAK");
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int areas = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int listed = argc > 2 ? std::atoi(argv[2]) : 100;
    const int uploads = argc > 3 ? std::atoi(argv[3]) : 10;
    const int repeats = argc > 4 ? std::atoi(argv[4]) : 7;

    const std::string root = bench::scratchDirectory("import");
    if (root.empty()) return 1;
    const auto built = bench::Clock::now();
    const Tree tree = buildTree(root, areas, listed);
    std::printf("synthetic BBS: %d areas x %d listed files built in %.1f s\n", areas, listed,
                bench::seconds(bench::Clock::now() - built));

    bw::platform::ShellCommandRunner runner;
    bw::Environment env(runner);
    bench::configureFileList(env, root);
    if (!env.table.allocate()) return 1;

    // Warm the caches, and see that both runs succeed.
    std::printf("FileList exit code %d, Import exit code %d\n", bench::quietFileListRun(env),
                bench::quietFileListRun(env, "Import"));
    std::vector<double> fileListWall, importWall;
    for (int r = 0; r < repeats; ++r) {
        auto start = bench::Clock::now();
        bench::quietFileListRun(env);
        fileListWall.push_back(bench::seconds(bench::Clock::now() - start));
        start = bench::Clock::now();
        bench::quietFileListRun(env, "Import");
        importWall.push_back(bench::seconds(bench::Clock::now() - start));
    }
    std::printf("nothing new: FileList median %.3f s, Import median %.3f s\n", median(fileListWall), median(importWall));
    std::printf("ratio Import / FileList: %.2f (goal <= 1.5)\n", median(importWall) / median(fileListWall));

    std::vector<double> addWall;
    for (int r = 0; r < std::max(1, repeats / 2); ++r) {
        restoreLists(tree);
        addUploads(tree, uploads);
        const auto start = bench::Clock::now();
        const int code = bench::quietFileListRun(env, "Import");
        addWall.push_back(bench::seconds(bench::Clock::now() - start));
        if (code != 0) std::printf("Import ended with %d\n", code);
    }
    const double add = median(addWall);
    std::printf("%d new uploads (%d in each area, a tenth of them copies): median %.3f s, %.0f us per upload\n",
                areas * uploads, uploads, add, 1e6 * add / (areas * uploads));
    bench::removeTree(root);
    return 0;
}
