#pragma once
// Allocation failures made real: a test program that links
// refused_allocation.cpp has the global operator new replaced with one that
// refuses a chosen size while a RefusedAllocation is alive, and is inert
// otherwise. Only the programs that test running out of memory link it.
#include <cstddef>

namespace bw::test {

class RefusedAllocation {
public:
    explicit RefusedAllocation(std::size_t size);
    ~RefusedAllocation();
    RefusedAllocation(const RefusedAllocation&) = delete;
    RefusedAllocation& operator=(const RefusedAllocation&) = delete;
};

}  // namespace bw::test
