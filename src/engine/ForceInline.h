#pragma once

// For small helpers of per-sample loops that must be inlined into every instruction-set clone of
// their caller, whatever the optimisation level.
#if defined(_MSC_VER)
    #define VANTREL_FORCE_INLINE __forceinline
#elif defined(__GNUC__) || defined(__clang__)
    #define VANTREL_FORCE_INLINE inline __attribute__ ((always_inline))
#else
    #define VANTREL_FORCE_INLINE inline
#endif
