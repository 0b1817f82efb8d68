#include "support/refused_allocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The replacements stand in a file of their own: where the compiler sees a
// replaced delete beside a new-expression it takes free() for a mismatch.
namespace {
std::atomic<std::size_t> refusedSize{0};
}

void* operator new(std::size_t size) {
    if (size != 0 && size == refusedSize.load()) throw std::bad_alloc();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (size != 0 && size == refusedSize.load()) return nullptr;
    return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace bw::test {

RefusedAllocation::RefusedAllocation(std::size_t size) { refusedSize = size; }
RefusedAllocation::~RefusedAllocation() { refusedSize = 0; }

}  // namespace bw::test
