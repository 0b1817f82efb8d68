#pragma once
// Names looked up in one directory as DirectoryIndex::find does (ordinary,
// non-hidden files; the exact spelling first, then without regard to case,
// the smallest spelling winning), at the cost of one stat per name where the
// host spells names as they are asked for. The directory's names (no stats)
// are read the first time a spelling is not found; once that listing has
// shown another spelling to be the host's, names are looked up in it before
// their stat, and the next directory opened starts that way. Meant for one
// pass over a directory, such as one load of a list: the listing is not
// watched for changes.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace bw::platform {

class DirectoryLookup {
public:
    DirectoryLookup() = default;
    ~DirectoryLookup();
    DirectoryLookup(const DirectoryLookup&) = delete;
    DirectoryLookup& operator=(const DirectoryLookup&) = delete;

    // Starts on `hostDirectory` (empty: the current one). False when it
    // cannot be opened; every find then fails. A lookup kept from one
    // directory to the next keeps its memory.
    bool open(const std::string& hostDirectory);
    void close();

    // The file by that name, with the host's spelling; nullopt when there is
    // none or the name is no plain file name.
    std::optional<FileInfo> find(std::string_view name);
    // The same into `info`, which a caller looking up many names keeps.
    // With nameOnly only info.name is sure: a file the listing shows to be
    // ordinary is taken without its stat (for a file that is to be opened).
    enum class FileWanted { WithSizeAndDate, NameOnly };
    bool find(std::string_view name, FileInfo& info, FileWanted wanted = FileWanted::WithSizeAndDate);

    // Whether a name is tried by its own spelling before the listing is
    // looked at: so far the directory spells names as they are asked for,
    // and opening one by that spelling is what find() would find first.
    bool triesSpellingFirst() const { return fd_ >= 0 && !listingFirst_; }

    // The open directory, for opening what was found in it; -1 when closed.
    int descriptor() const { return fd_; }

    // Why a name may have been reported missing that is there after all: the
    // first error of this pass other than "no such file" (an input/output
    // error, a permission), from the open, a stat or the listing; empty when
    // every answer was sure.
    const std::string& trouble() const { return trouble_; }

    // Reads the directory's names before any lookup, for a pass that reads
    // them anyway: from then on a name is looked for in them before it is
    // stated, so a name that is not there costs no stat. Where they cannot
    // be read whole, each name is still stated by its spelling first.
    void listNamesFirst() {
        if (fd_ < 0) return;
        if (!listed_) readListing();
        if (!listingFailed_) listingFirst_ = true;
    }

    // When this pass has read the directory's names: those of them that are
    // this program's temporary names (see atomic_file.h), so that what an
    // interrupted write left there can be swept without reading the
    // directory again. Null when the names were not read.
    const std::vector<std::string>* temporaries() const { return listed_ ? &temporaries_ : nullptr; }

private:
    struct Listed;
    bool statAt(const std::string& name, FileInfo& info);
    // Whether the entry (its spelling in scratch_) is an ordinary file.
    bool isFile(const Listed& entry, FileWanted wanted, FileInfo& info);
    void noteTrouble(int error);
    void readListing();
    void enter(std::uint32_t index);
    // Folds `name` into folded_ and gives its hash.
    std::uint32_t fold(std::string_view name);

    int fd_ = -1;
    bool listed_ = false;
    bool listingFailed_ = false;  // a read of the names failed: they may be incomplete
    bool listingFirst_ = false;
    bool otherSpelling_ = false;        // this directory spells a name otherwise than asked
    bool otherSpellingBefore_ = false;  // the directory open before this one did
    // One listed name: its folded form and the host's spelling side by side
    // in `text_`, each `length` bytes from `at`. Names that fold alike are
    // chained from the smallest spelling up through `next` (index + 1).
    struct Listed {
        std::uint32_t at = 0;
        std::uint32_t length = 0;
        std::uint32_t hash = 0;
        std::uint32_t next = 0;
        bool regular = false;  // the listing's type says: an ordinary file
    };
    std::string_view foldedOf(const Listed& entry) const { return {text_.data() + entry.at, entry.length}; }
    std::string_view spellingOf(const Listed& entry) const {
        return {text_.data() + entry.at + entry.length, entry.length};
    }

    // Open addressing by folded name: index + 1 of the smallest spelling of
    // each folded name, 0 for a free slot. Small entries over one block of
    // text: a directory of names costs no allocation per name to list.
    std::vector<Listed> names_;
    std::vector<std::uint32_t> slots_;
    std::string text_;
    std::string scratch_;
    std::string folded_;
    std::string trouble_;
    std::vector<std::string> temporaries_;
    std::unique_ptr<char[]> entries_;  // the kernel's directory entries while listing
};

}  // namespace bw::platform
