/*
 * Splits the filter string into trimmed patterns once, at construction, and tests names against
 * them. The name and each pattern are upper-cased and cut at their last dot into base and
 * extension, and the two parts are compared position by position. A "*.*" pattern sets a flag that
 * skips all comparing.
 */
#include "search/FileFilter.h"

#include "platform/Ascii.h"

namespace {

// A name (or pattern) split at its last dot, upper-cased.
struct SBaseExt {
    std::string base;
    std::string ext;
};

// A name without a dot has an empty extension: "README" gives base "README" and extension "".
SBaseExt SplitUpper(std::string_view name) {
    std::string upper = AsciiUppered(name);
    const std::size_t dot = upper.rfind('.');
    if (dot == std::string::npos)
        return {upper, {}};
    return {upper.substr(0, dot), upper.substr(dot + 1)};
}

// Every position of `pattern` must be "?" or the name's byte there; a "?"
// also admits a position past the end of the name.
bool PositionsAgree(const std::string& pattern, const std::string& name) {
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '?')
            continue;
        if (i >= name.size() || pattern[i] != name[i])
            return false;
    }
    return true;
}

bool PatternAdmits(const std::string& pattern, const SBaseExt& name) {
    if (pattern == "*.*")
        return true;
    SBaseExt pat = SplitUpper(pattern);
    // A "*" ends each part: "*.TXT" keeps base "" (any base) and extension "TXT".
    pat.base = pat.base.substr(0, pat.base.find('*'));
    const std::size_t star = pat.ext.find('*');
    const bool bExtStar = star != std::string::npos;
    pat.ext = pat.ext.substr(0, star);
    if (!PositionsAgree(pat.base, name.base))
        return false;
    // An empty pattern extension admits any extension, so a pattern without a dot tests only the
    // base.
    if (pat.ext.empty())
        return true;
    if (!PositionsAgree(pat.ext, name.ext))
        return false;
    // "*.C" admits "a.c" but not "a.cpp", while "*.C*" admits both.
    return bExtStar || name.ext.size() <= pat.ext.size();
}

} // namespace

CFileFilter::CFileFilter(std::string strFilter) : m_strFilter(std::move(strFilter)) {
    SplitFilter();
}

void CFileFilter::SplitFilter() {
    m_arrPatterns.clear();
    static const char* const kBlanks = " \t\n\v\f\r";
    std::size_t pos = 0;
    while (true) {
        // Skipping every separator here makes a run like ";;" one break; an end at npos stops
        // after the last token.
        pos = m_strFilter.find_first_not_of(";,", pos);
        if (pos == std::string::npos)
            break;
        const std::size_t end = m_strFilter.find_first_of(";,", pos);
        const std::string token =
            m_strFilter.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        const std::size_t first = token.find_first_not_of(kBlanks);
        const std::size_t last = token.find_last_not_of(kBlanks);
        // A token of blanks is kept as an empty pattern, which PatternAdmits lets any name pass.
        m_arrPatterns.push_back(first == std::string::npos ? std::string()
                                                           : token.substr(first, last - first + 1));
        if (end == std::string::npos)
            break;
        pos = end;
    }
    for (const std::string& pattern : m_arrPatterns)
        m_bAdmitsAll = m_bAdmitsAll || pattern == "*.*";
}

bool CFileFilter::MatchesFilter(std::string_view strLongName) const {
    if (m_bAdmitsAll)
        return true;
    const SBaseExt name = SplitUpper(strLongName);
    for (const std::string& pattern : m_arrPatterns) {
        if (PatternAdmits(pattern, name))
            return true;
    }
    return false;
}
