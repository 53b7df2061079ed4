// What a matcher reports to the search run it works for.
#pragma once

#include <cstddef>
#include <string_view>

class IMatchSink {
  public:
    virtual ~IMatchSink() = default;
    // Stores one listing line (the file's line goes ahead of its first hit).
    virtual void AddLine(std::string_view text) = 0;
    // Stores one matched line of the current file (a sink that does not
    // tell them apart stores it as any other line).
    virtual void AddMatchedLine(std::string_view text) { AddLine(text); }
    // Records a failure of the current file with `reason`.
    virtual void AddFailure(std::string_view reason) = 0;
    // Shows how far the scan of `fileName` is; pumps events, so an abort can
    // arrive here.
    virtual void ShowProgress(std::string_view fileName, int nPercent) = 0;
    // True once the run must end early (aborted by the user, or stopped).
    virtual bool ShouldStop() const = 0;
};

// One file's text as the matchers receive it.
struct SMatchInput {
    std::string_view strFileName; // the file name part, for progress texts
    const char* pStart = nullptr; // first byte of the text
    const char* pEnd = nullptr;   // one past the last byte; pEnd[0] and pEnd[1] are NUL
    std::string_view strFind;     // the prepared (or compiled) Find String, not empty
    std::size_t nLength = 0;      // the file's length as measured before reading
    bool bMatchCase = false;
    int nExpandTab = 4;
    // A measuring aid: when set, the scan adds here every unit of work it
    // counts (a position passed, a candidate tested, what its matcher
    // reports: a byte compared or read, an item tried), each time before it
    // looks at the stop flag again.
    std::size_t* pnWork = nullptr;
};

inline constexpr std::size_t kMaxListedLine = 2047; // bytes of one stored matched line
