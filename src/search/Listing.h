// A document's listing: its lines in the line store, how many there are and
// how wide the widest is, and the failure lines its closing block refers to.
// The run and the result-file reader append through here alone, so the
// count is always the store's.
#pragma once

#include "search/LineStore.h"

#include <string>
#include <string_view>
#include <vector>

class CListing {
  public:
    CListing() = default;
    CListing(const CListing&) = delete;
    CListing& operator=(const CListing&) = delete;

    // Appends a copy of `text` (see CLineStore::Append); with `bWidens` its
    // length counts toward the widest line. Returns false, storing nothing,
    // when memory runs out.
    bool Append(std::string_view text, bool bWidens = true);
    // Appends `text` without a copy (see CLineStore::AppendKept); its length
    // counts toward the widest line. Returns false when memory runs out.
    bool AppendKept(std::string_view text);
    // The widest line is at least `nLength` bytes wide from now on.
    void WidenTo(int nLength);

    int LineCount() const { return m_nLineCount; }
    int MaxLineLength() const { return m_nMaxLineLength; }
    std::string_view Line(std::size_t nIndex) const { return m_lines.Line(nIndex); }
    const CLineStore& Lines() const { return m_lines; }

    // Keeps a failure line for the closing block, which refers to it (see
    // AppendKept): no failure is kept once the block is stored.
    void KeepFailure(std::string line) { m_arrFailures.push_back(std::move(line)); }
    const std::vector<std::string>& Failures() const { return m_arrFailures; }

    // Frees every line and failure; the count and the width start again
    // from 0.
    void Clear();
    // Appends fail once the lines would take more than `nBytes` (tests).
    void SetByteLimit(std::size_t nBytes) { m_lines.SetByteLimit(nBytes); }

  private:
    bool Counted(bool bStored, std::size_t nLength, bool bWidens);

    CLineStore m_lines;
    int m_nLineCount = 0;
    int m_nMaxLineLength = 0;
    std::vector<std::string> m_arrFailures;
};
