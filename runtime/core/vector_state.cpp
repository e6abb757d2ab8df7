// Clearing the upper halves of the vector registers where the processor has them.
#include "runtime/core/vector_state.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace {
[[gnu::target("avx")]] void zero_upper(void) { _mm256_zeroupper(); }

const bool g_has_avx = (__builtin_cpu_init(), __builtin_cpu_supports("avx"));
} // namespace

void rt_clean_vector_state(void) {
    if (g_has_avx) {
        zero_upper();
    }
}
#else
void rt_clean_vector_state(void) {}
#endif
