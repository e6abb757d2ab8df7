// The sprite layer's range check with x86 vectors: SSE2, and AVX2 and AVX-512 for the processors
// that have them (chosen at run time, so the build needs no special flags).
#include "runtime/snapshot/sprite_range.h"

#if SPRITE_RANGE_X86
#include <immintrin.h>

namespace {

#define AVX2 gnu::target("avx2")
#define AVX512 gnu::target("avx512bw")

// Each kernel keeps the lowest and the highest pixel in two independent chains each and tests
// them once at the end; this walks the layer with one. The caller flattens it into a function of
// its instruction set.
template <typename V> inline bool layer_in_range(const uint8_t *raw) {
    static_assert(SPRITE_LAYER_BYTES % (2 * V::BYTES) == 0, "whole steps of two vectors");
    V v;
    for (int64_t i = 0; i < SPRITE_LAYER_BYTES; i += 2 * V::BYTES)
        v.step(raw + i);
    return v.within();
}

struct Sse2 {
    static constexpr int64_t BYTES = 16;
    __m128i lo0 = _mm_setzero_si128(), lo1 = lo0, hi0 = lo0, hi1 = lo0;
    void step(const uint8_t *p) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + BYTES));
        lo0 = _mm_min_epi16(lo0, a), hi0 = _mm_max_epi16(hi0, a);
        lo1 = _mm_min_epi16(lo1, b), hi1 = _mm_max_epi16(hi1, b);
    }
    bool within() const {
        const __m128i below = _mm_cmplt_epi16(_mm_min_epi16(lo0, lo1), _mm_set1_epi16(RT_SPRITE_EMPTY));
        const __m128i above = _mm_cmpgt_epi16(_mm_max_epi16(hi0, hi1), _mm_set1_epi16(255));
        return _mm_movemask_epi8(_mm_or_si128(below, above)) == 0;
    }
};

struct Avx2 {
    static constexpr int64_t BYTES = 32;
    __m256i lo0, lo1, hi0, hi1;
    [[AVX2]] Avx2() : lo0(_mm256_setzero_si256()), lo1(lo0), hi0(lo0), hi1(lo0) {}
    [[AVX2]] void step(const uint8_t *p) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + BYTES));
        lo0 = _mm256_min_epi16(lo0, a), hi0 = _mm256_max_epi16(hi0, a);
        lo1 = _mm256_min_epi16(lo1, b), hi1 = _mm256_max_epi16(hi1, b);
    }
    [[AVX2]] bool within() const {
        const __m256i below = _mm256_cmpgt_epi16(_mm256_set1_epi16(RT_SPRITE_EMPTY), _mm256_min_epi16(lo0, lo1));
        const __m256i above = _mm256_cmpgt_epi16(_mm256_max_epi16(hi0, hi1), _mm256_set1_epi16(255));
        const __m256i out = _mm256_or_si256(below, above);
        return _mm256_testz_si256(out, out);
    }
};

struct Avx512 {
    static constexpr int64_t BYTES = 64;
    __m512i lo0, lo1, hi0, hi1;
    [[AVX512]] Avx512() : lo0(_mm512_setzero_si512()), lo1(lo0), hi0(lo0), hi1(lo0) {}
    [[AVX512]] void step(const uint8_t *p) {
        const __m512i a = _mm512_loadu_si512(p), b = _mm512_loadu_si512(p + BYTES);
        lo0 = _mm512_min_epi16(lo0, a), hi0 = _mm512_max_epi16(hi0, a);
        lo1 = _mm512_min_epi16(lo1, b), hi1 = _mm512_max_epi16(hi1, b);
    }
    [[AVX512]] bool within() const {
        return (_mm512_cmplt_epi16_mask(_mm512_min_epi16(lo0, lo1), _mm512_set1_epi16(RT_SPRITE_EMPTY)) |
                _mm512_cmpgt_epi16_mask(_mm512_max_epi16(hi0, hi1), _mm512_set1_epi16(255))) == 0;
    }
};

} // namespace

[[gnu::flatten]] bool sprite_range_sse2(const uint8_t *raw) { return layer_in_range<Sse2>(raw); }
[[gnu::flatten, AVX2]] bool sprite_range_avx2(const uint8_t *raw) { return layer_in_range<Avx2>(raw); }
[[gnu::flatten, AVX512]] bool sprite_range_avx512(const uint8_t *raw) { return layer_in_range<Avx512>(raw); }
#endif
