#include "match/LiteralFinder.h"

#include "match/ByteHelpers.h"
#include "match/Simd.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// How often a byte turns up in ordinary text and source code, as a rough rank
// (higher is commoner). Only the order matters: it picks the bytes that give
// the fewest false candidates.
constexpr std::array<unsigned char, 256> MakeCommonness() {
    std::array<unsigned char, 256> rank{};
    for (int b = 0; b < 256; ++b)
        rank[static_cast<std::size_t>(b)] = b >= 128 ? 20 : (b >= 33 && b < 127 ? 60 : 5);
    const char letters[] = "etaoinsrhldcumfpgwybvkxjqz";
    for (int i = 0; i < 26; ++i) {
        rank[static_cast<unsigned char>(letters[i])] = static_cast<unsigned char>(200 - i * 3);
        rank[static_cast<unsigned char>(letters[i] - 32)] = static_cast<unsigned char>(120 - i * 3);
    }
    for (int b = '0'; b <= '9'; ++b)
        rank[static_cast<std::size_t>(b)] = 110;
    for (char c : {'.', ',', '(', ')', ';', '=', '"', '-', '/', '*'})
        rank[static_cast<unsigned char>(c)] = 100;
    rank['_'] = 150; // joins the words of most identifiers in source code
    rank[' '] = 255;
    rank['\n'] = rank['\t'] = rank['\r'] = 150;
    return rank;
}

constexpr std::array<unsigned char, 256> kCommonness = MakeCommonness();

int NeedleByteCommonness(unsigned char b, bool bMatchCase) {
    if (bMatchCase || FlipCase(b) == b)
        return kCommonness[b];
    return kCommonness[b] + kCommonness[FlipCase(b)];
}

// Compare masks of one text vector against one needle byte: exact, or for a
// letter without match case, after setting bit 0x20 (only the two cases of a
// letter fold onto its lower case).
struct SByteProbe {
    unsigned char value;
    unsigned char fold; // 0x20 for a folded letter, else 0
};

SByteProbe MakeProbe(unsigned char b, bool bMatchCase) {
    if (!bMatchCase && FlipCase(b) != b)
        return {static_cast<unsigned char>(b | 0x20), 0x20};
    return {b, 0};
}

struct SNeedle {
    const char* data;
    std::size_t size;
    std::size_t off1;
    std::size_t off2;
    SByteProbe probe1;
    SByteProbe probe2;
};

// Compares the needle with the text at p and adds the bytes it compared to
// `compared`. A long needle is compared in two steps, so a candidate that
// fails early costs little.
template <bool kMatchCase>
inline bool Agrees(const SNeedle& n, const char* p, std::size_t& compared) {
    if constexpr (kMatchCase) {
        constexpr std::size_t kFirstStep = 64;
        const std::size_t first = n.size < kFirstStep ? n.size : kFirstStep;
        compared += first;
        if (p[0] != n.data[0] || std::memcmp(p, n.data, first) != 0)
            return false;
        if (first == n.size)
            return true;
        compared += n.size - first;
        return std::memcmp(p + first, n.data + first, n.size - first) == 0;
    } else {
        for (std::size_t i = 0; i < n.size; ++i) {
            if (!BytesAgree(static_cast<unsigned char>(p[i]), static_cast<unsigned char>(n.data[i]),
                            false)) {
                compared += i + 1;
                return false;
            }
        }
        compared += n.size;
        return true;
    }
}

// What the fast search may spend on comparisons: four bytes for each
// position passed, plus twice the needle and a fixed allowance, counted over
// every search of one finder, with no more than that allowance saved up from
// earlier searches (a long stretch without candidates must not let the next
// search compare for milliseconds before the scan reads its stop flag). A
// text that needs more (a periodic text and a long needle) goes over to the
// linear search at the candidate where the budget ran out.
struct SBudget {
    std::size_t& nCompared;
    std::size_t nAllowedAtFrom;
    const char* from;

    bool Spent(const char* cand) const {
        return nCompared > nAllowedAtFrom + 4 * static_cast<std::size_t>(cand - from);
    }
};

inline constexpr std::size_t kFixedAllowance = 64 * 1024;

// How a fast search ended: at a hit, at a candidate where its budget ran out,
// or at the end of what it could look at.
enum class EStop { Found, GaveUp, Exhausted };

// Tests one candidate within the budget: sets *pStop and returns true when
// the search ends at `cand`.
template <bool kMatchCase>
inline bool EndsAt(const SNeedle& n, const char* cand, SBudget& budget, EStop* pStop) {
    if (budget.Spent(cand)) {
        *pStop = EStop::GaveUp;
        return true;
    }
    if (Agrees<kMatchCase>(n, cand, budget.nCompared)) {
        *pStop = EStop::Found;
        return true;
    }
    return false;
}

// Whether the two probe bytes agree at candidate p: the test the vector
// loops make of every position, needed for a hit.
inline bool ProbesAgree(const SNeedle& n, const char* p) {
    return (static_cast<unsigned char>(p[n.off1]) | n.probe1.fold) == n.probe1.value &&
           (static_cast<unsigned char>(p[n.off2]) | n.probe2.fold) == n.probe2.value;
}

#if LORVANE_X86_SIMD
// Both vector loops look at the positions p + offset .. p + offset + width - 1
// only while p + width - 1 <= lastStart, so every read stays below
// lastStart + needle size <= end. They return the hit or the candidate where
// the budget ran out, or where they stopped (*pStop says which).
// Byte counters of line feeds folded into one total.
__attribute__((target("avx2"))) inline std::size_t FoldCounts(__m256i acc) {
    const __m256i sums = _mm256_sad_epu8(acc, _mm256_setzero_si256());
    return static_cast<std::size_t>(_mm256_extract_epi64(sums, 0) + _mm256_extract_epi64(sums, 1) +
                                    _mm256_extract_epi64(sums, 2) + _mm256_extract_epi64(sums, 3));
}

template <bool kMatchCase>
__attribute__((target("avx2"))) inline __m256i ProbeMatches(__m256i text, __m256i value,
                                                            __m256i fold) {
    // With match case every probe compares exactly; otherwise a letter's
    // probe sets bit 0x20 of the text first.
    if constexpr (kMatchCase)
        return _mm256_cmpeq_epi8(text, value);
    else
        return _mm256_cmpeq_epi8(_mm256_or_si256(text, fold), value);
}

template <bool kMatchCase, bool kCount>
__attribute__((target("avx2,popcnt"))) const char* FindAvx2(const SNeedle& n, const char* p,
                                                            const char* lastStart, SBudget& budget,
                                                            EStop* pStop, std::size_t* pLineFeeds) {
    const __m256i v1 = _mm256_set1_epi8(static_cast<char>(n.probe1.value));
    const __m256i f1 = _mm256_set1_epi8(static_cast<char>(n.probe1.fold));
    const __m256i v2 = _mm256_set1_epi8(static_cast<char>(n.probe2.value));
    const __m256i f2 = _mm256_set1_epi8(static_cast<char>(n.probe2.fold));
    const __m256i lf = _mm256_set1_epi8('\n');
    // The line feeds of the same 64 bytes are counted in the same pass, so a
    // hit's line number needs no second read of the text.
    __m256i acc = _mm256_setzero_si256();
    int nSteps = 0;
    std::size_t nLineFeeds = 0;
    const char* a = p + n.off1;
    const char* b = p + n.off2;
    while (lastStart - p >= 63) {
        __m256i a0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a));
        __m256i b0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b));
        __m256i a1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + 32));
        __m256i b1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + 32));
        __m256i eq0 = _mm256_and_si256(ProbeMatches<kMatchCase>(a0, v1, f1),
                                       ProbeMatches<kMatchCase>(b0, v2, f2));
        __m256i eq1 = _mm256_and_si256(ProbeMatches<kMatchCase>(a1, v1, f1),
                                       ProbeMatches<kMatchCase>(b1, v2, f2));
        __m256i lf0, lf1;
        if constexpr (kCount) {
            lf0 = _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), lf);
            lf1 =
                _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32)), lf);
        }
        __m256i any = _mm256_or_si256(eq0, eq1);
        if (!_mm256_testz_si256(any, any)) {
            unsigned long long mask =
                static_cast<unsigned>(_mm256_movemask_epi8(eq0)) |
                (static_cast<unsigned long long>(static_cast<unsigned>(_mm256_movemask_epi8(eq1)))
                 << 32);
            while (mask != 0) {
                const int bit = __builtin_ctzll(mask);
                const char* cand = p + bit;
                if (EndsAt<kMatchCase>(n, cand, budget, pStop)) {
                    // The line feeds before the candidate are counted.
                    if constexpr (kCount) {
                        const unsigned long long lfMask =
                            static_cast<unsigned>(_mm256_movemask_epi8(lf0)) |
                            (static_cast<unsigned long long>(
                                 static_cast<unsigned>(_mm256_movemask_epi8(lf1)))
                             << 32);
                        *pLineFeeds +=
                            nLineFeeds + FoldCounts(acc) +
                            static_cast<std::size_t>(_mm_popcnt_u64(lfMask & ((1ull << bit) - 1)));
                    }
                    return cand;
                }
                mask &= mask - 1;
            }
        }
        if constexpr (kCount) {
            acc = _mm256_sub_epi8(acc, lf0);
            acc = _mm256_sub_epi8(acc, lf1);
            if (++nSteps == 127) {
                nLineFeeds += FoldCounts(acc);
                acc = _mm256_setzero_si256();
                nSteps = 0;
            }
        }
        p += 64;
        a += 64;
        b += 64;
    }
    if constexpr (kCount)
        *pLineFeeds += nLineFeeds + FoldCounts(acc);
    *pStop = EStop::Exhausted;
    return p;
}

template <bool kMatchCase>
const char* FindSse2(const SNeedle& n, const char* p, const char* lastStart, SBudget& budget,
                     EStop* pStop) {
    const __m128i v1 = _mm_set1_epi8(static_cast<char>(n.probe1.value));
    const __m128i f1 = _mm_set1_epi8(static_cast<char>(n.probe1.fold));
    const __m128i v2 = _mm_set1_epi8(static_cast<char>(n.probe2.value));
    const __m128i f2 = _mm_set1_epi8(static_cast<char>(n.probe2.fold));
    while (lastStart - p >= 15) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n.off1));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n.off2));
        __m128i eq = _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(a, f1), v1),
                                   _mm_cmpeq_epi8(_mm_or_si128(b, f2), v2));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(eq));
        while (mask != 0) {
            const char* cand = p + __builtin_ctz(mask);
            if (EndsAt<kMatchCase>(n, cand, budget, pStop))
                return cand;
            mask &= mask - 1;
        }
        p += 16;
    }
    *pStop = EStop::Exhausted;
    return p;
}
#endif

template <bool kMatchCase>
const char* FindAll(const SNeedle& n, const char* p, const char* lastStart, SBudget& budget,
                    SLineFeedCount* pCount, EStop* pStop) {
    // A search that begins at a hit (a matcher stepping through a run of
    // candidates) ends before any vector is loaded.
    if (EndsAt<kMatchCase>(n, p, budget, pStop))
        return p;
#if LORVANE_X86_SIMD
    if (HasAvx2()) {
        if (pCount != nullptr) {
            p = FindAvx2<kMatchCase, true>(n, p, lastStart, budget, pStop, &pCount->nLineFeeds);
            pCount->pCountedTo = p;
        } else {
            p = FindAvx2<kMatchCase, false>(n, p, lastStart, budget, pStop, nullptr);
        }
        if (*pStop != EStop::Exhausted)
            return p;
    }
    p = FindSse2<kMatchCase>(n, p, lastStart, budget, pStop);
    if (*pStop != EStop::Exhausted)
        return p;
#else
    (void)pCount; // only the vector loop counts line feeds on the way
#endif
    // The rest (all of it without the vector loops): the positions whose
    // probes agree, one at a time.
    for (; p <= lastStart; ++p) {
        if (ProbesAgree(n, p) && EndsAt<kMatchCase>(n, p, budget, pStop))
            return p;
    }
    *pStop = EStop::Exhausted;
    return nullptr;
}

} // namespace

CLiteralFinder::CLiteralFinder(std::string_view needle, bool bMatchCase)
    : m_strNeedle(needle), m_bMatchCase(bMatchCase) {
    int best1 = 1 << 30;
    int best2 = 1 << 30;
    for (std::size_t i = 0; i < m_strNeedle.size(); ++i) {
        int c = NeedleByteCommonness(static_cast<unsigned char>(m_strNeedle[i]), bMatchCase);
        if (c < best1) {
            best2 = best1;
            m_nOffset2 = m_nOffset1;
            best1 = c;
            m_nOffset1 = i;
        } else if (c < best2) {
            best2 = c;
            m_nOffset2 = i;
        }
    }
    if (m_strNeedle.size() == 1)
        m_nOffset2 = m_nOffset1;
}

const char* CLiteralFinder::Find(const char* from, const char* lastStart, const char* end,
                                 SLineFeedCount* pCount) const {
    if (m_linear)
        return m_linear->Find(from, lastStart, end);
    const std::size_t n = m_strNeedle.size();
    if (end - from < static_cast<std::ptrdiff_t>(n))
        return nullptr;
    if (lastStart > end - n)
        lastStart = end - n;
    if (lastStart < from)
        return nullptr;
    const SNeedle needle{
        m_strNeedle.data(),
        n,
        m_nOffset1,
        m_nOffset2,
        MakeProbe(static_cast<unsigned char>(m_strNeedle[m_nOffset1]), m_bMatchCase),
        MakeProbe(static_cast<unsigned char>(m_strNeedle[m_nOffset2]), m_bMatchCase)};
    const std::size_t nFresh = 2 * n + kFixedAllowance;
    SBudget budget{m_nCompared, std::min(4 * m_nPassed + nFresh, m_nCompared + nFresh), from};
    EStop stop = EStop::Exhausted;
    const char* at = m_bMatchCase ? FindAll<true>(needle, from, lastStart, budget, pCount, &stop)
                                  : FindAll<false>(needle, from, lastStart, budget, pCount, &stop);
    switch (stop) {
    case EStop::Found:
        m_nPassed += static_cast<std::size_t>(at - from) + 1;
        return at;
    case EStop::Exhausted:
        m_nPassed += static_cast<std::size_t>(lastStart - from) + 1;
        return nullptr;
    case EStop::GaveUp:
        break;
    }
    // Every position before `at` was compared and failed.
    m_linear.emplace(m_strNeedle, m_bMatchCase);
    return m_linear->Find(at, lastStart, end);
}

// ------------------------------------------------------------ CPrefixSearch

namespace {

constexpr std::array<unsigned char, 256> MakeFoldTable(bool bFold) {
    std::array<unsigned char, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[static_cast<std::size_t>(b)] = static_cast<unsigned char>(bFold ? AsciiLower(b) : b);
    return table;
}

constexpr std::array<unsigned char, 256> kSameByte = MakeFoldTable(false);
constexpr std::array<unsigned char, 256> kLowerCase = MakeFoldTable(true);

} // namespace

CPrefixSearch::CPrefixSearch(std::string_view needle, bool bMatchCase)
    : m_strNeedle(needle), m_arrBorder(needle.size() + 1, 0),
      m_pFold(bMatchCase ? kSameByte.data() : kLowerCase.data()) {
    // Two bytes agree without match case exactly when their lower-case forms
    // are equal, so the search runs on folded bytes.
    for (char& c : m_strNeedle)
        c = static_cast<char>(m_pFold[static_cast<unsigned char>(c)]);
    std::size_t k = 0;
    for (std::size_t i = 1; i < m_strNeedle.size(); ++i) {
        while (k > 0 && m_strNeedle[i] != m_strNeedle[k])
            k = m_arrBorder[k];
        if (m_strNeedle[i] == m_strNeedle[k])
            ++k;
        m_arrBorder[i + 1] = k;
    }
}

void CPrefixSearch::Restart(const char* at) {
    m_pFloor = at;
    m_pRead = at;
    m_nState = 0;
}

void CPrefixSearch::ReadTo(const char* stop, const char* lastStart) {
    const std::size_t m = m_strNeedle.size();
    const char* const needle = m_strNeedle.data();
    const char* r = m_pRead;
    std::size_t q = m_nState;
    while (r < stop) {
        if (lastStart == nullptr && q == m)
            break;
        const char b = static_cast<char>(m_pFold[static_cast<unsigned char>(*r++)]);
        if (q == m)
            q = m_arrBorder[q];
        while (q > 0 && needle[q] != b)
            q = m_arrBorder[q];
        if (needle[q] == b)
            ++q;
        // Past this no start at or before lastStart agrees.
        if (lastStart != nullptr && static_cast<std::size_t>(r - lastStart) > q)
            break;
    }
    m_nBytesRead += static_cast<std::size_t>(r - m_pRead);
    m_pRead = r;
    m_nState = q;
}

const char* CPrefixSearch::Find(const char* from, const char* lastStart, const char* end) {
    const std::size_t m = m_strNeedle.size();
    if (end - from < static_cast<std::ptrdiff_t>(m))
        return nullptr;
    if (lastStart > end - m)
        lastStart = end - m;
    if (lastStart < from)
        return nullptr;
    const char* const stop = lastStart + m;
    // The state holds for needle starts from m_pFloor on; a search that
    // begins before that, or after the text read, or that has read past
    // where this one must stop, begins afresh.
    if (m_pRead == nullptr || from < m_pFloor || from > m_pRead || m_pRead > stop)
        Restart(from);
    // Starts before `from` are dropped: the shorter borders of the state are
    // exactly the other starts that agree up to m_pRead. No needle starts in
    // [from, m_pRead - length) then: a search stops at its first hit.
    while (static_cast<std::size_t>(m_pRead - from) < m_nState)
        m_nState = m_arrBorder[m_nState];
    m_pFloor = from;
    ReadTo(stop, nullptr);
    return m_nState == m ? m_pRead - m : nullptr;
}

bool CPrefixSearch::AgreesAt(const char* t) {
    const std::size_t m = m_strNeedle.size();
    const char* const stop = t + m;
    if (m_pRead == nullptr || t < m_pFloor || t > m_pRead || m_pRead > stop)
        Restart(t);
    while (static_cast<std::size_t>(m_pRead - t) < m_nState)
        m_nState = m_arrBorder[m_nState];
    m_pFloor = t;
    ReadTo(stop, t);
    return m_pRead == stop && m_nState == m;
}
