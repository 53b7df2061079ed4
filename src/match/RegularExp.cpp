#include "match/RegularExp.h"

#include "platform/Ascii.h"

#include <algorithm>

namespace {

// Only "A" to "Z" change; element codes and bytes from 128 up stay as they are.
template <class TText> void LowerInPlace(TText& text) {
    std::transform(text.begin(), text.end(), text.begin(), AsciiLower<typename TText::value_type>);
}

// Every "|" separates alternatives; empty pieces are dropped, and a text
// without "|" is one alternative.
void SplitAlternatives(CRegularExp& group) {
    std::size_t start = 0;
    while (start <= group.m_strGroup.size()) {
        std::size_t bar = group.m_strGroup.find(u'|', start);
        if (bar == RegExpText::npos)
            bar = group.m_strGroup.size();
        if (bar > start)
            group.m_arrAlternatives.push_back(group.m_strGroup.substr(start, bar - start));
        start = bar + 1;
    }
}

// A "-" between two bytes spans the bytes from the first to the second
// (compared as signed bytes); a "-" first in what is left to examine, after a
// backslash, or at the very end stands for itself.
std::string ExpandRanges(const std::string& text) {
    std::string out;
    std::size_t segment = 0;
    for (std::size_t j = 0; j < text.size(); ++j) {
        if (text[j] != '-' || j == segment || text[j - 1] == '\\' || j + 1 >= text.size())
            continue;
        out.append(text, segment, j - segment);
        const signed char lo = static_cast<signed char>(text[j - 1]);
        const signed char hi = static_cast<signed char>(text[j + 1]);
        for (int v = lo + 1; v <= hi; ++v)
            out += static_cast<char>(v);
        segment = j + 2;
        j = segment - 1;
    }
    if (segment < text.size())
        out.append(text, segment, std::string::npos);
    return out;
}

void PrepareSet(CRegularExp& set, bool bMatchCase) {
    std::string text = set.m_strSet;
    if (!bMatchCase)
        LowerInPlace(text);
    if (set.m_bOneByte) {
        set.m_bAnyByte = text == ".";
    } else {
        if (!text.empty() && text[0] == '^') {
            set.m_bComplement = true;
            text.erase(0, 1);
        }
        const std::size_t dot = text.find('.');
        if (dot != std::string::npos && (dot == 0 || text[dot - 1] != '\\')) {
            const bool bLineFeed = text.find('\n') != std::string::npos;
            if (set.m_bComplement) {
                text = bLineFeed ? std::string(1, static_cast<char>(128)) : std::string("\n");
                set.m_bComplement = false;
            } else {
                text = ".";
            }
        } else {
            text = ExpandRanges(text);
        }
        // Only the set that stands for any byte is the any-byte element; a
        // range that happens to take in "." is an ordinary set.
        set.m_bAnyByte = text == "." && dot != std::string::npos;
    }
    set.m_strSet = text;
    set.m_abMember.fill(false);
    for (char c : text)
        set.m_abMember[static_cast<unsigned char>(c)] = true;
    set.m_abMember[0] = false;
    if (!bMatchCase) {
        for (int c = 'A'; c <= 'Z'; ++c)
            set.m_abMember[static_cast<std::size_t>(c)] =
                set.m_abMember[static_cast<std::size_t>(AsciiLower(c))];
    }
}

} // namespace

RegExpText WidenBytes(std::string_view bytes) {
    RegExpText items(bytes.size(), u'\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        items[i] = static_cast<unsigned char>(bytes[i]);
    return items;
}

CRegularExp& CRegExpList::NewElement() {
    m_arrElements.push_back(std::make_unique<CRegularExp>());
    return *m_arrElements.back();
}

void CRegExpList::RemoveAllElements() {
    m_arrElements.clear();
    m_arrByCode.fill(nullptr);
    m_strPattern.clear();
}

void CRegExpList::IndexCodes() {
    m_arrByCode.fill(nullptr);
    // The first element with a code wins, as a lookup from the head would.
    for (auto it = m_arrElements.rbegin(); it != m_arrElements.rend(); ++it) {
        const int index = (*it)->m_nCode - kFirstElementCode;
        if (index >= 0 && index < kMaxElements)
            m_arrByCode[static_cast<std::size_t>(index)] = it->get();
    }
}

void CRegExpList::PrepareElements(bool bMatchCase) {
    m_bFoldText = !bMatchCase;
    for (auto& element : m_arrElements) {
        if (element->m_bGroup) {
            if (!bMatchCase)
                LowerInPlace(element->m_strGroup);
            SplitAlternatives(*element);
        } else {
            PrepareSet(*element, bMatchCase);
        }
    }
    IndexCodes();
}
