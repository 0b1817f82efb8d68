// What a short run costs: the program's start beside /bin/true, and FileList
// on a BBS of one area of one file and on one of 100 areas of 20 files,
// each beside its floor (startup_floor: a program that starts, reads the
// lists, stats every listed name and writes lists of the same sizes). Every
// run is a fresh process, the kinds taken in turn so that all see the same
// machine; the figures are medians and the ratios those of the medians,
// with the spread of the pairs' ratios.
//
//   bench_startup [pairs=41] [brindlewicket binary] [startup_floor binary]
//
// The binaries default to the ones beside this benchmark.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "testbbs/test_bbs.h"

#include "bench_support.h"

namespace {

using bench::Clock;
using bench::median;

std::string besideThisProgram(const char* name) {
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return name;
    std::string path(self, static_cast<std::size_t>(n));
    return path.substr(0, path.find_last_of('/') + 1) + name;
}

// Wall time of one run of `argv` in `directory`, its output discarded; a
// negative time when it could not run or did not end with exit code 0.
double runOnce(const std::vector<std::string>& argv, const std::string& directory) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const auto start = Clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        if (!directory.empty() && ::chdir(directory.c_str()) != 0) ::_exit(126);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

std::string name(const char* pattern, int number) {
    char text[32];
    std::snprintf(text, sizeof text, pattern, number);
    return text;
}

// A BBS of `areas` areas of `files` files, names on disk spelled as listed.
struct SmallBbs {
    bw::testbbs::TestBbs bbs;
    int areas = 0;
    long allSize = 0, newSize = 0;

    SmallBbs(int areaCount, int files) : areas(areaCount) {
        std::vector<bw::testbbs::AreaSpec> specs;
        for (int a = 1; a <= areas; ++a) {
            bw::testbbs::AreaSpec spec;
            spec.name = "Small area number " + std::to_string(a);
            spec.number = static_cast<std::int16_t>(a);
            spec.downloadPath = "C:\\FILES\\" + name("A%05d", a) + "\\";
            specs.push_back(spec);
        }
        bbs.writeAreas(specs);
        const std::time_t now = std::time(nullptr);
        for (const bw::testbbs::AreaSpec& spec : specs) {
            std::vector<std::string> lines;
            for (int f = 0; f < files; ++f) {
                const std::string file = name("F%07d.ZIP", f);
                lines.push_back(file + "  A program that does something useful, number " + std::to_string(f));
                lines.push_back(" >Second line of its description");
                bw::testbbs::writeSparseFile(bbs.host(spec.downloadPath) + file, 1000 + f, now - f * 86400L);
            }
            bbs.writeList(spec, lines);
        }
        bw::testbbs::makeDirectories(bbs.host("C:\\LISTS\\"));
        bbs.writeSettings({"AllFilesList C:\\LISTS\\ALLFILES.TXT", "NewFilesList C:\\LISTS\\NEWFILES.TXT",
                           "NewFilesDays 30"});
    }

    bool measureLists(const std::string& binary) {
        if (runOnce({binary, "FileList"}, bbs.runDirectory()) < 0) return false;
        allSize = static_cast<long>(bw::testbbs::readFile(bbs.host("C:\\LISTS\\ALLFILES.TXT")).size());
        newSize = static_cast<long>(bw::testbbs::readFile(bbs.host("C:\\LISTS\\NEWFILES.TXT")).size());
        return true;
    }
    std::vector<std::string> floorCommand(const std::string& floor) const {
        return {floor, bbs.driveC(), std::to_string(areas), std::to_string(allSize), std::to_string(newSize)};
    }
};

struct Series {
    std::vector<double> times;
    bool failed = false;
    void add(double t) {
        if (t < 0) failed = true;
        times.push_back(t);
    }
};

void printPair(const char* label, const Series& run, const Series& floor, const char* floorName, double goal) {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < run.times.size(); ++i) ratios.push_back(run.times[i] / floor.times[i]);
    std::sort(ratios.begin(), ratios.end());
    const double ratio = median(run.times) / median(floor.times);
    std::printf("%-32s %7.3f ms  %-14s %7.3f ms  ratio %5.2f (pairs %.2f..%.2f; goal <= %.1f)%s\n", label,
                median(run.times) * 1e3, floorName, median(floor.times) * 1e3, ratio, ratios[ratios.size() / 4],
                ratios[ratios.size() * 3 / 4], goal, run.failed || floor.failed ? "  A RUN FAILED" : "");
}

}  // namespace

int main(int argc, char** argv) {
    const int pairs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 41;
    const std::string binary = argc > 2 ? argv[2] : besideThisProgram("brindlewicket");
    const std::string floor = argc > 3 ? argv[3] : besideThisProgram("startup_floor");

    SmallBbs one(1, 1), hundred(100, 20);
    if (!one.measureLists(binary) || !hundred.measureLists(binary)) {
        std::fprintf(stderr, "%s FileList did not end with exit code 0\n", binary.c_str());
        return 1;
    }
    Series truth, version, floorOne, runOne, floorHundred, runHundred;
    for (int p = 0; p < pairs; ++p) {
        truth.add(runOnce({"/bin/true"}, ""));
        version.add(runOnce({binary, "--version"}, ""));
        floorOne.add(runOnce(one.floorCommand(floor), ""));
        runOne.add(runOnce({binary, "FileList"}, one.bbs.runDirectory()));
        floorHundred.add(runOnce(hundred.floorCommand(floor), ""));
        runHundred.add(runOnce({binary, "FileList"}, hundred.bbs.runDirectory()));
    }
    std::printf("start-up, medians of %d interleaved runs each, load average %s\n", pairs,
                bench::loadAverageText().c_str());
    printPair("--version", version, truth, "/bin/true", 2.0);
    printPair("FileList, 1 area of 1 file", runOne, floorOne, "floor", 2.0);
    printPair("FileList, 100 areas of 20 files", runHundred, floorHundred, "floor", 1.5);
    return 0;
}
