// The start-up benchmark's floor as a program of its own, so that its cost
// includes a process's start as FileList's does: it reads each area's
// FILES.BBS, stats every listed name and writes two lists of the sizes
// given the way a list is put in place (an unnamed file, synced, linked,
// renamed over the old one, the directory synced). Only the C library is
// linked.
//
//   startup_floor ROOT AREAS ALLSIZE NEWSIZE
//
// The areas are ROOT/FILES/A00001 ... with names spelled as listed; the
// lists go to ROOT/FLOOR.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

char buffer[1 << 16];
char line[8192];

void statListed(const char* directory) {
    char path[4096];
    if (std::snprintf(path, sizeof path, "%s/FILES.BBS", directory) >= static_cast<int>(sizeof path)) return;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    std::size_t used = 0;
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
        for (ssize_t i = 0; i < n; ++i) {
            if (buffer[i] != '\n') {
                if (used < sizeof line - 1) line[used++] = buffer[i];
                continue;
            }
            line[used] = '\0';
            if (used > 0 && line[0] != ' ') {
                char* space = std::strchr(line, ' ');
                if (space != nullptr) *space = '\0';
                struct stat st;
                if (std::snprintf(path, sizeof path, "%s/%s", directory, line) < static_cast<int>(sizeof path))
                    ::stat(path, &st);
            }
            used = 0;
        }
    }
    ::close(fd);
}

void writeInPlace(const char* directory, const char* name, long size) {
    const int fd = ::open(directory, O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0) return;
    std::memset(buffer, 'x', sizeof buffer);
    for (long left = size; left > 0;) {
        const long n = left < static_cast<long>(sizeof buffer) ? left : static_cast<long>(sizeof buffer);
        if (::write(fd, buffer, static_cast<std::size_t>(n)) != n) break;
        left -= n;
    }
    ::fsync(fd);
    char self[64], temporary[4096], target[4096];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    std::snprintf(temporary, sizeof temporary, "%s/.%s.tmp", directory, name);
    std::snprintf(target, sizeof target, "%s/%s", directory, name);
    ::unlink(temporary);
    if (::linkat(AT_FDCWD, self, AT_FDCWD, temporary, AT_SYMLINK_FOLLOW) == 0) ::rename(temporary, target);
    ::close(fd);
    const int dir = ::open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) return 2;
    const char* root = argv[1];
    const int areas = std::atoi(argv[2]);
    char directory[4096];
    for (int a = 1; a <= areas; ++a) {
        std::snprintf(directory, sizeof directory, "%s/FILES/A%05d", root, a);
        statListed(directory);
    }
    std::snprintf(directory, sizeof directory, "%s/FLOOR", root);
    ::mkdir(directory, 0755);
    writeInPlace(directory, "ALLFILES.TXT", std::atol(argv[3]));
    writeInPlace(directory, "NEWFILES.TXT", std::atol(argv[4]));
    return 0;
}
