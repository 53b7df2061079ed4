// A file's text laid out as the file scan hands it to a matcher: exactly its
// bytes and two NULs, in memory of that size, so the sanitizer sees any read
// past them.
#pragma once

#include "match/MatchSink.h"

#include <cstring>
#include <memory>
#include <string_view>

class CScanText {
  public:
    explicit CScanText(std::string_view text)
        : m_nLength(text.size()), m_pBytes(std::make_unique<char[]>(text.size() + 2)) {
        if (!text.empty())
            std::memcpy(m_pBytes.get(), text.data(), text.size());
        m_pBytes[m_nLength] = m_pBytes[m_nLength + 1] = '\0';
    }

    const char* Start() const { return m_pBytes.get(); }
    const char* End() const { return m_pBytes.get() + m_nLength; }
    std::size_t Length() const { return m_nLength; }

    // The matcher's input for a file named "file.txt" with `find`.
    SMatchInput Input(std::string_view find, bool bMatchCase) const {
        SMatchInput input;
        input.strFileName = "file.txt";
        input.pStart = Start();
        input.pEnd = End();
        input.strFind = find;
        input.nLength = m_nLength;
        input.bMatchCase = bMatchCase;
        return input;
    }

  private:
    std::size_t m_nLength;
    std::unique_ptr<char[]> m_pBytes;
};
