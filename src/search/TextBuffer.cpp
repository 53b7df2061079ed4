#include "search/TextBuffer.h"

#include <new>

char* CTextBuffer::Reserve(std::size_t nBytes) {
    if (nBytes > m_nCapacity) {
        // Grow by half again so a run of slowly growing files does not
        // allocate for each of them.
        std::size_t capacity = nBytes + nBytes / 2;
        m_pData.reset();
        m_nCapacity = 0;
        m_pData.reset(new (std::nothrow) char[capacity]);
        if (!m_pData) {
            m_pData.reset(new (std::nothrow) char[nBytes]);
            if (!m_pData)
                return nullptr;
            capacity = nBytes;
        }
        m_nCapacity = capacity;
    }
    return m_pData.get();
}
