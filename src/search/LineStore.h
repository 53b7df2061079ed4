// The result line store: the listing's lines, appended only, addressed by
// position. Lines are packed into large blocks, so an append is constant time
// and a line is never copied to be shown.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

class CLineStore {
  public:
    CLineStore() = default;
    CLineStore(const CLineStore&) = delete;
    CLineStore& operator=(const CLineStore&) = delete;

    // Appends a copy of `text` (which may not hold a NUL byte; the stored line
    // ends at the first one). Returns false, storing nothing, when memory runs
    // out (or the test byte limit is reached).
    bool Append(std::string_view text);

    // Appends `text` without copying it: its bytes must stay as they are,
    // followed by a NUL byte and holding none, for as long as the store
    // holds the line (a listing refers so to the failure list its document
    // keeps). Returns false, storing nothing, when memory runs out.
    bool AppendKept(std::string_view text);

    std::size_t Count() const { return m_arrLines.size(); }
    bool IsEmpty() const { return m_arrLines.empty(); }

    // The text of the line at 0-based `nIndex` (valid until the store is
    // emptied; a NUL byte follows it).
    std::string_view Line(std::size_t nIndex) const {
        const SLineRef& ref = m_arrLines[nIndex];
        return {ref.pText, ref.nLength};
    }

    // Frees every line and empties the store.
    void Clear();

    // Makes appends fail once the lines would take more than `nBytes` bytes:
    // how tests reach the out-of-memory path without exhausting the machine.
    void SetByteLimit(std::size_t nBytes) { m_nByteLimit = nBytes; }

  private:
    struct SLineRef {
        const char* pText;
        std::size_t nLength;
    };
    static constexpr std::size_t kBlockBytes = 256 * 1024;

    char* Allocate(std::size_t nBytes);
    // Grows the line table ahead of an append; false when memory ran out.
    bool MakeRoomForALine();

    std::vector<std::unique_ptr<char[]>> m_arrBlocks;
    std::vector<SLineRef> m_arrLines;
    char* m_pFree = nullptr; // free space in the newest block
    std::size_t m_nFreeBytes = 0;
    std::size_t m_nBytesUsed = 0;
    std::size_t m_nByteLimit = static_cast<std::size_t>(-1);
};
