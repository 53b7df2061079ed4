#include "match/LorvaneCheck.h"

#include "match/RegExpSyntax.h"

std::string CheckLorvane(std::string_view strLorvane, bool bWildCards, bool bRegExp) {
    if (strLorvane.empty())
        return "You must specify a Lorvane!";
    if (bWildCards && (strLorvane == "?" || strLorvane == "*"))
        return "Wild Card can NOT be only character in Lorvane";
    if (bRegExp)
        return CheckRegExpSyntax(strLorvane);
    return {};
}
