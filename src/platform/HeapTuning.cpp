#include "platform/HeapTuning.h"

#include "platform/LargeBuffer.h"

#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr std::size_t kLargePage = kLargePageBytes;
// Arrays from this size on are mapped on their own (the most the allocator
// takes); below it they come from the heap.
constexpr int kMapFrom = 32 << 20;
// The heap grows by at least this much at a time; it stays virtual until used.
constexpr int kHeapStep = 64 << 20;

} // namespace

void TuneHeapForSearching() {
    ::mallopt(M_MMAP_THRESHOLD, kMapFrom);
    ::mallopt(M_TRIM_THRESHOLD, 2 * kHeapStep);
    ::mallopt(M_TOP_PAD, kHeapStep);
    char* const start = static_cast<char*>(::sbrk(0));
    if (start == reinterpret_cast<char*>(-1))
        return;
    // Grows the heap by a step now, so that the step's pages can be marked
    // for large pages; the block goes back to the heap at once and is kept.
    void* block = std::malloc(kMapFrom / 2);
    if (block == nullptr)
        return;
    std::free(block);
    char* const end = static_cast<char*>(::sbrk(0));
    char* const first = reinterpret_cast<char*>(
        (reinterpret_cast<std::uintptr_t>(start) + kLargePage - 1) / kLargePage * kLargePage);
    if (end > first)
        ::madvise(first, static_cast<std::size_t>(end - first), MADV_HUGEPAGE);
}
