// F3 on a file of 3 GB: the viewer opened, the first page drawn, End, PgUp,
// a search that finds its text near the end of the first megabyte, Home
// and Esc, on the real viewer with keys from a script. The file is sparse:
// a megabyte of text lines at each end and a hole between (it reads as
// NULs, one line piece after another). The figures are the time of the whole
// visit and the memory the viewer added to the process at its peak: it must
// stay that of a few screens, whatever the file's size.
//
//   bench_viewer_open [gigabytes=3] [runs=5]
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "core/settings.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "platform/text_pages.h"
#include "testbbs/test_bbs.h"
#include "ui/viewer/text_viewer.h"

#include "bench_support.h"

namespace {

// Keys from a list; the screen is kept by the console model alone.
class ScriptedDevice : public bw::platform::ConsoleDevice {
public:
    explicit ScriptedDevice(std::vector<int> codes) : codes_(codes.begin(), codes.end()) {}
    void present(const bw::platform::Console&) override {}
    int readKey() override {
        if (codes_.empty()) return bw::platform::key::Esc;
        const int code = codes_.front();
        codes_.pop_front();
        return code;
    }
    void beep() override {}

private:
    std::deque<int> codes_;
};

std::vector<int> visitKeys() {
    using namespace bw::platform;
    std::vector<int> keys;
    auto extended = [&](int scan) {
        keys.push_back(kExtendedPrefix);
        keys.push_back(scan);
    };
    extended(scan::End);
    extended(scan::PgUp);
    extended(scan::Home);
    keys.push_back('/');
    for (char c : std::string("line 009999")) keys.push_back(c);
    keys.push_back(key::Enter);
    extended(scan::PgDn);
    keys.push_back(key::Esc);
    return keys;
}

std::string textLines(int from, int count) {
    std::string text;
    for (int k = from; k < from + count; ++k) {
        char line[96];
        std::snprintf(line, sizeof line, "line %06d of a text file that goes on for a while, as logs and lists do\r\n",
                      k);
        text += line;
    }
    return text;
}

using bench::median;

}  // namespace

int main(int argc, char** argv) {
    const long long gigabytes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const std::string dir = bench::scratchDirectory("viewer");
    if (dir.empty()) return 1;
    const std::string path = dir + "/HUGE.TXT";
    const long long size = gigabytes << 30;
    bw::testbbs::writeSparseFile(path, size);
    {
        // Written a few hundred lines at a time, so that the process's peak
        // before the viewer opens stays small and the viewer's own shows.
        const int fd = ::open(path.c_str(), O_WRONLY);
        if (fd < 0) return 1;
        const long long tailBytes = static_cast<long long>(textLines(0, 1).size()) * 12000;
        long long at = 0, tailAt = size - tailBytes;
        for (int k = 0; k < 12000; k += 500) {
            const std::string head = textLines(k, 500), tail = textLines(900000 + k, 500);
            if (::pwrite(fd, head.data(), head.size(), static_cast<off_t>(at)) != static_cast<ssize_t>(head.size()) ||
                ::pwrite(fd, tail.data(), tail.size(), static_cast<off_t>(tailAt)) != static_cast<ssize_t>(tail.size())) {
                std::fprintf(stderr, "cannot write %s\n", path.c_str());
                return 1;
            }
            at += static_cast<long long>(head.size());
            tailAt += static_cast<long long>(tail.size());
        }
        ::close(fd);
    }

    bw::Settings settings;
    std::vector<double> times;
    const long before = bench::peakMemoryKb();
    for (int run = 0; run < runs; ++run) {
        ScriptedDevice device(visitKeys());
        bw::platform::Console console;
        console.attach(&device);
        const auto start = std::chrono::steady_clock::now();
        bw::platform::Result<bw::platform::TextPages> pages = bw::platform::TextPages::openFile(path);
        if (!pages) {
            std::fprintf(stderr, "cannot open: %s\n", pages.reason().c_str());
            return 1;
        }
        bw::ui::runTextViewer(console, settings, "", 20, "HUGE.TXT", {}, *pages);
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    const long after = bench::peakMemoryKb();
    std::printf("viewer on a %lld GB file: open, first page, End, PgUp, Home, a search, PgDn, Esc: %.2f ms "
                "(median of %d); peak memory %ld KiB before, %ld KiB after (+%ld KiB)\n",
                gigabytes, median(times) * 1e3, runs, before, after, after - before);
    bench::removeTree(dir);
    return 0;
}
