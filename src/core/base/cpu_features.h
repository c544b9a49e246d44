#pragma once
// What the processor offers beyond plain x86-64, asked once: loops with a form of their own for
// wider registers pick it at run time.

namespace tavlon {

#if defined(__GNUC__) && defined(__x86_64__)
#define TAVLON_AVX512_DISPATCH 1
// Whether the processor has AVX-512 (its foundation instructions).
inline bool HasAvx512() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") != 0;
    }();
    return has;
}
#else
#define TAVLON_AVX512_DISPATCH 0
inline bool HasAvx512() {
    return false;
}
#endif

} // namespace tavlon
