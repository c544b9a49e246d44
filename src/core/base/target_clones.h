#pragma once
// TAVLON_AVX2_CLONES before a function has the compiler build it twice, for AVX2 and for any
// x86-64, and pick one when the program is loaded. TAVLON_POPCNT_CLONES does the same for the
// processor's bit count instruction, which plain x86-64 lacks. ThreadSanitizer cannot run that
// picking code (it runs before the sanitizer has started, and the program crashes at once), so its
// build keeps the plain version only.

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TAVLON_THREAD_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define TAVLON_THREAD_SANITIZER 1
#endif

#if defined(__GNUC__) && defined(__x86_64__) && !defined(TAVLON_THREAD_SANITIZER)
#define TAVLON_AVX2_CLONES __attribute__((target_clones("avx2", "default")))
#define TAVLON_POPCNT_CLONES __attribute__((target_clones("popcnt", "default")))
#else
#define TAVLON_AVX2_CLONES
#define TAVLON_POPCNT_CLONES
#endif
