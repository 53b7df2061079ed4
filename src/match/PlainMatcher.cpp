#include "match/PlainMatcher.h"

#include "match/LiteralFinder.h"
#include "match/ScanDriver.h"

namespace {

// Files larger than this count their line feeds from the start.
constexpr std::ptrdiff_t kCountFromStartBytes = 1 << 20;

// Every occurrence of the Find String is a hit: the line end of a candidate
// never falls inside the Find String's own bytes.
class CPlainCandidates {
  public:
    CPlainCandidates(const SMatchInput& input)
        : m_finder(input.strFind, input.bMatchCase), m_nFindLength(input.strFind.size()),
          m_pEnd(input.pEnd), m_bCountLineFeeds(input.pEnd - input.pStart > kCountFromStartBytes) {}

    const char* NextCandidate(const char* from, const char* blockEnd, SLineFeedCount& count) {
        // Most files hold no hit, and their line feeds are never needed: a
        // small file's search counts them only once a first hit has shown
        // that its line numbers are wanted (the text before it is still in
        // the cache then). A large file's search counts them as it goes, so
        // the text is read once.
        const char* hit =
            m_finder.Find(from, blockEnd - 1, m_pEnd, m_bCountLineFeeds ? &count : nullptr);
        m_bCountLineFeeds = m_bCountLineFeeds || hit != nullptr;
        return hit;
    }
    bool HitAt(const char*, const char*) const { return true; }
    const char* MatchEnd(const char* p) const { return p + m_nFindLength; }
    const char* AfterFailure(const char* p) const { return p + 1; }
    void AfterHit(const char*) const {}
    // The bytes the finder compared or read since the last call.
    std::size_t TakeWork() {
        const std::size_t nWork = m_finder.Work() - m_nWorkTaken;
        m_nWorkTaken += nWork;
        return nWork;
    }

  private:
    CLiteralFinder m_finder;
    std::size_t m_nWorkTaken = 0;
    std::size_t m_nFindLength;
    const char* m_pEnd;
    bool m_bCountLineFeeds;
};

} // namespace

bool MatchPlain(IMatchSink& sink, const SMatchInput& input) {
    CPlainCandidates candidates(input);
    CScanDriver driver(sink, input, input.strFind);
    driver.Run(candidates);
    return true;
}
