// The file filter of a directory walk: which file names the walk puts on the
// Search File list.
#pragma once

#include "search/LorvaneDoc.h"

#include <string>
#include <string_view>

class CFileFilter {
  public:
    // The filter `strFilter` as the start directory dialog answered it:
    // patterns separated by runs of ";" and ",", each trimmed of white
    // space (a token of blanks gives an empty pattern, which admits every
    // name).
    explicit CFileFilter(std::string strFilter);

    // True when some pattern admits `strLongName` (no patterns: no name is
    // admitted). A pattern is compared in two parts, before and after its
    // last dot, without regard to ASCII case: "?" takes any byte (or none
    // past the end), "*" ends the part and admits the rest; a pattern
    // extension without "*" admits no longer extension.
    bool MatchesFilter(std::string_view strLongName) const;

    // The patterns, in the filter's order.
    const CStringArray& Patterns() const { return m_arrPatterns; }

  private:
    void SplitFilter();

    std::string m_strFilter;
    CStringArray m_arrPatterns;
    bool m_bAdmitsAll = false; // a "*.*" pattern: every name passes unseen
};
