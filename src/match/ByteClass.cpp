#include "match/ByteClass.h"

#include "match/Simd.h"

#if LORVANE_X86_SIMD
namespace {

struct SClassVectors {
    __m256i rowsLow;
    __m256i rowsHigh;
};

__attribute__((target("avx2"))) inline SClassVectors LoadClass(const unsigned char* rowsLow,
                                                               const unsigned char* rowsHigh) {
    return {
        _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(rowsLow))),
        _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(rowsHigh)))};
}

// 0xFF in every byte of x that is not a member, 0 in every member. Without
// bHigh no byte from 128 on is a member.
template <bool bHigh>
__attribute__((target("avx2"))) inline __m256i NonMembers(__m256i x, const SClassVectors& c) {
    const __m256i bits =
        _mm256_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16,
                         32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
    const __m256i high = _mm256_and_si256(_mm256_srli_epi16(x, 4), _mm256_set1_epi8(0x0f));
    // A look-up by a byte with its top bit set gives zero, so each row table
    // answers for its own half of the byte values only.
    __m256i row = _mm256_shuffle_epi8(c.rowsLow, x);
    if constexpr (bHigh) {
        row = _mm256_or_si256(
            row, _mm256_shuffle_epi8(
                     c.rowsHigh, _mm256_xor_si256(x, _mm256_set1_epi8(static_cast<char>(0x80)))));
    }
    return _mm256_cmpeq_epi8(_mm256_and_si256(row, _mm256_shuffle_epi8(bits, high)),
                             _mm256_setzero_si256());
}

// The loops return the position found, or where they stopped (with *pFound
// false). They read nothing past `last` (past last + 1 with bAfter).
template <bool bHigh>
__attribute__((target("avx2"))) const char* FindAvx2(const unsigned char* rowsLow,
                                                     const unsigned char* rowsHigh, const char* p,
                                                     const char* last, bool* pFound) {
    const SClassVectors c = LoadClass(rowsLow, rowsHigh);
    while (last - p >= 31) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const unsigned mask = ~static_cast<unsigned>(_mm256_movemask_epi8(NonMembers<bHigh>(x, c)));
        if (mask != 0) {
            *pFound = true;
            return p + __builtin_ctz(mask);
        }
        p += 32;
    }
    *pFound = false;
    return p;
}

struct SBetween {
    SClassVectors at;
    SClassVectors before;
    SClassVectors after;
};

// 0xFF at every position of [q, q + 32) that fails one of the tests.
template <bool bAfter, bool bHigh>
__attribute__((target("avx2"))) inline __m256i MissesBetween(const char* q, const SBetween& c) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q));
    const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q - 1));
    __m256i miss = _mm256_or_si256(NonMembers<bHigh>(x, c.at), NonMembers<bHigh>(y, c.before));
    if constexpr (bAfter) {
        const __m256i z = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + 1));
        miss = _mm256_or_si256(miss, NonMembers<bHigh>(z, c.after));
    }
    return miss;
}

// `rows` holds the row tables of the class at q, before it and after it
// (the last pair only with bAfter).
template <bool bAfter, bool bHigh>
__attribute__((target("avx2"))) const char*
FindBetweenAvx2(const unsigned char* const* rows, const char* q, const char* last, bool* pFound) {
    SBetween c;
    c.at = LoadClass(rows[0], rows[1]);
    c.before = LoadClass(rows[2], rows[3]);
    c.after = bAfter ? LoadClass(rows[4], rows[5]) : c.at;
    // 64 positions a step, with one test of both halves: a position that
    // passes all tests is rare next to those that pass one or two.
    while (last - q >= 63) {
        const __m256i miss0 = MissesBetween<bAfter, bHigh>(q, c);
        const __m256i miss1 = MissesBetween<bAfter, bHigh>(q + 32, c);
        if (!_mm256_testc_si256(_mm256_and_si256(miss0, miss1), _mm256_set1_epi8(-1))) {
            const unsigned long long mask = ~(
                static_cast<unsigned>(_mm256_movemask_epi8(miss0)) |
                (static_cast<unsigned long long>(static_cast<unsigned>(_mm256_movemask_epi8(miss1)))
                 << 32));
            *pFound = true;
            return q + __builtin_ctzll(mask);
        }
        q += 64;
    }
    while (last - q >= 31) {
        const unsigned mask =
            ~static_cast<unsigned>(_mm256_movemask_epi8(MissesBetween<bAfter, bHigh>(q, c)));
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
#endif

CByteClass::CByteClass(const std::array<bool, 256>& abMember) : m_abMember(abMember) {
    for (int b = 0; b < 256; ++b) {
        if (!abMember[static_cast<std::size_t>(b)])
            continue;
        const int high = b >> 4;
        auto& rows = high < 8 ? m_arrRowsLow : m_arrRowsHigh;
        rows[static_cast<std::size_t>(b & 15)] |= static_cast<unsigned char>(1u << (high & 7));
        m_bHighMembers = m_bHighMembers || high >= 8;
    }
}

const char* CByteClass::Find(const char* from, const char* last) const {
    const char* p = from;
#if LORVANE_X86_SIMD
    if (HasAvx2() && last - p >= 31) {
        bool bFound = false;
        p = m_bHighMembers
                ? FindAvx2<true>(m_arrRowsLow.data(), m_arrRowsHigh.data(), p, last, &bFound)
                : FindAvx2<false>(m_arrRowsLow.data(), m_arrRowsHigh.data(), p, last, &bFound);
        if (bFound)
            return p;
    }
#endif
    for (; p <= last; ++p) {
        if (Has(*p))
            return p;
    }
    return nullptr;
}

const char* CByteClass::FindBetween(const CByteClass& before, const CByteClass* pAfter,
                                    const char* from, const char* last) const {
    const char* q = from;
#if LORVANE_X86_SIMD
    if (HasAvx2() && last - q >= 31) {
        const unsigned char* const rows[] = {
            m_arrRowsLow.data(),
            m_arrRowsHigh.data(),
            before.m_arrRowsLow.data(),
            before.m_arrRowsHigh.data(),
            pAfter != nullptr ? pAfter->m_arrRowsLow.data() : nullptr,
            pAfter != nullptr ? pAfter->m_arrRowsHigh.data() : nullptr};
        const bool bHigh = m_bHighMembers || before.m_bHighMembers ||
                           (pAfter != nullptr && pAfter->m_bHighMembers);
        bool bFound = false;
        if (pAfter != nullptr)
            q = bHigh ? FindBetweenAvx2<true, true>(rows, q, last, &bFound)
                      : FindBetweenAvx2<true, false>(rows, q, last, &bFound);
        else
            q = bHigh ? FindBetweenAvx2<false, true>(rows, q, last, &bFound)
                      : FindBetweenAvx2<false, false>(rows, q, last, &bFound);
        if (bFound)
            return q;
    }
#endif
    for (; q <= last; ++q) {
        if (Has(*q) && before.Has(q[-1]) && (pAfter == nullptr || pAfter->Has(q[1])))
            return q;
    }
    return nullptr;
}
