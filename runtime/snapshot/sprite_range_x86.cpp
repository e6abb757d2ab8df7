// The sprite layer's range check with x86 vectors: SSE2, and AVX2 and AVX-512 for the processors
// that have them (chosen at run time, so the build needs no special flags).
#include "runtime/snapshot/sprite_range.h"

#if SPRITE_RANGE_X86
#include <immintrin.h>

namespace {

#define AVX2 gnu::target("avx2")
#define AVX512 gnu::target("avx512bw")

// Each kernel walks the layer a step of several vectors at a time, in independent chains, and tests
// what they kept once at the end. The caller flattens this into a function of its instruction set.
template <typename V> inline bool layer_in_range(const uint8_t *raw) {
    static_assert(SPRITE_LAYER_BYTES % V::STEP == 0, "whole steps");
    V v;
    for (int64_t i = 0; i < SPRITE_LAYER_BYTES; i += V::STEP)
        v.step(raw + i);
    return v.within();
}

// SSE2 has no unsigned 16-bit maximum: the lowest and the highest pixel, signed.
struct Sse2 {
    static constexpr int64_t STEP = 32;
    __m128i lo0 = _mm_setzero_si128(), lo1 = lo0, hi0 = lo0, hi1 = lo0;
    void step(const uint8_t *p) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16));
        lo0 = _mm_min_epi16(lo0, a), hi0 = _mm_max_epi16(hi0, a);
        lo1 = _mm_min_epi16(lo1, b), hi1 = _mm_max_epi16(hi1, b);
    }
    bool within() const {
        const __m128i below = _mm_cmplt_epi16(_mm_min_epi16(lo0, lo1), _mm_set1_epi16(RT_SPRITE_EMPTY));
        const __m128i above = _mm_cmpgt_epi16(_mm_max_epi16(hi0, hi1), _mm_set1_epi16(255));
        return _mm_movemask_epi8(_mm_or_si128(below, above)) == 0;
    }
};

// The wider sets keep one running unsigned maximum of pixel + 1, which is at most 256 exactly when
// every pixel lies from RT_SPRITE_EMPTY (-1) to 255: one operation a vector besides the addition.
static_assert(RT_SPRITE_EMPTY == -1, "the empty pixel is one below colour 0");

struct Avx2 {
    static constexpr int64_t STEP = 128;
    __m256i m0, m1, m2, m3;
    [[AVX2]] Avx2() : m0(_mm256_setzero_si256()), m1(m0), m2(m0), m3(m0) {}
    [[AVX2]] static __m256i up(const uint8_t *p) {
        return _mm256_add_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(p)), _mm256_set1_epi16(1));
    }
    [[AVX2]] void step(const uint8_t *p) {
        m0 = _mm256_max_epu16(m0, up(p)), m1 = _mm256_max_epu16(m1, up(p + 32));
        m2 = _mm256_max_epu16(m2, up(p + 64)), m3 = _mm256_max_epu16(m3, up(p + 96));
    }
    [[AVX2]] bool within() const {
        const __m256i m = _mm256_max_epu16(_mm256_max_epu16(m0, m1), _mm256_max_epu16(m2, m3));
        const __m256i top = _mm256_set1_epi16(256);
        // max(m, 256) == 256 in every lane: no lane above 256.
        return _mm256_movemask_epi8(_mm256_cmpeq_epi16(_mm256_max_epu16(m, top), top)) == -1;
    }
};

struct Avx512 {
    static constexpr int64_t STEP = 256;
    __m512i m0, m1, m2, m3;
    [[AVX512]] Avx512() : m0(_mm512_setzero_si512()), m1(m0), m2(m0), m3(m0) {}
    [[AVX512]] static __m512i up(const uint8_t *p) {
        return _mm512_add_epi16(_mm512_loadu_si512(p), _mm512_set1_epi16(1));
    }
    [[AVX512]] void step(const uint8_t *p) {
        m0 = _mm512_max_epu16(m0, up(p)), m1 = _mm512_max_epu16(m1, up(p + 64));
        m2 = _mm512_max_epu16(m2, up(p + 128)), m3 = _mm512_max_epu16(m3, up(p + 192));
    }
    [[AVX512]] bool within() const {
        const __m512i m = _mm512_max_epu16(_mm512_max_epu16(m0, m1), _mm512_max_epu16(m2, m3));
        return _mm512_cmpgt_epu16_mask(m, _mm512_set1_epi16(256)) == 0;
    }
};

} // namespace

[[gnu::flatten]] bool sprite_range_sse2(const uint8_t *raw) { return layer_in_range<Sse2>(raw); }
[[gnu::flatten, AVX2]] bool sprite_range_avx2(const uint8_t *raw) { return layer_in_range<Avx2>(raw); }
[[gnu::flatten, AVX512]] bool sprite_range_avx512(const uint8_t *raw) { return layer_in_range<Avx512>(raw); }
#endif
