#include "match/LiteralFinder.h"

#include "match/ByteHelpers.h"

#include <cstring>
#include <immintrin.h>

namespace {

// How often a byte turns up in ordinary text and source code, as a rough rank
// (higher is commoner). Only the order matters: it picks the bytes that give
// the fewest false candidates.
int ByteCommonness(unsigned char b) {
    static const char kLetters[] = "etaoinsrhldcumfpgwybvkxjqz";
    if (b >= 'a' && b <= 'z')
        return 200 - static_cast<int>(std::strchr(kLetters, b) - kLetters) * 3;
    if (b >= 'A' && b <= 'Z')
        return 120 - static_cast<int>(std::strchr(kLetters, b + 32) - kLetters) * 3;
    if (b == ' ')
        return 255;
    if (b == '\n' || b == '\t' || b == '\r')
        return 150;
    if (b >= '0' && b <= '9')
        return 110;
    if (b == '_' || b == '.' || b == ',' || b == '(' || b == ')' || b == ';' || b == '=' ||
        b == '"' || b == '-' || b == '/' || b == '*')
        return 100;
    if (b >= 33 && b < 127)
        return 60;
    if (b >= 128)
        return 20;
    return 5;
}

int NeedleByteCommonness(unsigned char b, bool bMatchCase) {
    if (bMatchCase || FlipCase(b) == b)
        return ByteCommonness(b);
    return ByteCommonness(b) + ByteCommonness(FlipCase(b));
}

// Compare masks of one text vector against one needle byte: exact, or for a
// letter without match case, after setting bit 0x20 (only the two cases of a
// letter fold onto its lower case).
struct SByteProbe {
    unsigned char value;
    unsigned char fold;  // 0x20 for a folded letter, else 0
};

SByteProbe MakeProbe(unsigned char b, bool bMatchCase) {
    if (!bMatchCase && FlipCase(b) != b)
        return {static_cast<unsigned char>(b | 0x20), 0x20};
    return {b, 0};
}

__attribute__((target("avx2"))) const char*
FindAvx2(const char* from, const char* lastStart, std::size_t off1, std::size_t off2,
         SByteProbe probe1, SByteProbe probe2, bool (*agrees)(const void*, const char*),
         const void* self, bool* pFound) {
    const __m256i v1 = _mm256_set1_epi8(static_cast<char>(probe1.value));
    const __m256i f1 = _mm256_set1_epi8(static_cast<char>(probe1.fold));
    const __m256i v2 = _mm256_set1_epi8(static_cast<char>(probe2.value));
    const __m256i f2 = _mm256_set1_epi8(static_cast<char>(probe2.fold));
    const char* p = from;
    while (lastStart - p >= 31) {
        __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + off1));
        __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + off2));
        __m256i eq = _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_or_si256(a, f1), v1),
                                      _mm256_cmpeq_epi8(_mm256_or_si256(b, f2), v2));
        unsigned mask = static_cast<unsigned>(_mm256_movemask_epi8(eq));
        while (mask != 0) {
            const char* cand = p + __builtin_ctz(mask);
            if (agrees(self, cand)) {
                *pFound = true;
                return cand;
            }
            mask &= mask - 1;
        }
        p += 32;
    }
    *pFound = false;
    return p;  // the caller finishes the last positions
}

const char* FindSse2(const char* from, const char* lastStart, std::size_t off1, std::size_t off2,
                     SByteProbe probe1, SByteProbe probe2,
                     bool (*agrees)(const void*, const char*), const void* self,
                     bool* pFound) {
    const __m128i v1 = _mm_set1_epi8(static_cast<char>(probe1.value));
    const __m128i f1 = _mm_set1_epi8(static_cast<char>(probe1.fold));
    const __m128i v2 = _mm_set1_epi8(static_cast<char>(probe2.value));
    const __m128i f2 = _mm_set1_epi8(static_cast<char>(probe2.fold));
    const char* p = from;
    while (lastStart - p >= 15) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + off1));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + off2));
        __m128i eq = _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(a, f1), v1),
                                   _mm_cmpeq_epi8(_mm_or_si128(b, f2), v2));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(eq));
        while (mask != 0) {
            const char* cand = p + __builtin_ctz(mask);
            if (agrees(self, cand)) {
                *pFound = true;
                return cand;
            }
            mask &= mask - 1;
        }
        p += 16;
    }
    *pFound = false;
    return p;
}

bool HasAvx2() {
    static const bool bHas = __builtin_cpu_supports("avx2");
    return bHas;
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

bool CLiteralFinder::AgreesAt(const char* p) const {
    const std::size_t n = m_strNeedle.size();
    if (m_bMatchCase)
        return std::memcmp(p, m_strNeedle.data(), n) == 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!BytesAgree(static_cast<unsigned char>(p[i]),
                        static_cast<unsigned char>(m_strNeedle[i]), false))
            return false;
    }
    return true;
}

const char* CLiteralFinder::FindScalar(const char* from, const char* lastStart) const {
    for (const char* p = from; p <= lastStart; ++p) {
        if (AgreesAt(p))
            return p;
    }
    return nullptr;
}

const char* CLiteralFinder::Find(const char* from, const char* lastStart, const char* end) const {
    const std::size_t n = m_strNeedle.size();
    if (end - from < static_cast<std::ptrdiff_t>(n))
        return nullptr;
    if (lastStart > end - n)
        lastStart = end - n;
    if (lastStart < from)
        return nullptr;
    auto agrees = [](const void* self, const char* p) {
        return static_cast<const CLiteralFinder*>(self)->AgreesAt(p);
    };
    SByteProbe probe1 = MakeProbe(static_cast<unsigned char>(m_strNeedle[m_nOffset1]), m_bMatchCase);
    SByteProbe probe2 = MakeProbe(static_cast<unsigned char>(m_strNeedle[m_nOffset2]), m_bMatchCase);
    // The vector loops read the positions p + offset .. p + offset + 31 only
    // while p + 31 <= lastStart, so every read stays below lastStart + n <= end.
    const char* p = from;
    bool bFound = false;
    if (HasAvx2()) {
        p = FindAvx2(p, lastStart, m_nOffset1, m_nOffset2, probe1, probe2, agrees, this, &bFound);
        if (bFound)
            return p;
    }
    p = FindSse2(p, lastStart, m_nOffset1, m_nOffset2, probe1, probe2, agrees, this, &bFound);
    if (bFound)
        return p;
    return FindScalar(p, lastStart);
}
