/*
 * Compiles the prepared Find String into a pattern of element codes plus a list of elements, in
 * three passes that each rebuild the pattern into a fresh string. Sets go first, then single bytes
 * with a repeat operator, then groups, so each later pass sees earlier elements only as single
 * code items. The counter nCode is shared by every pass, so codes rise in the order elements are
 * made and the limit counts elements of all kinds.
 */
#include "match/RegExpCompile.h"

namespace {

bool IsOperator(char16_t c) {
    return c == '*' || c == '+' || c == '?';
}
// Only the one byte before i is looked at.
bool EscapedAt(const RegExpText& in, std::size_t i) {
    return i > 0 && in[i - 1] == '\\';
}

// Collects the text of a bracket that opened just before `pos`: a backslash
// is not taken but the byte after it is; the collection stops at `closing`,
// at the end, or after a byte that came through a backslash and was itself a
// backslash. Returns the position after the byte skipped at the end.
std::size_t CollectBracketText(const RegExpText& in, std::size_t pos, char16_t closing,
                               RegExpText& text) {
    bool bEscapedBackslash = false;
    while (pos < in.size() && in[pos] != closing && !bEscapedBackslash) {
        if (in[pos] == '\\') {
            if (pos + 1 >= in.size()) {
                ++pos;
                break;
            }
            text += in[pos + 1];
            bEscapedBackslash = in[pos + 1] == '\\';
            pos += 2;
        } else {
            text += in[pos];
            ++pos;
        }
    }
    // Steps past the closing byte; e.g. with the text a, backslash, ], b, ] starting at pos 0, the
    // collected text is "a]b" and 5 is returned.
    return pos + 1;
}

// At kElementCodeLimit nothing is made and nCode stays as it is, so the pass returns false.
CRegularExp* MakeElement(int& nCode, CRegExpList& list, RegExpText& out) {
    if (nCode >= kElementCodeLimit)
        return nullptr;
    CRegularExp& element = list.NewElement();
    element.m_nCode = nCode;
    out += static_cast<char16_t>(nCode);
    ++nCode;
    return &element;
}

bool QualifiesForRepeat(char16_t c) {
    return c != '\\' && c != '(' && c != ')' && c != '|' && !IsOperator(c) && !IsElementCode(c);
}

} // namespace

bool CompileSets(RegExpText& pattern, int& nCode, CRegExpList& list) {
    RegExpText out;
    std::size_t i = 0;
    while (i < pattern.size()) {
        // A bracket with a backslash before it is copied through with its backslash; CompileGroups
        // drops that backslash later.
        if (pattern[i] != '[' || EscapedAt(pattern, i)) {
            out += pattern[i++];
            continue;
        }
        CRegularExp* set = MakeElement(nCode, list, out);
        if (set == nullptr)
            return false;
        RegExpText text;
        i = CollectBracketText(pattern, i + 1, u']', text);
        // Sets are compiled first, so their text holds bytes only.
        for (char16_t c : text)
            set->m_strSet += static_cast<char>(c & 0xFF);
        // Only the byte right after the closing ']' can be the set's operator; it is consumed
        // here, so CompileRepeats never sees it.
        if (i < pattern.size() && IsOperator(pattern[i]))
            set->m_chRepeat = static_cast<char>(pattern[i++]);
    }
    pattern = std::move(out);
    return true;
}

bool CompileRepeats(RegExpText& pattern, int& nCode, CRegExpList& list) {
    RegExpText out;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char16_t c = pattern[i];
        // E.g. "a*" becomes one element whose set is "a", while a backslash followed by '*' stays
        // as two bytes because a backslash does not qualify.
        if (i + 1 < pattern.size() && IsOperator(pattern[i + 1]) && QualifiesForRepeat(c)) {
            CRegularExp* element = MakeElement(nCode, list, out);
            if (element == nullptr)
                return false;
            element->m_bOneByte = true;
            element->m_strSet.assign(1, static_cast<char>(c));
            element->m_chRepeat = static_cast<char>(pattern[i + 1]);
            i += 2;
            continue;
        }
        out += c;
        ++i;
    }
    pattern = std::move(out);
    return true;
}

bool CompileGroups(RegExpText& pattern, int& nCode, CRegExpList& list) {
    RegExpText out;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char16_t c = pattern[i];
        const bool bBracket = c == '(' || c == ')' || c == '[' || c == ']';
        // The first unescaped ')' closes the group, with no counting of nesting, and its text
        // keeps any set and repeat codes made by the earlier passes.
        if (c == '(' && !EscapedAt(pattern, i)) {
            CRegularExp* group = MakeElement(nCode, list, out);
            if (group == nullptr)
                return false;
            group->m_bGroup = true;
            i = CollectBracketText(pattern, i + 1, u')', group->m_strGroup);
            continue;
        }
        // The backslash is dropped only when the output still ends in it.
        if (bBracket && EscapedAt(pattern, i) && !out.empty() && out.back() == '\\')
            out.pop_back();
        out += c;
        ++i;
    }
    pattern = std::move(out);
    return true;
}

bool CompileRegExp(std::string_view prepared, bool bMatchCase, CRegExpList& list) {
    RegExpText pattern = WidenBytes(prepared);
    int nCode = kFirstElementCode;
    // A pass that fails returns before its move, so pattern keeps the previous pass's result and
    // SetPattern is never reached.
    if (!CompileSets(pattern, nCode, list) || !CompileRepeats(pattern, nCode, list) ||
        !CompileGroups(pattern, nCode, list))
        return false;
    list.SetPattern(std::move(pattern));
    list.PrepareElements(bMatchCase);
    return true;
}
