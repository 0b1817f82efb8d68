// The health report beside its floor (and with Archives over a tree whose
// archives are all zero-filled), and the in-program FILE_ID.DIZ read
// beside the external unzip, each pair timed in the same run, interleaved,
// medians reported as ratios.
//
//   bench_check [areas=150] [files=1000] [repeats=7]
//
// The floor does what any report of this kind must do by hand: read every
// list, list and stat every file of every area directory, and read the
// bytes of exactly those files whose sizes collide with another's.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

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

}  // namespace

int main(int argc, char** argv) {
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
