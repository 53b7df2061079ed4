// Which vector kernels this build holds and whether the processor runs them.
// The kernels are written for x86-64 (SSE2 always, AVX2 when the processor
// has it); every other machine, or a build configured without them
// (LORVANE_NO_SIMD), uses the plain loops beside them, which give the same
// answers.
#pragma once

#if defined(__x86_64__) && !defined(LORVANE_NO_SIMD)
#define LORVANE_X86_SIMD 1
#include <immintrin.h>
#else
#define LORVANE_X86_SIMD 0
#endif

// True when the AVX2 kernels may run: they are built, and the processor has
// AVX2 and POPCNT. Asked of the processor once.
inline bool HasAvx2() {
#if LORVANE_X86_SIMD
    static const bool bHas = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    return bHas;
#else
    return false;
#endif
}
