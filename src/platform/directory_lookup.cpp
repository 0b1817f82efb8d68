#include "platform/directory_lookup.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/dos_path.h"

namespace bw::platform {
namespace {

// As upperAscii folds.
char foldedChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

DirectoryLookup::~DirectoryLookup() { close(); }

bool DirectoryLookup::open(const std::string& hostDirectory) {
    close();
    fd_ = ::open(hostDirectory.empty() ? "." : hostDirectory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        noteTrouble(errno);
        return false;
    }
    prepareFatDates();
    return true;
}

void DirectoryLookup::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    listed_ = false;
    listingFirst_ = false;
    names_.clear();
    text_.clear();
    trouble_.clear();
}

void DirectoryLookup::noteTrouble(int error) {
    // A directory or file that is not there is an answer, not trouble.
    if (error == ENOENT || error == ENOTDIR || !trouble_.empty()) return;
    trouble_ = std::strerror(error);
}

bool DirectoryLookup::statAt(const std::string& name, FileInfo& info) {
    struct stat st;
    if (::fstatat(fd_, name.c_str(), &st, 0) != 0) {
        noteTrouble(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) return false;
    info.name = name;
    info.size = static_cast<std::int64_t>(st.st_size);
    info.lastWrite = st.st_mtime;
    info.fatDate = batchFatDateOf(st.st_mtime);
    return true;
}

void DirectoryLookup::readListing() {
    listed_ = true;
    const int fd = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        noteTrouble(errno);
        return;
    }
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        noteTrouble(errno);
        ::close(fd);
        return;
    }
    for (;;) {
        errno = 0;
        dirent* entry = ::readdir(dir);
        if (entry == nullptr) {
            if (errno != 0) noteTrouble(errno);
            break;
        }
        const std::string_view name = entry->d_name;
        if (name.empty() || name.front() == '.') continue;
        // Only these can be, or lead to, an ordinary file.
        if (entry->d_type != DT_REG && entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) continue;
        names_.push_back({static_cast<std::uint32_t>(text_.size()), static_cast<std::uint32_t>(name.size())});
        for (char c : name) text_.push_back(foldedChar(c));
        text_.append(name);
    }
    ::closedir(dir);
    std::sort(names_.begin(), names_.end(), [this](const Listed& a, const Listed& b) {
        const int byFolded = foldedOf(a).compare(foldedOf(b));
        return byFolded != 0 ? byFolded < 0 : spellingOf(a) < spellingOf(b);
    });
}

std::optional<FileInfo> DirectoryLookup::find(std::string_view name) {
    if (fd_ < 0 || !isPlainFileName(name) || name.front() == '.') return std::nullopt;
    FileInfo info;
    scratch_.assign(name);
    if (!listingFirst_ && statAt(scratch_, info)) return info;
    if (!listed_) readListing();

    folded_.clear();
    for (char c : name) folded_.push_back(foldedChar(c));
    const std::string_view folded = folded_;
    const auto first =
        std::lower_bound(names_.begin(), names_.end(), folded,
                         [this](const Listed& entry, std::string_view key) { return foldedOf(entry) < key; });
    auto last = first;
    bool exactListed = false;
    while (last != names_.end() && foldedOf(*last) == folded) {
        if (spellingOf(*last) == name) exactListed = true;
        ++last;
    }
    // Before the listing leads, the exact spelling has been tried already.
    if (listingFirst_ && exactListed && statAt(scratch_, info)) return info;
    for (auto it = first; it != last; ++it) {
        if (spellingOf(*it) == name) continue;
        scratch_.assign(spellingOf(*it));
        if (statAt(scratch_, info)) {
            // The host spells its names otherwise than the list: look them
            // up before stating them from now on.
            listingFirst_ = true;
            return info;
        }
    }
    return std::nullopt;
}

}  // namespace bw::platform
