#include "match/CaseFold.h"

#include "match/LiteralFinder.h"
#include "platform/Utf8.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace {

// Every character with its fold, turned round: the characters of each fold.
struct SFoldTable {
    std::unordered_map<char32_t, std::vector<std::string>> variants;

    SFoldTable() {
        for (char32_t c = 0; c <= 0x10FFFF; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF)
                continue;
            const char32_t fold = FoldCodePoint(c);
            if (fold == c)
                continue;
            std::vector<std::string>& list = variants[fold];
            if (list.empty()) {
                list.emplace_back();
                AppendUtf8(list.back(), fold);
            }
            list.emplace_back();
            AppendUtf8(list.back(), c);
        }
    }
};

const SFoldTable& FoldTable() {
    static const SFoldTable table;
    return table;
}

// Whether any of `needles` occurs in [text, end).
bool AnyOccurs(const std::vector<std::string>& needles, const char* text, const char* end) {
    return std::any_of(needles.begin(), needles.end(), [&](const std::string& needle) {
        return CLiteralFinder(needle, true).Find(text, end, end) != nullptr;
    });
}

// The characters outside ASCII in `text` that fold to an ASCII letter of
// `find`. A run asks for one Find String's over and over (every file, and
// every hit whose matches are found again), so the last answer is kept.
const std::vector<std::string>& FoldTargetsOf(std::string_view find) {
    thread_local std::string lastFind;
    thread_local std::vector<std::string> targets;
    thread_local bool bKnown = false;
    if (bKnown && find == lastFind)
        return targets;
    targets.clear();
    for (const auto& [utf8, letter] : NonAsciiFoldingToAscii()) {
        const bool bInFind = std::any_of(find.begin(), find.end(), [target = letter](char c) {
            return (c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c) == target;
        });
        if (bInFind)
            targets.push_back(utf8);
    }
    lastFind.assign(find);
    bKnown = true;
    return targets;
}

// Whether the ASCII letter `c` is one that a character of `targets` (see
// FoldTargetsOf) folds to.
bool IsFoldTargetLetter(char c, const std::vector<std::string>& targets) {
    const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
    for (const auto& [utf8, letter] : NonAsciiFoldingToAscii()) {
        if (letter == lower && std::find(targets.begin(), targets.end(), utf8) != targets.end())
            return true;
    }
    return false;
}

} // namespace

char32_t FoldCodePoint(char32_t c) {
    return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
}

namespace {

// The folds of the Basic Multilingual Plane, looked up by the folding of
// whole texts (made once, a few milliseconds).
struct SBmpFolds {
    char16_t arrFold[0x10000];
    SBmpFolds() {
        for (char32_t c = 0; c < 0x10000; ++c)
            arrFold[c] = static_cast<char16_t>(c >= 0xD800 && c <= 0xDFFF ? c : FoldCodePoint(c));
    }
};

const SBmpFolds& BmpFolds() {
    static const SBmpFolds folds;
    return folds;
}

} // namespace

char* FoldInto(std::string_view text, char* q) {
    const char* p = text.data();
    const char* const end = p + text.size();
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    while (p < end) {
        // Eight ASCII bytes at a time: a byte from 'A' to 'Z' gets its 0x20.
        if (end - p >= 8) {
            std::uint64_t x;
            std::memcpy(&x, p, 8);
            if ((x & kHighBits) == 0) {
                const std::uint64_t upper =
                    ((x + (0x80 - 'A') * kOnes) ^ (x + (0x80 - 'Z' - 1) * kOnes)) & kHighBits;
                x |= upper >> 2;
                std::memcpy(q, &x, 8);
                p += 8;
                q += 8;
                continue;
            }
        }
        std::size_t nFolded = 0;
        p += FoldUnit(p, end, q, nFolded);
        q += nFolded;
    }
    return q;
}

std::size_t FoldUnit(const char* p, const char* end, char* out, std::size_t& nFolded) {
    const auto b = static_cast<unsigned char>(*p);
    nFolded = 1;
    if (b < 0x80) {
        *out = static_cast<char>(b >= 'A' && b <= 'Z' ? b + ('a' - 'A') : b);
        return 1;
    }
    const std::size_t length =
        Utf8SequenceLength(std::string_view(p, static_cast<std::size_t>(end - p)));
    if (length == 0) {
        *out = static_cast<char>(b);
        return 1;
    }
    const char32_t c = DecodeUtf8(p, length);
    const char32_t fold = c < 0x10000 ? BmpFolds().arrFold[c] : FoldCodePoint(c);
    nFolded = static_cast<std::size_t>(EncodeUtf8(fold, out) - out);
    return length;
}

const char* FoldedMatchEnd(const char* p, const char* limit, const char* end,
                           std::string_view folded) {
    std::size_t i = 0;
    while (i < folded.size()) {
        if (p >= limit)
            return nullptr;
        char unit[4];
        std::size_t nFolded = 0;
        const std::size_t length = FoldUnit(p, end, unit, nFolded);
        if (p + length > limit || folded.size() - i < nFolded ||
            std::memcmp(folded.data() + i, unit, nFolded) != 0)
            return nullptr;
        p += length;
        i += nFolded;
    }
    return p;
}

void AppendFolded(std::string_view text, std::string& out) {
    const std::size_t nOld = out.size();
    out.resize(nOld + text.size() * 2);
    char* end = FoldInto(text, out.data() + nOld);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

const std::vector<std::string>& FoldVariants(char32_t c) {
    static const std::vector<std::string> none;
    const SFoldTable& table = FoldTable();
    const auto it = table.variants.find(FoldCodePoint(c));
    return it != table.variants.end() ? it->second : none;
}

const std::vector<std::pair<std::string, char>>& NonAsciiFoldingToAscii() {
    // Only characters of the Basic Multilingual Plane fold to ASCII: its
    // fold table (which the folding needs anyway) is looked through once.
    static const std::vector<std::pair<std::string, char>> toAscii = [] {
        std::vector<std::pair<std::string, char>> list;
        const char16_t* folds = BmpFolds().arrFold;
        for (char32_t c = 0x80; c < 0x10000; ++c) {
            if (folds[c] < 0x80) {
                list.emplace_back();
                AppendUtf8(list.back().first, c);
                list.back().second = static_cast<char>(folds[c]);
            }
        }
        return list;
    }();
    return toAscii;
}

bool IsAsciiText(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool NeedsFoldedText(std::string_view find, const char* text, const char* end) {
    if (!IsValidUtf8(find))
        return false;
    if (!IsAsciiText(find))
        return true;
    const std::vector<std::string>& targets = FoldTargetsOf(find);
    return !targets.empty() && AnyOccurs(targets, text, end);
}

bool FoldedFindMayOccur(std::string_view find, const char* text, const char* end) {
    if (!IsValidUtf8(find) || IsAsciiText(find)) {
        static const std::vector<std::string> none;
        const std::vector<std::string>& targets = IsValidUtf8(find) ? FoldTargetsOf(find) : none;
        if (!targets.empty()) {
            // A character outside ASCII may stand in for some of its letters
            // (the Kelvin sign for "k"): the longest run of the others must
            // occur all the same, and most texts are done with that one
            // search.
            std::string_view longest;
            std::size_t start = 0;
            for (std::size_t i = 0; i <= find.size(); ++i) {
                if (i < find.size() && !IsFoldTargetLetter(find[i], targets))
                    continue;
                if (i - start > longest.size())
                    longest = find.substr(start, i - start);
                start = i + 1;
            }
            if (!longest.empty() && CLiteralFinder(longest, false).Find(text, end, end) == nullptr)
                return false;
        }
        if (CLiteralFinder(find, false).Find(text, end, end) != nullptr)
            return true;
        return AnyOccurs(targets, text, end);
    }
    // One character outside ASCII must occur in one of its forms: the one
    // with the fewest forms is looked for.
    const std::vector<std::string>* pBest = nullptr;
    std::vector<std::string> singleList;
    for (std::size_t i = 0; i < find.size();) {
        const std::size_t length = Utf8SequenceLength(find.substr(i));
        if (length > 1) {
            const char32_t c = DecodeUtf8(find.data() + i, length);
            const std::vector<std::string>& variants = FoldVariants(c);
            if (variants.empty()) {
                // A character without other forms stands for itself only.
                singleList.assign(1, std::string(find.substr(i, length)));
                pBest = &singleList;
                break;
            }
            if (pBest == nullptr || variants.size() < pBest->size())
                pBest = &variants;
        }
        i += length > 0 ? length : 1;
    }
    return pBest == nullptr || AnyOccurs(*pBest, text, end);
}
