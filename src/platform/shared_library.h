#pragma once
// A host library opened when a run first needs it, not when the program
// starts: a FileList or a --version run never pays for loading the terminal
// or the archive library and everything those pull in.
#include <string>

#include "platform/result.h"

namespace bw::platform {

// The library by its shared-object name ("libarchive.so.13"), kept open for
// the rest of the process, or why it cannot be loaded.
Result<void*> openSharedLibrary(const char* soname);

// The address of `name` in the library (or in a library it needs), or why
// it is not there.
Result<void*> sharedLibrarySymbol(void* library, const char* soname, const char* name);

}  // namespace bw::platform
