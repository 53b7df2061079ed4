#include "platform/LargeBuffer.h"

#include "platform/SysCalls.h"

#include <cstdint>
#include <sys/mman.h>

namespace {

constexpr std::size_t kLargePage = kLargePageBytes;
constexpr std::size_t kSmallPage = 4096;

} // namespace

CLargeBuffer::~CLargeBuffer() {
    Release();
}

bool CLargeBuffer::Allocate(std::size_t nBytes) {
    Release();
    // Less than a large page is mapped as it is; more takes whole large
    // pages and one more, so that the start can move to a large-page
    // boundary.
    const bool bLarge = nBytes >= kLargePage;
    const std::size_t nMapped =
        bLarge ? (nBytes + kLargePage - 1) / kLargePage * kLargePage + kLargePage
               : (nBytes + kSmallPage - 1) / kSmallPage * kSmallPage + kSmallPage;
    void* p = SysCalls().Mmap(nullptr, nMapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                              -1, 0);
    if (p == MAP_FAILED)
        return false;
    m_pMapping = static_cast<char*>(p);
    m_nMapped = nMapped;
    m_pData = m_pMapping;
    if (bLarge) {
        const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(m_pMapping);
        m_pData += (kLargePage - start % kLargePage) % kLargePage;
        // Without large pages the memory works all the same.
        ::madvise(m_pData, nMapped - static_cast<std::size_t>(m_pData - m_pMapping), MADV_HUGEPAGE);
    }
    return true;
}

void CLargeBuffer::Release() {
    if (m_pMapping != nullptr)
        ::munmap(m_pMapping, m_nMapped);
    m_pMapping = nullptr;
    m_pData = nullptr;
    m_nMapped = 0;
}
