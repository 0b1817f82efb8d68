#include "platform/directory_lookup.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

#include "platform/atomic_file.h"
#include "platform/dos_path.h"

namespace bw::platform {
namespace {

constexpr std::size_t kEntriesSize = 32 * 1024;

// Folds a-z to A-Z (as upperAscii does) in eight bytes at once: every name
// of every listing and every name looked up in one goes through here.
std::uint64_t foldedWord(std::uint64_t bytes) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    const std::uint64_t low = bytes & ~kHigh;
    const std::uint64_t fromA = low + (0x80 - 'a') * kOnes;     // high bit set where low >= 'a'
    const std::uint64_t pastZ = low + (0x80 - 'z' - 1) * kOnes;  // high bit set where low > 'z'
    const std::uint64_t lower = fromA & ~pastZ & ~bytes & kHigh;
    return bytes - (lower >> 2);  // 0x80 >> 2 is the 0x20 between the cases
}

// A multiply carries a byte's bits only upwards: the shift brings the high
// half, where every byte has had its say, down again.
std::uint64_t mixed(std::uint64_t hash, std::uint64_t word) {
    hash = (hash ^ word) * 0xFF51AFD7ED558CCDull;
    return hash ^ (hash >> 29);
}

// Writes the folded `name` to `out` and gives the hash of the folded bytes.
std::uint32_t foldInto(std::string_view name, char* out) {
    std::uint64_t hash = 0x9E3779B97F4A7C15ull ^ name.size();
    std::size_t at = 0;
    for (; at + 8 <= name.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, name.data() + at, 8);
        word = foldedWord(word);
        std::memcpy(out + at, &word, 8);
        hash = mixed(hash, word);
    }
    if (at < name.size() && name.size() >= 8) {
        // The last eight bytes, some of them folded twice to the same.
        std::uint64_t word;
        std::memcpy(&word, name.data() + name.size() - 8, 8);
        word = foldedWord(word);
        std::memcpy(out + name.size() - 8, &word, 8);
        hash = mixed(hash, word);
    } else if (at < name.size()) {
        // A short name byte by byte: a copy of a length not known here
        // would be a call.
        std::uint64_t word = 0;
        for (std::size_t i = at; i < name.size(); ++i)
            word |= std::uint64_t{static_cast<unsigned char>(name[i])} << (8 * (i - at));
        word = foldedWord(word);
        for (std::size_t i = at; i < name.size(); ++i) out[i] = static_cast<char>(word >> (8 * (i - at)));
        hash = mixed(hash, word);
    }
    // The high half of one more product: every bit of every word reaches it.
    return static_cast<std::uint32_t>((hash * 0xC4CEB9FE1A85EC53ull) >> 32);
}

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
    // Directories side by side are mostly spelled alike: one that needed
    // the listing makes the next start with it, which spares a stat that
    // would fail.
    listingFirst_ = otherSpellingBefore_;
    return true;
}

void DirectoryLookup::close() {
    if (fd_ >= 0) {
        ::close(fd_);
        otherSpellingBefore_ = otherSpelling_;
    }
    fd_ = -1;
    otherSpelling_ = false;
    listed_ = false;
    listingFailed_ = false;
    listingFirst_ = false;
    names_.clear();
    slots_.clear();
    text_.clear();
    trouble_.clear();
    temporaries_.clear();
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

std::uint32_t DirectoryLookup::fold(std::string_view name) {
    folded_.resize(name.size());
    return foldInto(name, folded_.data());
}

void DirectoryLookup::enter(std::uint32_t index) {
    const std::size_t mask = slots_.size() - 1;
    Listed& entry = names_[index];
    for (std::size_t slot = entry.hash & mask;; slot = (slot + 1) & mask) {
        if (slots_[slot] == 0) {
            slots_[slot] = index + 1;
            return;
        }
        const Listed& head = names_[slots_[slot] - 1];
        if (head.hash != entry.hash || foldedOf(head) != foldedOf(entry)) continue;
        // Another spelling of a name already entered: into its chain, in order.
        if (spellingOf(entry) < spellingOf(head)) {
            entry.next = slots_[slot];
            slots_[slot] = index + 1;
            return;
        }
        Listed* before = &names_[slots_[slot] - 1];
        while (before->next != 0 && spellingOf(names_[before->next - 1]) < spellingOf(entry))
            before = &names_[before->next - 1];
        entry.next = before->next;
        before->next = index + 1;
        return;
    }
}

void DirectoryLookup::readListing() {
    listed_ = true;
    if (!entries_) entries_ = std::make_unique_for_overwrite<char[]>(kEntriesSize);
    // The directory's own descriptor has not been read from: its entries
    // start at the beginning.
    for (;;) {
        const ssize_t n = ::getdents64(fd_, entries_.get(), kEntriesSize);
        if (n < 0) {
            noteTrouble(errno);
            listingFailed_ = true;
        }
        if (n <= 0) break;
        for (ssize_t offset = 0; offset < n;) {
            const char* record = entries_.get() + offset;
            unsigned short length = 0;
            std::memcpy(&length, record + offsetof(struct dirent64, d_reclen), sizeof length);
            if (length == 0) break;
            offset += length;
            const auto type = static_cast<unsigned char>(record[offsetof(struct dirent64, d_type)]);
            const char* name = record + offsetof(struct dirent64, d_name);
            if (name[0] == '.' || name[0] == '\0') {
                if (name[0] == '.' && isTemporaryName(name)) temporaries_.emplace_back(name);
                continue;
            }
            // Only these can be, or lead to, an ordinary file.
            if (type != DT_REG && type != DT_LNK && type != DT_UNKNOWN) continue;
            const std::size_t size = std::strlen(name);
            const std::size_t at = text_.size();
            text_.resize(at + 2 * size);
            char* out = text_.data() + at;
            const std::uint32_t hash = foldInto({name, size}, out);
            std::memcpy(out + size, name, size);
            names_.push_back(
                {static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(size), hash, 0, type == DT_REG});
        }
    }
    std::size_t slotCount = 16;
    while (slotCount < 2 * names_.size()) slotCount *= 2;
    slots_.assign(slotCount, 0);
    for (std::uint32_t index = 0; index < names_.size(); ++index) enter(index);
}

std::optional<FileInfo> DirectoryLookup::find(std::string_view name) {
    FileInfo info;
    if (!find(name, info)) return std::nullopt;
    return info;
}

bool DirectoryLookup::isFile(const Listed& entry, FileWanted wanted, FileInfo& info) {
    // The listing tells an ordinary file by its type; a link or an entry
    // of no stated type is stated.
    if (wanted == FileWanted::NameOnly && entry.regular) {
        info.name = scratch_;
        return true;
    }
    return statAt(scratch_, info);
}

bool DirectoryLookup::find(std::string_view name, FileInfo& info, FileWanted wanted) {
    if (fd_ < 0 || !isPlainFileName(name) || name.front() == '.') return false;
    scratch_.assign(name);
    if (!listingFirst_ && statAt(scratch_, info)) return true;
    if (!listed_) readListing();

    const std::uint32_t hash = fold(name);
    const std::string_view folded = folded_;
    const std::size_t mask = slots_.size() - 1;
    std::uint32_t first = 0;
    for (std::size_t slot = hash & mask; slots_[slot] != 0; slot = (slot + 1) & mask) {
        const Listed& entry = names_[slots_[slot] - 1];
        if (entry.hash == hash && foldedOf(entry) == folded) {
            first = slots_[slot];
            break;
        }
    }
    std::uint32_t exact = 0;
    for (std::uint32_t at = first; at != 0; at = names_[at - 1].next)
        if (spellingOf(names_[at - 1]) == name) exact = at;
    // Before the listing leads, the exact spelling has been tried already.
    if (listingFirst_ && exact != 0 && isFile(names_[exact - 1], wanted, info)) return true;
    for (std::uint32_t at = first; at != 0; at = names_[at - 1].next) {
        if (at == exact) continue;
        scratch_.assign(spellingOf(names_[at - 1]));
        if (isFile(names_[at - 1], wanted, info)) {
            // The host spells its names otherwise than the list: look them
            // up before stating them from now on.
            listingFirst_ = true;
            otherSpelling_ = true;
            return true;
        }
    }
    return false;
}

}  // namespace bw::platform
