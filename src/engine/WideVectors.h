#pragma once

// Hot loops are compiled twice: for the baseline instruction set and, on x86 with GCC or Clang,
// for AVX2, chosen at run time. Elsewhere (MSVC, other processors) only the baseline exists.
// Without FMA: fused products would round differently from the baseline path.
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
    #define VANTREL_WIDE_PATH 1
    #define VANTREL_WIDE_TARGET __attribute__ ((target ("avx2")))
#else
    #define VANTREL_WIDE_PATH 0
    #define VANTREL_WIDE_TARGET
#endif

namespace vantrel
{
// True where this build and processor run the wide (AVX2) path; false means portable only.
inline bool wideVectorsSupported() noexcept
{
#if VANTREL_WIDE_PATH
    return __builtin_cpu_supports ("avx2");
#else
    return false;
#endif
}
} // namespace vantrel
