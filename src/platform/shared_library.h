#pragma once
// A host library opened when a run first needs it, not when the program
// starts: a FileList or a --version run never pays for loading the terminal
// or the archive library and everything those pull in.
#include <string>
#include <type_traits>

#include "platform/result.h"

namespace bw::platform {

// The library by its shared-object name ("libarchive.so.13"), kept open for
// the rest of the process, or why it cannot be loaded.
Result<void*> openSharedLibrary(const char* soname);

// The address of `name` in the library (or in a library it needs), or why
// it is not there.
Result<void*> sharedLibrarySymbol(void* library, const char* soname, const char* name);

// Fills a library's entry points one by one and keeps the reason of the
// first one missing, so a run is told the name it lacks, not only "failed".
class SymbolFiller {
public:
    SymbolFiller(void* library, const char* soname) : library_(library), soname_(soname) {}

    template <typename Entry>
    void fill(Entry& entry, const char* name) {
        const Result<void*> address = sharedLibrarySymbol(library_, soname_, name);
        if (!address) {
            if (missing_.empty()) missing_ = address.reason();
            return;
        }
        entry = reinterpret_cast<std::remove_reference_t<Entry>>(*address);
    }

    const std::string& missing() const { return missing_; }

private:
    void* library_;
    const char* soname_;
    std::string missing_;
};

// A table of entry points (a struct of function pointers) filled from the
// library `soname` by `fillAll(SymbolFiller&, Entries&)`, or why the library
// cannot be loaded or lacks one of them.
template <typename Entries, typename FillAll>
Result<Entries> loadEntryPoints(const char* soname, FillAll fillAll) {
    const Result<void*> library = openSharedLibrary(soname);
    if (!library) return failure(library.reason());
    Entries entries;
    SymbolFiller symbols(*library, soname);
    fillAll(symbols, entries);
    if (!symbols.missing().empty()) return failure(symbols.missing());
    return entries;
}

}  // namespace bw::platform
