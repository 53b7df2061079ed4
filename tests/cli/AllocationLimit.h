// A limit on the program's large allocations, for tests of what happens once
// memory has run out: while a CAllocationLimit lives, only its first few
// allocations of kLargeAllocation bytes or more succeed and every later one
// fails (std::bad_alloc, or nullptr from the nothrow forms). Smaller ones
// always succeed, as they mostly do on a machine that has just run out.
#pragma once

#include <cstddef>

inline constexpr std::size_t kLargeAllocation = 32 * 1024;

class CAllocationLimit {
  public:
    explicit CAllocationLimit(std::size_t nLargeAllowed);
    ~CAllocationLimit();
    CAllocationLimit(const CAllocationLimit&) = delete;
    CAllocationLimit& operator=(const CAllocationLimit&) = delete;

    // Large allocations refused so far.
    static std::size_t Refused();
};
