#include "search/TextBuffer.h"

char* CTextBuffer::Reserve(std::size_t nBytes) {
    if (nBytes > m_nCapacity) {
        // Grow by half again so a run of slowly growing files does not
        // allocate for each of them.
        m_nCapacity = 0;
        std::size_t capacity = nBytes + nBytes / 2;
        if (!m_memory.Allocate(capacity)) {
            capacity = nBytes;
            if (!m_memory.Allocate(capacity))
                return nullptr;
        }
        m_nCapacity = capacity;
    }
    return m_memory.Data();
}
