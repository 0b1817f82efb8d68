#pragma once
// Allocation failures made real: the file-list test program replaces the
// global operator new with one that refuses a chosen size while a
// RefusedAllocation is alive, and is inert otherwise.
#include <cstddef>

namespace bw::filelist_test {

class RefusedAllocation {
public:
    explicit RefusedAllocation(std::size_t size);
    ~RefusedAllocation();
    RefusedAllocation(const RefusedAllocation&) = delete;
    RefusedAllocation& operator=(const RefusedAllocation&) = delete;
};

}  // namespace bw::filelist_test
