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

// For a kernel that must stay a function of its own even where a loop calls it.
#if defined(_MSC_VER)
    #define VANTREL_NO_INLINE __declspec (noinline)
#elif defined(__GNUC__) || defined(__clang__)
    #define VANTREL_NO_INLINE __attribute__ ((noinline))
#else
    #define VANTREL_NO_INLINE
#endif
