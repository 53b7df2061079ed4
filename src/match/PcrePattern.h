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

class CPcrePattern;

// What one thread's searches with a pattern need of their own: PCRE2's match
// data, the match limits and the stack of the machine code. A pattern's
// searches may run in several threads at once, each with its own area.
class CPcreWorkArea {
  public:
    // Makes an area for searches with `pattern`. IsUsable() is false when
    // memory ran out.
    explicit CPcreWorkArea(const CPcrePattern& pattern);
    ~CPcreWorkArea();
    CPcreWorkArea(const CPcreWorkArea&) = delete;
    CPcreWorkArea& operator=(const CPcreWorkArea&) = delete;

    bool IsUsable() const;

  private:
    friend class CPcrePattern;
    struct SImpl;
    std::unique_ptr<SImpl> m_pImpl;
};

// Which of the pattern's two own work areas a search in the run's thread
// uses: the file scan reports its hits to outputs that look for further
// matches in them while the scan is still going, so the two must not share
// one.
enum class EPcreUse { Scan, Spans };

class CPcrePattern {
  public:
    // Compiles `strPattern` (taken as it stands: PCRE2 reads its escapes
    // itself, so "\n" is a line feed) with the options above. Returns the
    // pattern, or nullptr with `strError` set to "Perl-compatible pattern
    // error at offset N: MESSAGE" (N in bytes) when PCRE2 refuses it.
    // With `bMachineCode` false the interpreter runs it, as it does where
    // the system allows no machine code. Pumps no events.
    static std::unique_ptr<CPcrePattern> Compile(std::string_view strPattern, bool bMatchCase,
                                                 std::string& strError, bool bMachineCode = true);

    // The message that refuses `strPattern`, or "" when it compiles.
    static std::string CheckSyntax(std::string_view strPattern);

    ~CPcrePattern();
    CPcrePattern(const CPcrePattern&) = delete;
    CPcrePattern& operator=(const CPcrePattern&) = delete;

    // Whether the pattern runs as machine code (else the interpreter runs it).
    bool IsJit() const { return m_bJit; }

    // Finds the first match in `text` (nLength bytes; what lies before nFrom
    // is seen by look-behinds and "^", and a match may run on to the end)
    // that starts at a byte offset in [nFrom, nLastStart], with `area`.
    // Stores it in `match` when found. Safe in any thread that owns `area`;
    // pumps no events.
    EPcreFind Find(const char* text, std::size_t nLength, std::size_t nFrom, std::size_t nLastStart,
                   SPcreMatch& match, CPcreWorkArea& area) const;
    // The same with one of the pattern's own areas: for the thread that
    // compiled it (not reentrant for one `use`).
    EPcreFind Find(const char* text, std::size_t nLength, std::size_t nFrom, std::size_t nLastStart,
                   SPcreMatch& match, EPcreUse use) const;

  private:
    friend class CPcreWorkArea;
    struct SImpl;
    explicit CPcrePattern(std::unique_ptr<SImpl> pImpl);

    std::unique_ptr<SImpl> m_pImpl;
    bool m_bJit = false;
    std::unique_ptr<CPcreWorkArea> m_pScanArea;
    std::unique_ptr<CPcreWorkArea> m_pSpanArea;
};
