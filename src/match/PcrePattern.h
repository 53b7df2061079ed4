// A Perl-compatible regular expression (PCRE2), compiled once for a run: in
// UTF-8 mode with invalid bytes allowed in the text, "^" and "$" meeting every
// line's start and end (a CR LF line end is one line end), Unicode classes
// for \w, \d, \s and \b, and caseless when case does not matter. The code is
// compiled to machine code where the system allows it (else the interpreter
// runs it), and every search is held to match limits, so a pattern that
// backtracks without end fails instead of running on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// The backtracking one start position may cost (PCRE2's match limit), a few
// milliseconds of work: a search that needs more is given up.
inline constexpr std::uint32_t kPcreMatchLimit = 1'000'000;
// The memory the interpreter's backtracking may take, in KiB.
inline constexpr std::uint32_t kPcreHeapLimitKiB = 64 * 1024;
// The stack the machine code may grow to, in bytes.
inline constexpr std::size_t kPcreJitStackBytes = 8 * 1024 * 1024;

// What a search found.
enum class EPcreFind {
    Found,      // a match
    None,       // no match starts in the range searched
    TooComplex, // a limit was reached (or memory ran out) before the answer
};

// A match: bytes [nStart, nEnd) of the text searched.
struct SPcreMatch {
    std::size_t nStart = 0;
    std::size_t nEnd = 0;
};

// Which of the pattern's two scratch areas a search uses: the file scan
// reports its hits to outputs that look for further matches in them while
// the scan is still going, so the two must not share one.
enum class EPcreUse { Scan, Spans };

class CPcrePattern {
  public:
    // Compiles `strPattern` (taken as it stands: PCRE2 reads its escapes
    // itself, so "\n" is a line feed) with the options above. Returns the
    // pattern, or nullptr with `strError` set to "Perl-compatible pattern
    // error at offset N: MESSAGE" (N in bytes) when PCRE2 refuses it.
    // Pumps no events.
    static std::unique_ptr<CPcrePattern> Compile(std::string_view strPattern, bool bMatchCase,
                                                 std::string& strError);

    // The message that refuses `strPattern`, or "" when it compiles.
    static std::string CheckSyntax(std::string_view strPattern);

    ~CPcrePattern();
    CPcrePattern(const CPcrePattern&) = delete;
    CPcrePattern& operator=(const CPcrePattern&) = delete;

    // Whether the pattern runs as machine code (else the interpreter runs it).
    bool IsJit() const { return m_bJit; }

    // Finds the first match in `text` (nLength bytes; what lies before nFrom
    // is seen by look-behinds and "^", and a match may run on to the end)
    // that starts at a byte offset in [nFrom, nLastStart]. Stores it in
    // `match` when found. Not reentrant for one `use` (each keeps its scratch
    // area in the pattern); never touches other patterns. Pumps no events.
    EPcreFind Find(const char* text, std::size_t nLength, std::size_t nFrom, std::size_t nLastStart,
                   SPcreMatch& match, EPcreUse use) const;

  private:
    struct SImpl;
    explicit CPcrePattern(std::unique_ptr<SImpl> pImpl);

    std::unique_ptr<SImpl> m_pImpl;
    bool m_bJit = false;
};
