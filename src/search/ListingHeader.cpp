/*
 * Parses the header block a listing writer puts at the top of a listing back into search criteria.
 * The title, Lorvane, whole-word and match-case lines must appear in that order and exact form; a
 * wild-card line and then a regular-expression line may follow.
 */
#include "search/ListingHeader.h"

#include <string_view>

namespace {

constexpr std::string_view kTitle =
    "                                        ** Lorvane for Linux **";
constexpr std::string_view kIndent = "                    ";
// The writer cuts the Lorvane line at 259 characters, so a line of that length or more may have
// been cut and is refused.
constexpr std::size_t kLorvaneLineLimit = 259;

// The text after "INDENT" + `label` on `line`, or false.
bool TextAfter(std::string_view line, std::string_view label, std::string_view& text) {
    if (!line.starts_with(kIndent) || !line.substr(kIndent.size()).starts_with(label))
        return false;
    text = line.substr(kIndent.size() + label.size());
    return true;
}

// An option line: "INDENT" + `label` + "Selected" or "NOT Selected".
bool ReadOption(std::string_view line, std::string_view label, bool& bSelected) {
    std::string_view value;
    if (!TextAfter(line, label, value))
        return false;
    if (value != "Selected" && value != "NOT Selected")
        return false;
    bSelected = value == "Selected";
    return true;
}

} // namespace

bool ReadListingHeader(const CLineStore& store, SSearchCriteria& criteria) {
    // Five lines are the fewest a header holds: the four fixed lines and at least one line after
    // them.
    if (store.Count() < 5 || store.Line(0) != kTitle)
        return false;
    std::string_view lorvane;
    if (!TextAfter(store.Line(1), "Lorvane -> ", lorvane) ||
        store.Line(1).size() >= kLorvaneLineLimit)
        return false;
    // Changes go to a copy, so a failed read leaves `criteria` as it was.
    SSearchCriteria read = criteria;
    read.m_strFindString.assign(lorvane);
    if (!ReadOption(store.Line(2), "Whole Word Option -> ", read.m_bWholeWord) ||
        !ReadOption(store.Line(3), "Match Case Option -> ", read.m_bMatchCase))
        return false;
    // An absent option line means the option was off, so these start cleared.
    read.m_bWildCards = read.m_bRegExp = read.m_bPcre = false;
    std::size_t nLine = 4;
    std::string_view value;
    if (TextAfter(store.Line(nLine), "* and ? are Wild Cards -> ", value) && value == "Selected") {
        read.m_bWildCards = true;
        ++nLine;
    }
    // After a wild-card line at index 4, a store of exactly five lines has no index 5, so the
    // bound is checked before reading.
    if (nLine < store.Count()) {
        const std::string_view line = store.Line(nLine);
        if (TextAfter(line, "Regular Expression -> ", value) && value == "Selected")
            read.m_bRegExp = true;
        else if (TextAfter(line, "Perl-Compatible Regular Expression -> ", value) &&
                 value == "Selected")
            read.m_bRegExp = read.m_bPcre = true;
    }
    criteria = std::move(read);
    return true;
}
