// Memory for large texts, mapped whole and left untouched until used. The
// system is asked to back it with large pages: a text read into it then
// costs one page fault for every 2 MiB, not one for every 4 KiB.
#pragma once

#include <cstddef>

// The size of the system's large pages.
inline constexpr std::size_t kLargePageBytes = 2u << 20;

class CLargeBuffer {
  public:
    CLargeBuffer() = default;
    ~CLargeBuffer();
    CLargeBuffer(const CLargeBuffer&) = delete;
    CLargeBuffer& operator=(const CLargeBuffer&) = delete;

    // Maps `nBytes` (any earlier memory is let go); false when there is none.
    bool Allocate(std::size_t nBytes);
    char* Data() const { return m_pData; }

  private:
    void Release();

    char* m_pMapping = nullptr; // what was mapped
    std::size_t m_nMapped = 0;
    char* m_pData = nullptr; // its first large-page boundary
};
