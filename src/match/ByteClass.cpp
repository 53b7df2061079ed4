#include "match/ByteClass.h"

#include <immintrin.h>

namespace {

bool HasAvx2() {
    static const bool bHas = __builtin_cpu_supports("avx2");
    return bHas;
}

struct SClassVectors {
    __m256i rowsLow;
    __m256i rowsHigh;
};

__attribute__((target("avx2"))) inline SClassVectors LoadClass(const unsigned char* rowsLow,
                                                               const unsigned char* rowsHigh) {
    return {_mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(rowsLow))),
            _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(rowsHigh)))};
}

// 0xFF in every byte of x that is not a member, 0 in every member.
__attribute__((target("avx2"))) inline __m256i NonMembers(__m256i x, const SClassVectors& c) {
    const __m256i nibble = _mm256_set1_epi8(0x0f);
    const __m256i bits = _mm256_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128, 1, 2,
                                          4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
    const __m256i low = _mm256_and_si256(x, nibble);
    const __m256i high = _mm256_and_si256(_mm256_srli_epi16(x, 4), nibble);
    // The top bit of x (a high half of 8 or more) picks the upper rows.
    const __m256i row = _mm256_blendv_epi8(_mm256_shuffle_epi8(c.rowsLow, low),
                                           _mm256_shuffle_epi8(c.rowsHigh, low), x);
    return _mm256_cmpeq_epi8(_mm256_and_si256(row, _mm256_shuffle_epi8(bits, high)),
                             _mm256_setzero_si256());
}

// Both loops return the position found, or where they stopped (with
// *pFound false); they read nothing past `last`.
__attribute__((target("avx2"))) const char* FindAvx2(const SClassVectors& c, const char* p,
                                                     const char* last, bool* pFound) {
    while (last - p >= 31) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const unsigned mask = ~static_cast<unsigned>(_mm256_movemask_epi8(NonMembers(x, c)));
        if (mask != 0) {
            *pFound = true;
            return p + __builtin_ctz(mask);
        }
        p += 32;
    }
    *pFound = false;
    return p;
}

__attribute__((target("avx2"))) const char* FindAfterAvx2(const SClassVectors& at,
                                                          const SClassVectors& before, const char* q,
                                                          const char* last, bool* pFound) {
    while (last - q >= 31) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q));
        const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q - 1));
        const __m256i miss = _mm256_or_si256(NonMembers(x, at), NonMembers(y, before));
        const unsigned mask = ~static_cast<unsigned>(_mm256_movemask_epi8(miss));
        if (mask != 0) {
            *pFound = true;
            return q + __builtin_ctz(mask);
        }
        q += 32;
    }
    *pFound = false;
    return q;
}

} // namespace

CByteClass::CByteClass(const std::array<bool, 256>& abMember) : m_abMember(abMember) {
    for (int b = 0; b < 256; ++b) {
        if (!abMember[static_cast<std::size_t>(b)])
            continue;
        const int high = b >> 4;
        auto& rows = high < 8 ? m_arrRowsLow : m_arrRowsHigh;
        rows[static_cast<std::size_t>(b & 15)] |= static_cast<unsigned char>(1u << (high & 7));
    }
}

const char* CByteClass::Find(const char* from, const char* last) const {
    const char* p = from;
    if (HasAvx2() && last - p >= 31) {
        bool bFound = false;
        p = FindAvx2(LoadClass(m_arrRowsLow.data(), m_arrRowsHigh.data()), p, last, &bFound);
        if (bFound)
            return p;
    }
    for (; p <= last; ++p) {
        if (Has(*p))
            return p;
    }
    return nullptr;
}

const char* CByteClass::FindAfter(const CByteClass& before, const char* from, const char* last) const {
    const char* q = from;
    if (HasAvx2() && last - q >= 31) {
        bool bFound = false;
        q = FindAfterAvx2(LoadClass(m_arrRowsLow.data(), m_arrRowsHigh.data()),
                          LoadClass(before.m_arrRowsLow.data(), before.m_arrRowsHigh.data()), q, last,
                          &bFound);
        if (bFound)
            return q;
    }
    for (; q <= last; ++q) {
        if (Has(*q) && before.Has(q[-1]))
            return q;
    }
    return nullptr;
}
