// What a matcher reports to the search run it works for: hits as values (the
// line number, the lines' text and where the match lies in it), never as
// listing text, so every writer of the run's output works from the same hit.
#pragma once

#include <cstddef>
#include <string_view>

// One hit: the lines it lies on, as they stand in the file.
struct SHit {
    unsigned nLine = 1; // the number of its first line (counted from 1)
    // Its lines from the first one's start to the last one's end, without
    // the last one's line end or a carriage return before it; the lines in
    // between keep their line ends ("\n" or "\r\n") as the file has them.
    std::string_view strLines;
    // The matched bytes: [nMatchStart, nMatchEnd) of strLines (a match that
    // runs on past the hit's last line ends at strLines' end).
    std::size_t nMatchStart = 0;
    std::size_t nMatchEnd = 0;
    // The whole text the hit was found in (strLines lies inside it), for
    // what an output shows around a hit and where it lies in the file.
    std::string_view strText;
};

// Calls fn(nLine, text) for every line of `hit` in order, without its line
// end (a carriage return before a line feed is not part of the line).
template <class F> void ForEachHitLine(const SHit& hit, F&& fn) {
    std::string_view rest = hit.strLines;
    unsigned nLine = hit.nLine;
    while (true) {
        const std::size_t lf = rest.find('\n');
        std::string_view line = rest.substr(0, lf);
        if (lf != std::string_view::npos && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        fn(nLine, line);
        if (lf == std::string_view::npos)
            return;
        rest.remove_prefix(lf + 1);
        ++nLine;
    }
}

// The number of lines `hit` lies on.
inline std::size_t HitLineCount(const SHit& hit) {
    std::size_t n = 1;
    for (char c : hit.strLines)
        n += c == '\n';
    return n;
}

class IMatchSink {
  public:
    virtual ~IMatchSink() = default;
    // Reports one hit of the current file (hits come in file order, and
    // never share a line).
    virtual void AddHit(const SHit& hit) = 0;
    // The scan of the current file ended (its last hit reported, or none).
    virtual void EndFile(bool bAnyHit) = 0;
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
    // A measuring aid: when set, the scan adds here every unit of work it
    // counts (a position passed, a candidate tested, what its matcher
    // reports: a byte compared or read, an item tried), each time before it
    // looks at the stop flag again.
    std::size_t* pnWork = nullptr;
};
