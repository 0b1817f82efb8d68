#include "platform/shared_library.h"

#include <dlfcn.h>

namespace bw::platform {
namespace {

std::string lastError() {
    const char* why = ::dlerror();
    return why != nullptr ? why : "no reason given";
}

}  // namespace

Result<void*> openSharedLibrary(const char* soname) {
    // Every symbol now: a library that lacks one fails here, in one place,
    // not at some later call.
    void* library = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return failure(std::string("the library ") + soname + " cannot be loaded: " + lastError());
    return library;
}

Result<void*> sharedLibrarySymbol(void* library, const char* soname, const char* name) {
    ::dlerror();
    void* address = ::dlsym(library, name);
    if (address == nullptr)
        return failure(std::string("the library ") + soname + " has no " + name + ": " + lastError());
    return address;
}

}  // namespace bw::platform
