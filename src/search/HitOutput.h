// A second output of a run beside its listing (lorvane-find's other
// formats): it is told, as values and as the run goes, what the listing
// stores, so it lists the same hits in the same order and ends where the
// listing ends. Called in the run's thread.
#pragma once

#include "match/MatchSink.h"
#include "match/MatchSpans.h"

#include <cstddef>
#include <string>
#include <string_view>

class IHitOutput {
  public:
    virtual ~IHitOutput() = default;
    // The scan of the files begins with the Find String prepared (and
    // compiled) as `setup` says; it stays valid until the run ends.
    virtual void BeginScan(const SMatchSetup& /*setup*/) {}
    // A hit of file `strPath` whose first line the listing stored;
    // hit.strText is the file's whole text, valid until EndFile.
    virtual void Hit(const std::string& strPath, const SHit& hit) = 0;
    // The text of file `strPath` (`nBytes` long) was searched; its hits, if
    // any, were given before.
    virtual void EndFile(const std::string& strPath, std::size_t nBytes) = 0;
    // A failure the listing numbered: a file or folder `strPath` with the
    // listing's `reason` ("No match Found!" included).
    virtual void Failure(const std::string& strPath, std::string_view reason) = 0;
};
