// The buffer one file's text is read into, kept from file to file so that a
// run allocates only when a file is larger than every file before it.
#pragma once

#include <cstddef>
#include <memory>

class CTextBuffer {
  public:
    // Makes room for `nBytes` bytes. Returns nullptr when memory runs out.
    char* Reserve(std::size_t nBytes);
    char* Data() { return m_pData.get(); }

  private:
    std::unique_ptr<char[]> m_pData;
    std::size_t m_nCapacity = 0;
};
