// The buffer one file's text is read into, kept from file to file so that a
// run allocates only when a file is larger than every file before it.
#pragma once

#include "platform/LargeBuffer.h"

#include <cstddef>

class CTextBuffer {
  public:
    // Makes room for `nBytes` bytes. Returns nullptr when memory runs out.
    char* Reserve(std::size_t nBytes);
    char* Data() { return m_memory.Data(); }

  private:
    CLargeBuffer m_memory;
    std::size_t m_nCapacity = 0;
};
