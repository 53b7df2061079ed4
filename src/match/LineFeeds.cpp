#include "match/LineFeeds.h"

#include <cstring>
#include <emmintrin.h>

std::size_t CountLineFeeds(const char* begin, const char* end) {
    std::size_t count = 0;
    const char* p = begin;
    const __m128i lf = _mm_set1_epi8('\n');
    // Four vectors per step: the compare results are summed as bytes (at most 4
    // per lane), then folded into 64-bit counters every 63 steps.
    while (end - p >= 64 * 63) {
        __m128i acc = _mm_setzero_si128();
        for (int step = 0; step < 63; ++step, p += 64) {
            for (int k = 0; k < 4; ++k) {
                __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
                acc = _mm_sub_epi8(acc, _mm_cmpeq_epi8(v, lf));
            }
        }
        __m128i sums = _mm_sad_epu8(acc, _mm_setzero_si128());
        count += static_cast<std::size_t>(_mm_cvtsi128_si64(sums)) +
                 static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
    }
    while (end - p >= 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        count += static_cast<std::size_t>(
            __builtin_popcount(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)))));
        p += 16;
    }
    for (; p < end; ++p)
        count += (*p == '\n');
    return count;
}

const char* FindNthLineFeed(const char* p, const char* end, std::size_t n) {
    while (p < end) {
        const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
        if (lf == nullptr)
            return end;
        const char* at = static_cast<const char*>(lf);
        if (--n == 0)
            return at;
        p = at + 1;
    }
    return end;
}

const char* FindLineStart(const char* floor, const char* p) {
    if (p <= floor)
        return floor;
    const void* lf = ::memrchr(floor, '\n', static_cast<std::size_t>(p - floor));
    return lf != nullptr ? static_cast<const char*>(lf) + 1 : floor;
}
