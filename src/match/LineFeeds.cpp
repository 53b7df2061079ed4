/*
 * Counts and finds line feeds in half-open byte ranges without reading at or past the end.
 * CountLineFeeds uses an AVX2 or SSE2 vector loop when the build has x86 vector support, and a
 * byte loop otherwise. FindNthLineFeed hops between line feeds with memchr, and FindLineStart
 * searches backwards with memrchr.
 */
#include "match/LineFeeds.h"

#include "match/Simd.h"

#include <cstring>

namespace {

#if LORVANE_X86_SIMD
__attribute__((target("avx2,popcnt"))) std::size_t CountAvx2(const char* p, const char* end) {
    std::size_t count = 0;
    const __m256i lf = _mm256_set1_epi8('\n');
    // Compare results are summed as bytes (at most 2 per lane and step),
    // folded into 64-bit counters every 127 steps.
    while (end - p >= 64 * 127) {
        __m256i acc = _mm256_setzero_si256();
        // Each step adds at most 2 to a byte lane, so 127 steps reach at most 254 and no lane
        // wraps before the fold below.
        for (int step = 0; step < 127; ++step, p += 64) {
            __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
            __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
            // A matching byte compares as 0xFF, which is -1, so subtracting it adds one to that
            // lane.
            acc = _mm256_sub_epi8(acc, _mm256_cmpeq_epi8(a, lf));
            acc = _mm256_sub_epi8(acc, _mm256_cmpeq_epi8(b, lf));
        }
        // Summing absolute differences against zero adds each group of 8 byte lanes into one
        // 64-bit lane.
        __m256i sums = _mm256_sad_epu8(acc, _mm256_setzero_si256());
        count +=
            static_cast<std::size_t>(_mm256_extract_epi64(sums, 0) + _mm256_extract_epi64(sums, 1) +
                                     _mm256_extract_epi64(sums, 2) + _mm256_extract_epi64(sums, 3));
    }
    // This handles what is left after the big blocks, 32 bytes at a time, by popcounting the
    // compare mask.
    while (end - p >= 32) {
        __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        count += static_cast<std::size_t>(
            _mm_popcnt_u32(static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, lf)))));
        p += 32;
    }
    for (; p < end; ++p)
        count += (*p == '\n');
    return count;
}

std::size_t CountSse2(const char* p, const char* end) {
    std::size_t count = 0;
    const __m128i lf = _mm_set1_epi8('\n');
    // Four vectors per step add up to 4 per lane, so 63 steps stay at 252.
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
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)));
        // Each pass clears the lowest set bit, counting the mask's bits without popcnt.
        for (; mask != 0; mask &= mask - 1)
            ++count;
        p += 16;
    }
    for (; p < end; ++p)
        count += (*p == '\n');
    return count;
}
#endif

} // namespace

std::size_t CountLineFeeds(const char* begin, const char* end) {
    if (end <= begin)
        return 0;
#if LORVANE_X86_SIMD
    // The CPU is checked on every call, so one binary runs on machines with or without AVX2.
    return HasAvx2() ? CountAvx2(begin, end) : CountSse2(begin, end);
#else
    std::size_t count = 0;
    for (const char* p = begin; p < end; ++p)
        count += (*p == '\n');
    return count;
#endif
}

// For example, with n = 2 in "a\nb\nc", the first line feed at index 1 takes n to 1, and the
// search resumes at index 2 and returns index 3.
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
    // For example, with floor at "ab\ncd" and p at 'd', the last line feed before p is at index 2,
    // so index 3 is returned.
    const void* lf = ::memrchr(floor, '\n', static_cast<std::size_t>(p - floor));
    return lf != nullptr ? static_cast<const char*>(lf) + 1 : floor;
}
