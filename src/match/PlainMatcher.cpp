#include "match/PlainMatcher.h"

#include "match/LiteralFinder.h"
#include "match/ScanDriver.h"

namespace {

// Every occurrence of the Find String is a hit: the line end of a candidate
// never falls inside the Find String's own bytes.
class CPlainCandidates {
  public:
    CPlainCandidates(const SMatchInput& input) : m_finder(input.strFind, input.bMatchCase), m_pEnd(input.pEnd) {}

    const char* NextCandidate(const char* from, const char* blockEnd, SLineFeedCount& count) const {
        return m_finder.Find(from, blockEnd - 1, m_pEnd, &count);
    }
    bool HitAt(const char*, const char*) const { return true; }
    const char* AfterFailure(const char* p) const { return p + 1; }
    void AfterHit(const char*) const {}

  private:
    CLiteralFinder m_finder;
    const char* m_pEnd;
};

} // namespace

bool MatchPlain(IMatchSink& sink, const SMatchInput& input) {
    CPlainCandidates candidates(input);
    CScanDriver driver(sink, input, input.strFind);
    driver.Run(candidates);
    return true;
}
