// Opening one full area of 2048 entries as the browser does (the loader
// with its "Reading line #" box), beside the loader's floor: a plain
// program that reads the list, splits its lines and stats every listed
// name. Twice: every description 1535 characters long (the most a list
// holds), and every description one short line. Then the manager itself in
// a terminal of its own (a pseudo-terminal) opens the long area, and its
// peak memory is read.
//
//   bench_open [pairs=15] [path of the brindlewicket binary]
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "filelist/file_table.h"
#include "filelist/list_loader.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "testbbs/test_bbs.h"
#include "ui/popups/reading_line_box.h"
#include "bench_support.h"

namespace {

constexpr int kEntries = 2048;
// Counted as joined: the first line, plus each continuation line with one separator before it.
constexpr int kDescription = 1535;

using bench::fileName;
using bench::median;

// Each description is a first line and continuation lines, 1535 characters
// in all once joined (the separators count); or one line of 50 characters.
std::vector<std::string> listLines(bool longDescriptions) {
    std::vector<std::string> lines;
    for (int f = 0; f < kEntries && !longDescriptions; ++f) {
        std::string first = "Entry " + std::to_string(f) + " of a list of short ones ";
        first.resize(50, 's');
        lines.push_back(fileName(f) + " " + first);
    }
    for (int f = 0; f < kEntries && longDescriptions; ++f) {
        std::string first = "Entry " + std::to_string(f) + " ";
        first.resize(300, 'd');
        lines.push_back(fileName(f) + " " + first);
        std::size_t used = first.size();
        while (used < static_cast<std::size_t>(kDescription)) {
            const std::size_t room = static_cast<std::size_t>(kDescription) - used - 1;
            const std::size_t length = std::min<std::size_t>(room, 250);
            lines.push_back(" >" + std::string(length, 'c'));
            used += 1 + length;
        }
    }
    return lines;
}

std::uint64_t floorRun(const std::string& directory) {
    std::uint64_t sink = 0;
    std::vector<char> buffer(1 << 16);
    // Both strings live outside the line handler so that their storage is reused and the floor is
    // not slowed by an allocation per line.
    std::string rest, path;
    const int fd = ::open((directory + "/FILES.BBS").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    auto line = [&](std::string_view text) {
        // Continuation lines start with a space, so only lines that begin with a name lead to a
        // stat.
        if (text.empty() || text[0] == ' ') return;
        path.assign(directory).append("/").append(text.substr(0, text.find(' ')));
        struct stat st;
        // The 1 counts each file found, and the low bit makes the result depend on its size. With
        // sizes 1000 to 3047 the sum is 2048 + 1024 = 3072.
        if (::stat(path.c_str(), &st) == 0) sink += static_cast<std::uint64_t>(st.st_size & 1) + 1;
    };
    bench::forEachLine(fd, buffer, rest, line);
    ::close(fd);
    return sink;
}

// The manager in a pseudo-terminal of 80 x 25: Enter opens the first area;
// once the last visible entry has been drawn its peak memory is read.
long managerPeakKb(const std::string& binary, const std::string& runDirectory, long& atSelector) {
    struct winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    int master = -1;
    // The child gets the new terminal as its standard input, output and error. The parent plays
    // keyboard and screen through master.
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0) return -1;
    if (pid == 0) {
        if (::chdir(runDirectory.c_str()) != 0) ::_exit(126);
        ::setenv("TERM", "xterm", 1);
        ::execl(binary.c_str(), binary.c_str(), nullptr);
        ::_exit(127);
    }
    // Output is collected across reads, because an awaited text can arrive in two pieces.
    std::string seen;
    auto waitFor = [&](const std::string& text) {
        // Each round waits at most 100 ms, so 300 rounds give up after about 30 seconds. Reading
        // also keeps the terminal drained, as the manager would block once its output filled it.
        for (int rounds = 0; rounds < 300; ++rounds) {
            if (seen.find(text) != std::string::npos) return true;
            struct pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, 100) > 0) {
                char buffer[4096];
                const ssize_t n = ::read(master, buffer, sizeof buffer);
                // The manager has ended or closed its terminal, so the text can no longer come.
                if (n <= 0) return false;
                seen.append(buffer, static_cast<std::size_t>(n));
            }
        }
        return false;
    };
    // VmHWM is the kernel's high-water mark of resident memory, in units of 1024 bytes. The
    // process must still be running, so this is read before the kill. Without such a line the
    // result stays -1.
    auto peakNow = [&] {
        long kb = -1;
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmHWM:", 0) == 0) kb = std::atol(line.c_str() + 6);
        return kb;
    };
    long peak = -1;
    // The start of the area's name as main() sets it, so its appearance means that the selector
    // has been drawn.
    if (waitFor("Synthetic")) {
        atSelector = peakNow();
        // Only output after the Enter key may satisfy the next wait, and a failure message then
        // shows just that part.
        seen.clear();
        (void)!::write(master, "\r", 1);
        if (waitFor(fileName(5))) peak = peakNow();
    }
    if (peak < 0) std::fprintf(stderr, "the manager did not show the area; it wrote:\n%s\n", seen.c_str());
    ::kill(pid, SIGKILL);
    // Waiting collects the killed process, so that no zombie is left behind.
    int ignored = 0;
    ::waitpid(pid, &ignored, 0);
    ::close(master);
    return peak;
}

}  // namespace

int main(int argc, char** argv) {
    const int pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    std::string binary;
    if (argc > 2) {
        // The manager runs in the BBS's own directory.
        char* absolute = ::realpath(argv[2], nullptr);
        binary = absolute != nullptr ? absolute : argv[2];
        std::free(absolute);
    }

    // The area whose descriptions are long is the manager's first.
    struct Area {
        const char* name;
        bool longDescriptions;
        bw::testbbs::AreaSpec spec;
        std::string directory;
    };
    std::vector<Area> opened = {{"2048 x 1535", true, {}, {}}, {"2048 x 50", false, {}, {}}};
    bw::testbbs::TestBbs bbs;
    std::vector<bw::testbbs::AreaSpec> specs;
    for (std::size_t k = 0; k < opened.size(); ++k) {
        bw::testbbs::AreaSpec& spec = opened[k].spec;
        spec.name = k == 0 ? "Synthetic full area" : "Synthetic area of short descriptions";
        spec.number = static_cast<std::int16_t>(k + 1);
        spec.downloadPath = k == 0 ? "C:\\FILES\\FULL\\" : "C:\\FILES\\SHORT\\";
        specs.push_back(spec);
    }
    bbs.writeAreas(specs);
    const std::time_t now = std::time(nullptr);
    for (Area& a : opened) {
        bbs.writeList(a.spec, listLines(a.longDescriptions));
        for (int f = 0; f < kEntries; ++f)
            bw::testbbs::writeSparseFile(bbs.host(a.spec.downloadPath) + fileName(f), 1000 + f, now - f * 3600);
        a.directory = bbs.host(a.spec.downloadPath);
        a.directory.pop_back();
    }
    bbs.writeSettings();

    bw::platform::DriveTable drives;
    drives.set('C', bbs.driveC());
    bw::FileTable table;
    if (!table.allocate()) return 1;
    bw::platform::Console console;  // no device: the box is drawn, nothing is sent
    const std::string noDescription = "<No description available>";

    for (const Area& a : opened) {
        bw::AreaRecord area;
        area.name = a.spec.name;
        area.number = a.spec.number;
        area.downloadPath = a.spec.downloadPath;
        auto open = [&] {
            bw::ui::ReadingLineBox box(console, {15, 4}, bw::platform::monotonicMilliseconds);
            const int count =
                bw::loadFileList(drives, area, noDescription, table, [&box](int line) { box(line); }).count;
            box.finish();
            return count;
        };
        volatile std::uint64_t sink = floorRun(a.directory) + static_cast<std::uint64_t>(open());
        std::vector<double> floors, opens, ratios;
        for (int p = 0; p < pairs; ++p) {
            const double f = bench::wallSeconds([&] { sink = sink + floorRun(a.directory); });
            const double o = bench::wallSeconds([&] { sink = sink + static_cast<std::uint64_t>(open()); });
            floors.push_back(f);
            opens.push_back(o);
            ratios.push_back(o / f);
        }
        std::sort(ratios.begin(), ratios.end());
        std::printf("open %s: floor %.2f ms  open %.2f ms  ratio %.2f (pairs %.2f..%.2f, %d; goal <= 1.3)\n", a.name,
                    median(floors) * 1e3, median(opens) * 1e3, median(opens) / median(floors), ratios.front(),
                    ratios.back(), pairs);
    }
    std::printf("load average %s\n", bench::loadAverageText().c_str());
    if (!binary.empty()) {
        long atSelector = -1;
        const long peak = managerPeakKb(binary, bbs.runDirectory(), atSelector);
        std::printf("manager with that area open: peak memory %ld KiB (%.1f MB; goal < 12 MB); %ld KiB at the selector\n",
                    peak, static_cast<double>(peak) * 1024 / 1e6, atSelector);
    }
    return 0;
}
