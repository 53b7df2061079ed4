/*
 * Fills the preferences from a settings reader key by key: an empty value keeps the field's
 * initial value, numbers come from leading digits and are capped, and numbered lists stop at their
 * first gap.
 */
#include "search/Preferences.h"

#include "platform/ProfileFile.h"

#include <algorithm>

namespace {

constexpr int kMaxFilters = 100;

} // namespace

void SPreferences::Load(const CProfileReader& settings, const std::string& strCurrentDir,
                        bool bRecentStrings) {
    // A missing key reads as empty, which the steps below treat as unset.
    auto read = [&](const char* section, const std::string& key) {
        return settings.GetString(section, key, "");
    };

    if (std::string v = read("Preferences", "Editor"); !v.empty())
        m_strEditor = v;
    if (std::string v = read("Preferences", "Border"); !v.empty())
        m_nBorder = std::min(ParseLeadingDigits(v), kMaxBorder);
    // A tab width that parses to zero or less keeps the initial value.
    if (std::string v = read("Preferences", "ExpandTab"); !v.empty() && ParseLeadingDigits(v) > 0)
        m_nExpandTab = std::min(ParseLeadingDigits(v), kMaxExpandTab);

    // Filter1, Filter2 and on are read up to 100; a gap such as a missing Filter3 ends the list,
    // so later keys are never read.
    for (int i = 1; i <= kMaxFilters; ++i) {
        std::string v = read("File Filters", "Filter" + std::to_string(i));
        if (v.empty())
            break;
        m_arrFilters.push_back(std::move(v));
    }
    if (m_arrFilters.empty()) {
        m_arrFilters.push_back("All Files|*.*");
        m_arrFilters.push_back("Text|*.txt");
    }

    int nStrings = m_nMaxSaveStrings;
    if (std::string v = read("Preferences", "MaxSaveStrings"); !v.empty()) {
        // The cap comes before the check: "250" gives 100, while "0" leaves m_nMaxSaveStrings at
        // 20 but makes nStrings 0, so no recent strings load.
        nStrings = std::min(ParseLeadingDigits(v), kMaxSaveStrings);
        if (nStrings > 0)
            m_nMaxSaveStrings = nStrings;
    }
    if (!bRecentStrings)
        nStrings = 0;
    for (int i = 1; i <= nStrings; ++i) {
        std::string v = read("Recent Search Strings", "SearchStr" + std::to_string(i));
        if (v.empty())
            break;
        m_arrFindStrings.push_back(std::move(v));
    }

    // These flags are on only when the value begins with '1'; ListMisses below is the reverse, off
    // only on '0'.
    m_bSelectFiles = read("Preferences", "Select Files").starts_with('1');
    m_bPcre = read("Preferences", "PerlCompatible").starts_with('1');
    if (std::string v = read("Preferences", "LastFilterIndex"); !v.empty())
        m_nLastFilterIndex = ParseLeadingDigits(v);
    if (std::string v = read("Preferences", "LastFilter"); !v.empty())
        m_strLastFilter = v;
    m_strLastExclude = read("Preferences", "LastExclude");
    for (int i = 1; i <= kMaxExcludeHistory; ++i) {
        std::string v = read("Recent Exclusions", "Exclude" + std::to_string(i));
        if (v.empty())
            break;
        m_arrExcludeHistory.push_back(std::move(v));
    }
    m_bGitIgnore = read("Preferences", "SkipGitIgnored").starts_with('1');
    m_bHidden = read("Preferences", "SearchHidden").starts_with('1');
    m_bListMisses = !read("Preferences", "ListMisses").starts_with('0');
    std::string lastPath = read("Preferences", "LastPath");
    m_strLastPath = !lastPath.empty() ? lastPath : strCurrentDir;
}
