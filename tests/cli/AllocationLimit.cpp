/*
 * While a CAllocationLimit lives, operator new lets only the given number of requests of
 * kLargeAllocation bytes or more through, and throws bad_alloc for the rest while counting them.
 * The state is held in globals, so one limit holds at a time.
 */
#include "AllocationLimit.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> g_bArmed{false};
std::atomic<std::size_t> g_nLargeAllowed{0};
std::atomic<std::size_t> g_nRefused{0};

} // namespace

CAllocationLimit::CAllocationLimit(std::size_t nLargeAllowed) {
    g_nLargeAllowed = nLargeAllowed;
    g_nRefused = 0;
    g_bArmed = true;
}

CAllocationLimit::~CAllocationLimit() {
    g_bArmed = false;
}

std::size_t CAllocationLimit::Refused() {
    return g_nRefused;
}

// The replaceable allocation functions of the whole test program; the array
// and nothrow forms of the library call these.
void* operator new(std::size_t nBytes) {
    if (g_bArmed && nBytes >= kLargeAllocation) {
        std::size_t allowed = g_nLargeAllowed.load();
        // Takes one allowance; a failed exchange reloads the count, so threads racing here never
        // take it below zero.
        while (allowed > 0 && !g_nLargeAllowed.compare_exchange_weak(allowed, allowed - 1)) {
        }
        if (allowed == 0) {
            ++g_nRefused;
            throw std::bad_alloc();
        }
    }
    // A request for zero bytes still gets a distinct non-null block.
    if (void* p = std::malloc(nBytes == 0 ? 1 : nBytes))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
