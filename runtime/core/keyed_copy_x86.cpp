// The keyed copies with x86 vectors: SSE2, which every x86-64 processor has, and AVX2 for the
// processors that have it (chosen at run time, so the build needs no special flags).
#include "runtime/core/keyed_copy.h"

#if TALVEN_COPY_X86
#include <immintrin.h>

namespace {

#define AVX2 gnu::target("avx2")

// Where k is all ones (sheet 0), the layer's pixel; elsewhere the new one.
inline __m128i keep_or_put(__m128i k, __m128i layer, __m128i put) {
    return _mm_or_si128(_mm_and_si128(k, layer), _mm_andnot_si128(k, put));
}

inline __m128i load16(const void *p) { return _mm_loadu_si128(static_cast<const __m128i *>(p)); }
inline __m128i load8(const void *p) { return _mm_loadl_epi64(static_cast<const __m128i *>(p)); }
inline void store16(void *p, __m128i v) { _mm_storeu_si128(static_cast<__m128i *>(p), v); }
inline void store8(void *p, __m128i v) { _mm_storel_epi64(static_cast<__m128i *>(p), v); }

// Eight sheet bytes widened to the sprite layer's 16 bits, and where they are 0.
struct Sse2Wide8 {
    __m128i pixels, clear;
    explicit Sse2Wide8(__m128i bytes8) {
        pixels = _mm_unpacklo_epi8(bytes8, _mm_setzero_si128());
        clear = _mm_cmpeq_epi16(pixels, _mm_setzero_si128());
    }
};

struct Sse2Sprite : SpritePixel, TwoHalves<Sse2Sprite> {
    void half(int16_t *d, const uint8_t *s) const {
        const Sse2Wide8 v(load8(s));
        store16(d, keep_or_put(v.clear, load16(d), v.pixels));
    }
};

struct Sse2Masked : MaskedPixel, TwoHalves<Sse2Masked> {
    __m128i colour = _mm_set1_epi16(m);
    void half(int16_t *d, const uint8_t *s) const {
        const Sse2Wide8 v(load8(s));
        store16(d, keep_or_put(v.clear, load16(d), colour));
    }
};

struct Sse2Bytes : BytePixel {
    static constexpr int64_t WIDE = 16, HALF = 8;
    void wide(uint8_t *d, const uint8_t *s) const {
        const __m128i v = load16(s);
        store16(d, keep_or_put(_mm_cmpeq_epi8(v, _mm_setzero_si128()), load16(d), v));
    }
    void half(uint8_t *d, const uint8_t *s) const {
        const __m128i v = load8(s);
        store8(d, keep_or_put(_mm_cmpeq_epi8(v, _mm_setzero_si128()), load8(d), v));
    }
};

[[gnu::flatten]] void sse2_sprite(int16_t *layer, const Copy &c) { keyed_rows(layer, c, Sse2Sprite{}); }
[[gnu::flatten]] void sse2_masked(int16_t *layer, const Copy &c, uint8_t m) {
    keyed_rows(layer, c, Sse2Masked{{m}, {}});
}
[[gnu::flatten]] void sse2_bytes(uint8_t *layer, const Copy &c) { keyed_rows(layer, c, Sse2Bytes{}); }

// AVX2: sixteen sprite pixels or thirty-two background bytes a step, blended in one instruction.
struct Avx2Sprite : SpritePixel {
    static constexpr int64_t WIDE = 16, HALF = 8;
    [[AVX2]] void wide(int16_t *d, const uint8_t *s) const {
        const __m256i v = _mm256_cvtepu8_epi16(load16(s));
        const __m256i clear = _mm256_cmpeq_epi16(v, _mm256_setzero_si256());
        const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(d));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(d), _mm256_blendv_epi8(v, old, clear));
    }
    [[AVX2]] void half(int16_t *d, const uint8_t *s) const {
        const __m128i v = _mm_cvtepu8_epi16(load8(s));
        store16(d, _mm_blendv_epi8(v, load16(d), _mm_cmpeq_epi16(v, _mm_setzero_si128())));
    }
};

struct Avx2Masked : MaskedPixel {
    static constexpr int64_t WIDE = 16, HALF = 8;
    [[AVX2]] void wide(int16_t *d, const uint8_t *s) const {
        const __m256i v = _mm256_cvtepu8_epi16(load16(s));
        const __m256i clear = _mm256_cmpeq_epi16(v, _mm256_setzero_si256());
        const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(d));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(d), _mm256_blendv_epi8(_mm256_set1_epi16(m), old, clear));
    }
    [[AVX2]] void half(int16_t *d, const uint8_t *s) const {
        const __m128i v = _mm_cvtepu8_epi16(load8(s));
        store16(d, _mm_blendv_epi8(_mm_set1_epi16(m), load16(d), _mm_cmpeq_epi16(v, _mm_setzero_si128())));
    }
};

struct Avx2Bytes : BytePixel {
    static constexpr int64_t WIDE = 32, HALF = 16;
    [[AVX2]] void wide(uint8_t *d, const uint8_t *s) const {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(s));
        const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(d));
        const __m256i clear = _mm256_cmpeq_epi8(v, _mm256_setzero_si256());
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(d), _mm256_blendv_epi8(v, old, clear));
    }
    [[AVX2]] void half(uint8_t *d, const uint8_t *s) const {
        const __m128i v = load16(s);
        store16(d, _mm_blendv_epi8(v, load16(d), _mm_cmpeq_epi8(v, _mm_setzero_si128())));
    }
};

[[gnu::flatten, AVX2]] void avx2_sprite(int16_t *layer, const Copy &c) { keyed_rows(layer, c, Avx2Sprite{}); }
[[gnu::flatten, AVX2]] void avx2_masked(int16_t *layer, const Copy &c, uint8_t m) {
    keyed_rows(layer, c, Avx2Masked{{m}});
}
[[gnu::flatten, AVX2]] void avx2_bytes(uint8_t *layer, const Copy &c) { keyed_rows(layer, c, Avx2Bytes{}); }

#undef AVX2

} // namespace

const KeyedCopy kSse2Copy = {sse2_sprite, sse2_masked, sse2_bytes};
const KeyedCopy kAvx2Copy = {avx2_sprite, avx2_masked, avx2_bytes};

#endif
