/*
 * Keeps appended lines as NUL-terminated text, packed into owned blocks and indexed by a table of
 * pointer-and-length entries. Clear drops both, so every view handed out before it is invalid
 * afterwards.
 */
#include "search/LineStore.h"

#include <cstring>
#include <new>

char* CLineStore::Allocate(std::size_t nBytes) {
    // The test is written as a subtraction so the sum cannot overflow. The second test covers a
    // limit set below the bytes already used, where the subtraction would wrap. Only line bytes
    // count toward the limit, not block sizes.
    if (nBytes > m_nByteLimit - m_nBytesUsed || m_nBytesUsed > m_nByteLimit)
        return nullptr;
    if (nBytes > m_nFreeBytes) {
        // A line longer than a block gets a block of its own; the newest
        // block's free space stays for the lines after it.
        const std::size_t size = nBytes > kBlockBytes / 4 ? nBytes : kBlockBytes;
        std::unique_ptr<char[]> block(new (std::nothrow) char[size]);
        if (!block)
            return nullptr;
        char* mem = block.get();
        m_arrBlocks.push_back(std::move(block));
        m_nBytesUsed += nBytes;
        if (size == nBytes)
            return mem;
        m_pFree = mem + nBytes;
        m_nFreeBytes = size - nBytes;
        return mem;
    }
    char* mem = m_pFree;
    m_pFree += nBytes;
    m_nFreeBytes -= nBytes;
    m_nBytesUsed += nBytes;
    return mem;
}

bool CLineStore::MakeRoomForALine() {
    try {
        if (m_arrLines.size() == m_arrLines.capacity())
            m_arrLines.reserve(m_arrLines.empty() ? 1024 : m_arrLines.size() * 2);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool CLineStore::Append(std::string_view text) {
    if (const void* nul = std::memchr(text.data(), '\0', text.size()))
        text = text.substr(0, static_cast<const char*>(nul) - text.data());
    // The table grows before any bytes are taken, so a failed reserve leaves nothing allocated,
    // and the later push_back cannot throw.
    if (!MakeRoomForALine())
        return false;
    char* mem = Allocate(text.size() + 1);
    if (mem == nullptr)
        return false;
    std::memcpy(mem, text.data(), text.size());
    mem[text.size()] = '\0';
    m_arrLines.push_back({mem, text.size()});
    return true;
}

bool CLineStore::AppendKept(std::string_view text) {
    if (!MakeRoomForALine())
        return false;
    m_arrLines.push_back({text.data(), text.size()});
    return true;
}

void CLineStore::Clear() {
    m_arrLines.clear();
    m_arrLines.shrink_to_fit();
    m_arrBlocks.clear();
    m_pFree = nullptr;
    m_nFreeBytes = 0;
    m_nBytesUsed = 0;
}
