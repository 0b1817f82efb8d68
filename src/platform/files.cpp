#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <numeric>

#include "platform/dos_path.h"
#include "platform/regular_file.h"

namespace bw::platform {
namespace {

// Call this straight after the failed call, before anything else can change errno.
Failure errnoFailure() { return failure(lastErrorText()); }

std::string baseName(const std::string& hostPath) {
    auto slash = hostPath.find_last_of('/');
    return slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
}

std::string tooLargeText(std::size_t most) {
    return "It is larger than " + std::to_string(most) + " bytes, more than it can hold";
}

bool isHiddenName(std::string_view name) { return !name.empty() && name.front() == '.'; }

FileInfo infoFrom(std::string name, const struct stat& st) {
    FileInfo info;
    info.name = std::move(name);
    info.size = static_cast<std::int64_t>(st.st_size);
    info.lastWrite = st.st_mtime;
    info.fatDate = fatDateOf(st.st_mtime);
    return info;
}

// Opens a directory for reading its entries; the descriptor doubles as the
// base for fstatat so that each entry costs one stat without rebuilding paths.
DIR* openDirectory(const std::string& hostDirectory) {
    int fd = ::open(hostDirectory.empty() ? "." : hostDirectory.c_str(),
                    O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    DIR* dir = ::fdopendir(fd);
    // From a successful fdopendir on, closedir closes the descriptor too; after a failed one it is
    // still ours to close.
    if (dir == nullptr) ::close(fd);
    return dir;
}

constexpr std::int64_t kSecondsPerDay = 86400;

std::int64_t floorDivide(std::int64_t value, std::int64_t divisor) {
    // Division in C++ cuts towards zero, but days before 1970 need rounding down: -1 / 86400 gives
    // 0 with remainder -1, and the correction makes it day -1.
    const std::int64_t quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

struct CivilDate {
    std::int64_t year;
    int month;
    int day;
};

// The proleptic Gregorian date of a count of days since 1970-01-01.
CivilDate civilFromDays(std::int64_t days) {
    // The shift counts from 1 March of year 0, which puts the leap day at the end of a year. Day 0
    // becomes 719468: era 4, day 135080 of the era, year 369, day 306 of that year, shifted month
    // 10. That comes out as day 1 of month 1, and 369 + 1600 + 1 = 1970.
    days += 719468;
    const std::int64_t era = floorDivide(days, 146097);
    const auto dayOfEra = static_cast<std::uint32_t>(days - era * 146097);
    const std::uint32_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::uint32_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::uint32_t shiftedMonth = (5 * dayOfYear + 2) / 153;  // 0 is March
    const int day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const int month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    // January and February end a year that began in March, so they belong to the next calendar
    // year.
    return CivilDate{static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

std::uint16_t fatDateFrom(std::int64_t year, int month, int day) {
    // A FAT date holds 1980 to 2107 only.
    if (year < 1980 || year > 2107) return 0;
    // Seven bits of year, four of month, five of day: 2024-03-15 gives 44 * 512 + 3 * 32 + 15 =
    // 22639. The 0 for other years cannot be mistaken for a date, as its month and day would be 0.
    return static_cast<std::uint16_t>(((year - 1980) << 9) | (month << 5) | day);
}

// FAT dates for a directory scan at the cost of a few localtime calls per
// distinct day rather than one per file (localtime takes a lock and walks the
// zone's transitions every time). A UTC day whose offset from local time is
// the same at its start, middle and end, and where localtime agrees with
// plain arithmetic (no leap seconds in the zone), gets its dates by
// arithmetic; any other day goes to localtime for every file.
class LocalDayCache {
public:
    // Forgets everything when the TZ variable changed since the last scan.
    void checkZone() {
        const char* zone = std::getenv("TZ");
        const bool zoneSet = zone != nullptr;
        // An unset TZ and an empty one count as different zones, hence the flag beside the string.
        if (zoneSet == zoneSet_ && (!zoneSet || zone_ == zone)) return;
        zoneSet_ = zoneSet;
        zone_ = zoneSet ? zone : "";
        // Resetting the day is enough: the mismatch makes fatDate refill the rest of the slot.
        for (Slot& slot : slots_) slot.day = kNoDay;
    }

    std::uint16_t fatDate(std::time_t t) {
        const auto seconds = static_cast<std::int64_t>(t);
        // Far outside the FAT range the arithmetic is not worth the care.
        if (seconds < 0 || seconds > (std::int64_t{1} << 33)) return fatDateOf(t);
        // The range check above keeps the day at 99420 or less, so it fits 32 bits and is a valid
        // index once reduced.
        const auto day = static_cast<std::int32_t>(seconds / kSecondsPerDay);
        Slot& slot = slots_[static_cast<std::size_t>(day) % kSlots];
        // Days 4096 apart share a slot and displace each other, so the stored day decides whether
        // the slot can be used.
        if (slot.day != day) fill(slot, day);
        if (slot.offset == kUnsteady) return fatDateOf(t);
        return seconds - std::int64_t{day} * kSecondsPerDay < slot.split ? slot.before : slot.after;
    }

private:
    static constexpr std::size_t kSlots = 4096;  // direct-mapped: over eleven years without a clash
    static constexpr std::int32_t kNoDay = std::numeric_limits<std::int32_t>::min();
    static constexpr std::int32_t kUnsteady = std::numeric_limits<std::int32_t>::min();

    // A UTC day with a steady offset holds at most two local dates: the one
    // it starts in, and from `split` seconds on the next one.
    struct Slot {
        std::int32_t day = kNoDay;
        std::int32_t offset = 0;  // seconds east of UTC, or kUnsteady
        std::int32_t split = 0;
        std::uint16_t before = 0;
        std::uint16_t after = 0;
    };

    static std::uint16_t fatDateOfDay(std::int64_t localDay) {
        const CivilDate date = civilFromDays(localDay);
        return fatDateFrom(date.year, date.month, date.day);
    }

    static void fill(Slot& slot, std::int32_t day) {
        // Set for unsteady days as well, so that the three probes are not repeated for every file
        // of such a day.
        slot.day = day;
        slot.offset = steadyOffset(day);
        if (slot.offset == kUnsteady) return;
        const std::int64_t start = std::int64_t{day} * kSecondsPerDay;
        const std::int64_t firstLocalDay = floorDivide(start + slot.offset, kSecondsPerDay);
        // Seconds into the UTC day at which local midnight falls. At offset 7200, day 0 starts in
        // local day 0 and splits at 86400 - 7200 = 79200; at -18000 it starts in local day -1 and
        // splits at 18000. At offset 0 the split is 86400, so `after` is not reached.
        slot.split = static_cast<std::int32_t>((firstLocalDay + 1) * kSecondsPerDay - slot.offset - start);
        slot.before = fatDateOfDay(firstLocalDay);
        slot.after = fatDateOfDay(firstLocalDay + 1);
    }

    static std::int32_t steadyOffset(std::int32_t day) {
        const std::int64_t start = std::int64_t{day} * kSecondsPerDay;
        std::int32_t offset = kUnsteady;
        for (const std::int64_t at : {start, start + kSecondsPerDay / 2, start + kSecondsPerDay - 1}) {
            const auto t = static_cast<std::time_t>(at);
            struct tm local{};
            if (::localtime_r(&t, &local) == nullptr) return kUnsteady;
            // Offsets are within a day; anything else is not worth trusting.
            if (local.tm_gmtoff <= -kSecondsPerDay || local.tm_gmtoff >= kSecondsPerDay) return kUnsteady;
            const auto thisOffset = static_cast<std::int32_t>(local.tm_gmtoff);
            // On the first probe `offset` still holds kUnsteady, meaning that there is nothing to
            // compare with yet.
            if (offset != kUnsteady && thisOffset != offset) return kUnsteady;
            offset = thisOffset;
            const std::int64_t localSeconds = at + thisOffset;
            const std::int64_t localDay = floorDivide(localSeconds, kSecondsPerDay);
            const CivilDate date = civilFromDays(localDay);
            const std::int64_t secondOfDay = localSeconds - localDay * kSecondsPerDay;
            // The arithmetic has to reproduce every field localtime gave, or the day is left to
            // localtime.
            if (date.year != local.tm_year + 1900 || date.month != local.tm_mon + 1 || date.day != local.tm_mday ||
                secondOfDay != local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) {
                return kUnsteady;
            }
        }
        return offset;
    }

    std::vector<Slot> slots_ = std::vector<Slot>(kSlots);
    bool zoneSet_ = false;
    std::string zone_;
};

// One per thread: the loads ahead of the command-line scan date their
// directories' files on several threads at once, and a shared cache would
// put back the very lock that localtime takes and this avoids.
LocalDayCache& localDays() {
    // One cache per thread needs no lock, but a zone check reaches only the cache of the thread
    // that makes it.
    thread_local LocalDayCache cache;
    return cache;
}

char foldChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// FNV-1a over the folded bytes, so a name and its folded form hash alike.
std::uint32_t foldedHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        hash ^= static_cast<unsigned char>(foldChar(c));
        hash *= 16777619u;
    }
    // The table index uses only the low bits, so the high half is folded into them.
    return hash ^ (hash >> 16);
}

// Only `name` is folded here; the first argument must be folded already, or its lower-case letters
// would not match.
bool equalsFolded(std::string_view folded, std::string_view name) {
    if (folded.size() != name.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (folded[i] != foldChar(name[i])) return false;
    }
    return true;
}

}  // namespace

std::string lastErrorText() { return std::strerror(errno); }

std::uint16_t fatDateOf(std::time_t t) {
    struct tm local{};
    if (::localtime_r(&t, &local) == nullptr) return 0;
    // Widened before adding 1900, so a year near the limit of int cannot overflow.
    return fatDateFrom(std::int64_t{local.tm_year} + 1900, local.tm_mon + 1, local.tm_mday);
}

// Call this on the same thread before a run of batchFatDateOf, which does not look at TZ itself.
void prepareFatDates() { localDays().checkZone(); }

std::uint16_t batchFatDateOf(std::time_t t) { return localDays().fatDate(t); }

std::optional<FileInfo> statFile(const std::string& hostPath) {
    std::string name = baseName(hostPath);
    // A path ending in '/' has an empty base name and is turned down here without a stat.
    if (name.empty() || isHiddenName(name)) return std::nullopt;
    struct stat st;
    if (::stat(hostPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return infoFrom(std::move(name), st);
}

bool isOrdinaryFile(const std::string& hostPath) { return statFile(hostPath).has_value(); }

DirectoryIndex DirectoryIndex::scan(const std::string& hostDirectory) {
    DirectoryIndex index;
    index.rescan(hostDirectory);
    return index;
}

void DirectoryIndex::clear() {
    files_.clear();
    folded_.clear();
    foldedEnd_.clear();
    // find tests for an empty slot table first, so this alone makes each look-up miss.
    slots_.clear();
}

std::string_view DirectoryIndex::foldedName(std::size_t file) const {
    // Only the ends are stored, and a name starts where the one before it ends: for A.TXT and B
    // the ends are 5 and 6, so B is one byte from offset 5.
    const std::uint32_t start = file == 0 ? 0 : foldedEnd_[file - 1];
    return std::string_view(folded_).substr(start, foldedEnd_[file] - start);
}

void DirectoryIndex::rescan(const std::string& hostDirectory) {
    names_.clear();
    entries_.clear();
    DIR* dir = openDirectory(hostDirectory);
    if (dir == nullptr) {
        // A directory that cannot be opened leaves an empty index, not the previous listing.
        clear();
        return;
    }
    // Borrowed from `dir`, which closes it; do not close it separately.
    int fd = ::dirfd(dir);
    while (dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (isHiddenName(name)) continue;
        // Only these can be, or lead to, an ordinary file; the rest need no stat.
        if (entry->d_type != DT_REG && entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) continue;
        struct stat st;
        // Flag 0 follows links, so a link to a regular file is listed with its target's size and
        // time. An entry that vanished after readdir is skipped.
        if (::fstatat(fd, entry->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
        Entry found;
        // Offsets, not views: a later append may move the buffer.
        found.nameStart = static_cast<std::uint32_t>(names_.size());
        found.nameLength = static_cast<std::uint32_t>(name.size());
        names_.append(name);
        found.size = static_cast<std::int64_t>(st.st_size);
        found.lastWrite = st.st_mtime;
        entries_.push_back(found);
    }
    ::closedir(dir);

    // The folded names lie at the same offsets as the names.
    const std::string_view names = names_;
    foldedScratch_.resize(names_.size());
    std::transform(names_.begin(), names_.end(), foldedScratch_.begin(), foldChar);
    // Views are taken only now that both buffers have their final size; growing either one later
    // would leave them dangling.
    const std::string_view foldedFound = foldedScratch_;
    auto nameOf = [&](const Entry& e) { return names.substr(e.nameStart, e.nameLength); };
    auto foldedOf = [&](const Entry& e) { return foldedFound.substr(e.nameStart, e.nameLength); };
    for (Entry& e : entries_) {
        const std::string_view folded = foldedOf(e);
        std::uint64_t prefix = 0;
        for (std::size_t i = 0; i < 8; ++i) {
            // The first byte goes into the highest place, so comparing the numbers orders like
            // comparing the bytes: "AB" gives 0x4142000000000000. Short names are filled with
            // zeros and sort before longer ones that start alike.
            prefix = (prefix << 8) | (i < folded.size() ? static_cast<unsigned char>(folded[i]) : 0u);
        }
        e.foldedPrefix = prefix;
    }

    const std::size_t count = entries_.size();
    order_.resize(count);
    std::iota(order_.begin(), order_.end(), std::uint32_t{0});
    // Indices are sorted so that swaps move four bytes and not whole entries. Most comparisons can
    // end at the prefix; equal prefixes need the full folded names.
    std::sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) {
        const Entry& x = entries_[a];
        const Entry& y = entries_[b];
        if (x.foldedPrefix != y.foldedPrefix) return x.foldedPrefix < y.foldedPrefix;
        if (const int byFolded = foldedOf(x).compare(foldedOf(y)); byFolded != 0) return byFolded < 0;
        // Spellings that fold alike go in byte order, README before Readme, which makes the order
        // independent of readdir and settles which one find falls back to.
        return nameOf(x) < nameOf(y);
    });

    LocalDayCache& days = localDays();
    days.checkZone();
    files_.resize(count);
    folded_.clear();
    foldedEnd_.resize(count);
    for (std::size_t k = 0; k < count; ++k) {
        const Entry& e = entries_[order_[k]];
        FileInfo& info = files_[k];
        // Assigning into the existing elements lets a repeated scan reuse their string storage.
        info.name.assign(nameOf(e));
        info.size = e.size;
        info.lastWrite = e.lastWrite;
        info.fatDate = days.fatDate(e.lastWrite);
        // Appended in sorted order, so the folded names now follow files_ and no longer the
        // offsets in the entries.
        folded_.append(foldedOf(e));
        foldedEnd_[k] = static_cast<std::uint32_t>(folded_.size());
    }

    // Each run of names that fold alike is entered once, by its first file.
    std::size_t slotCount = 16;
    while (slotCount < 2 * count) slotCount *= 2;
    // The size is a power of two, so the mask can replace a division, and at least twice the
    // count: 10 files get 32 slots. Empty slots therefore remain, and these are what ends a probe.
    // 0 marks an empty slot, which is why file k is stored as k + 1.
    slots_.assign(slotCount, 0);
    const std::size_t mask = slotCount - 1;
    for (std::size_t k = 0; k < count; ++k) {
        const std::string_view folded = foldedName(k);
        // Sorting put names that fold alike side by side, so looking at the previous one is
        // enough.
        if (k > 0 && folded == foldedName(k - 1)) continue;
        std::size_t slot = foldedHash(folded) & mask;
        while (slots_[slot] != 0) slot = (slot + 1) & mask;
        slots_[slot] = static_cast<std::uint32_t>(k + 1);
    }
}

const FileInfo* DirectoryIndex::find(std::string_view name) const {
    // Without slots the mask below would wrap round, so an index that is empty or not yet scanned
    // has to stop here.
    if (slots_.empty() || !isPlainFileName(name)) return nullptr;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = foldedHash(name) & mask; slots_[slot] != 0; slot = (slot + 1) & mask) {
        const std::size_t first = slots_[slot] - 1;
        const std::string_view folded = foldedName(first);
        // Another name may sit on this probe path; go on until a match or an empty slot.
        if (!equalsFolded(folded, name)) continue;
        for (std::size_t k = first; k < files_.size() && foldedName(k) == folded; ++k) {
            // The exact spelling wins over the first of the run: with README and ReadMe listed,
            // "ReadMe" finds the second and "readme" the first.
            if (files_[k].name == name) return &files_[k];
        }
        return &files_[first];
    }
    return nullptr;
}

std::optional<std::string> findInDirectory(const std::string& hostDirectory, std::string_view name) {
    if (!isPlainFileName(name) || isHiddenName(name)) return std::nullopt;
    std::string exact = joinHostPath(hostDirectory, name);
    // A name that exists as spelled is settled by one stat, without reading the directory.
    if (isOrdinaryFile(exact)) return exact;

    DIR* dir = openDirectory(hostDirectory);
    if (dir == nullptr) return std::nullopt;
    int fd = ::dirfd(dir);
    std::string wanted = upperAscii(name);
    std::optional<std::string> best;
    while (dirent* entry = ::readdir(dir)) {
        std::string_view candidate = entry->d_name;
        if (candidate.size() != wanted.size() || isHiddenName(candidate)) continue;
        if (upperAscii(candidate) != wanted) continue;
        // Tested before the stat, which a candidate that cannot win does not need.
        if (best && candidate >= *best) continue;
        struct stat st;
        // Checked before it becomes the best, so a directory with a smaller spelling does not hide
        // a regular file.
        if (::fstatat(fd, entry->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
        best = std::string(candidate);
    }
    ::closedir(dir);
    if (!best) return std::nullopt;
    return joinHostPath(hostDirectory, *best);
}

Result<std::string> readWholeFile(const std::string& hostPath, std::size_t most) {
    std::string out;
    auto opened = openRegularFile(hostPath);
    if (!opened) return failure(opened.reason());
    const int fd = opened->get();
    // Read straight into `out`, sized one byte past the file so that the
    // usual case is one read for the bytes and one that sees the end.
    std::size_t room = 65536;
    struct stat st;
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        if (static_cast<std::uint64_t>(st.st_size) > most) return failure(tooLargeText(most));
        room = static_cast<std::size_t>(st.st_size) + 1;
    }
    room = std::min(room, most == std::numeric_limits<std::size_t>::max() ? most : most + 1);
    std::size_t used = 0;
    out.resize(room);
    for (;;) {
        if (used == out.size()) {
            // Grown since its stat: still held to the bound.
            if (used > most) return failure(tooLargeText(most));
            out.resize(std::min(out.size() * 2, most == std::numeric_limits<std::size_t>::max() ? most : most + 1));
        }
        ssize_t n = ::read(fd, out.data() + used, out.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errnoFailure();
        }
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
    }
    if (used > most) return failure(tooLargeText(most));
    out.resize(used);
    return out;
}

Result<std::string> readFileStart(const std::string& hostPath, std::size_t most, bool& more) {
    more = false;
    auto opened = openRegularFile(hostPath);
    if (!opened) return failure(opened.reason());
    std::string out;
    struct stat st;
    std::size_t room = 65536;
    if (::fstat(opened->get(), &st) == 0 && st.st_size > 0)
        room = static_cast<std::uint64_t>(st.st_size) >= most ? most + 1 : static_cast<std::size_t>(st.st_size) + 1;
    out.resize(std::min(room, most + 1));
    std::size_t used = 0;
    for (;;) {
        if (used == out.size()) {
            if (used > most) break;
            out.resize(std::min(out.size() * 2, most + 1));
        }
        const ssize_t n = ::read(opened->get(), out.data() + used, out.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errnoFailure();
        }
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
    }
    if (used > most) {
        more = true;
        used = most;
    }
    out.resize(used);
    return out;
}

Result<> removeFile(const std::string& hostPath) {
    if (::unlink(hostPath.c_str()) != 0) return errnoFailure();
    return {};
}

Result<> renameFile(const std::string& from, const std::string& to) {
    // An existing file at `to` is replaced; a rename across file systems fails.
    if (::rename(from.c_str(), to.c_str()) != 0) return errnoFailure();
    return {};
}

Result<> setLastWrite(const std::string& hostPath, std::time_t t) {
    struct timespec times[2];
    times[0].tv_sec = t;
    times[0].tv_nsec = 0;
    // Access time and modification time are both set to `t`, with no fraction of a second.
    times[1] = times[0];
    if (::utimensat(AT_FDCWD, hostPath.c_str(), times, 0) != 0) return errnoFailure();
    return {};
}

}  // namespace bw::platform
