/*
 * Parses a list of exclusion patterns once into globs marked folders-only or path-matched, then
 * answers for each folder or file of a walk whether any glob matches. Matching goes through
 * fnmatch with case folding, and path globs add FNM_PATHNAME, so "*" stops at "/".
 */
#include "search/ExclusionRules.h"

#include <fnmatch.h>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool Matches(const std::string& glob, const std::string& text, int nFlags) {
    return ::fnmatch(glob.c_str(), text.c_str(), nFlags | FNM_CASEFOLD) == 0;
}

} // namespace

CExclusionRules::CExclusionRules(std::string_view strPatterns) {
    std::size_t start = 0;
    // The <= lets the token after the last separator be read; empty tokens, as from ";;" or a
    // trailing ",", are dropped at the continue.
    while (start <= strPatterns.size()) {
        std::size_t end = strPatterns.find_first_of(";,", start);
        if (end == std::string_view::npos)
            end = strPatterns.size();
        std::string_view token = Trimmed(strPatterns.substr(start, end - start));
        start = end + 1;
        SPattern pattern;
        // "/docs/old/" becomes a folders-only path glob "docs/old"; a lone "/" ends empty and adds
        // nothing.
        if (token.ends_with('/')) {
            pattern.bFoldersOnly = true;
            while (token.ends_with('/'))
                token.remove_suffix(1);
        }
        if (token.find('/') != std::string_view::npos) {
            pattern.bPath = true;
            while (token.starts_with('/'))
                token.remove_prefix(1);
        }
        if (token.empty())
            continue;
        pattern.strGlob = std::string(token);
        m_arrPatterns.push_back(std::move(pattern));
    }
}

bool CExclusionRules::Excludes(const std::string& relPath, const std::string& name,
                               bool bFolder) const {
    // The first pattern that applies answers; folders-only patterns are passed over for files.
    for (const SPattern& pattern : m_arrPatterns) {
        if (pattern.bFoldersOnly && !bFolder)
            continue;
        if (pattern.bPath ? Matches(pattern.strGlob, relPath, FNM_PATHNAME)
                          : Matches(pattern.strGlob, name, 0))
            return true;
    }
    return false;
}

bool CExclusionRules::ExcludesFolder(const std::string& relPath, const std::string& name) const {
    return Excludes(relPath, name, true);
}

bool CExclusionRules::ExcludesFile(const std::string& relPath, const std::string& name) const {
    return Excludes(relPath, name, false);
}
