// The keyed copies and the shown frame with x86 vectors: SSE2, which every x86-64 processor has,
// and AVX2 and AVX-512 for the processors that have them (chosen at run time, so the build needs
// no special flags).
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

// Sixteen shown pixels a step: the sprite pixels narrowed to bytes, the background where empty.
void sse2_shown(uint8_t *out, const int16_t *sprites, const uint8_t *background, int64_t n) {
    const __m128i empty = _mm_set1_epi16(RT_SPRITE_EMPTY), low = _mm_set1_epi16(0xFF);
    int64_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i a = load16(sprites + i), b = load16(sprites + i + 8);
        const __m128i clear = _mm_packs_epi16(_mm_cmpeq_epi16(a, empty), _mm_cmpeq_epi16(b, empty));
        const __m128i put = _mm_packus_epi16(_mm_and_si128(a, low), _mm_and_si128(b, low));
        store16(out + i, keep_or_put(clear, load16(background + i), put));
    }
    shown_pixels(out, sprites, background, i, n);
}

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

// Thirty-two shown pixels a step; the packs work within each 128-bit half, so a permute puts the
// four quarters back in order.
[[AVX2]] void avx2_shown(uint8_t *out, const int16_t *sprites, const uint8_t *background, int64_t n) {
    const __m256i empty = _mm256_set1_epi16(RT_SPRITE_EMPTY), low = _mm256_set1_epi16(0xFF);
    int64_t i = 0;
    for (; i + 32 <= n; i += 32) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(sprites + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(sprites + i + 16));
        const __m256i clear = _mm256_permute4x64_epi64(
            _mm256_packs_epi16(_mm256_cmpeq_epi16(a, empty), _mm256_cmpeq_epi16(b, empty)), 0xD8);
        const __m256i put =
            _mm256_permute4x64_epi64(_mm256_packus_epi16(_mm256_and_si256(a, low), _mm256_and_si256(b, low)), 0xD8);
        const __m256i under = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(background + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + i), _mm256_blendv_epi8(put, under, clear));
    }
    shown_pixels(out, sprites, background, i, n);
}

#undef AVX2

// AVX-512 (byte and word instructions on 128 and 256-bit vectors): a masked load and a masked
// store per step, so a row of any width takes whole steps with no overlap and no narrow rows.
#define AVX512 gnu::target("avx512bw,avx512vl,avx2")

[[AVX512]] inline __mmask16 first16(int64_t n) { return n >= 16 ? 0xFFFF : static_cast<__mmask16>((1u << n) - 1); }
[[AVX512]] inline __mmask32 first32(int64_t n) { return n >= 32 ? 0xFFFFFFFFu : static_cast<__mmask32>((1u << n) - 1); }

// Sixteen sheet bytes as sprite pixels, or as the mask's colour.
struct Avx512Sprite {
    [[AVX512]] __m256i operator()(__m128i v) const { return _mm256_cvtepu8_epi16(v); }
};
struct Avx512Masked {
    __m256i colour;
    [[AVX512]] __m256i operator()(__m128i) const { return colour; }
};

// Where the sheet is not 0, put gives the 16-bit pixels stored from the sheet bytes.
template <typename Put> [[AVX512]] inline void avx512_rows16(int16_t *layer, const Copy &c, const Put &put) {
    for (int64_t j = 0; j < c.h; j++) {
        const uint8_t *s = c.src + j * RT_SHEET_SIZE;
        int16_t *d = layer + c.dst + j * RT_SCREEN_W;
        for (int64_t i = 0; i < c.w; i += 16) {
            const __mmask16 in = first16(c.w - i);
            const __m128i v = _mm_maskz_loadu_epi8(in, s + i);
            _mm256_mask_storeu_epi16(d + i, _mm_mask_test_epi8_mask(in, v, v), put(v));
        }
    }
}

[[gnu::flatten, AVX512]] void avx512_sprite(int16_t *layer, const Copy &c) { avx512_rows16(layer, c, Avx512Sprite{}); }

[[gnu::flatten, AVX512]] void avx512_masked(int16_t *layer, const Copy &c, uint8_t m) {
    avx512_rows16(layer, c, Avx512Masked{_mm256_set1_epi16(m)});
}

[[AVX512]] void avx512_bytes(uint8_t *layer, const Copy &c) {
    for (int64_t j = 0; j < c.h; j++) {
        const uint8_t *s = c.src + j * RT_SHEET_SIZE;
        uint8_t *d = layer + c.dst + j * RT_SCREEN_W;
        for (int64_t i = 0; i < c.w; i += 32) {
            const __mmask32 in = first32(c.w - i);
            const __m256i v = _mm256_maskz_loadu_epi8(in, s + i);
            _mm256_mask_storeu_epi8(d + i, _mm256_mask_test_epi8_mask(in, v, v), v);
        }
    }
}

// Thirty-two shown pixels a step: the sprite pixels truncated to bytes where drawn, over the background.
[[AVX512]] void avx512_shown(uint8_t *out, const int16_t *sprites, const uint8_t *background, int64_t n) {
    const __m512i empty = _mm512_set1_epi16(RT_SPRITE_EMPTY);
    int64_t i = 0;
    for (; i + 32 <= n; i += 32) {
        const __m512i v = _mm512_loadu_si512(sprites + i);
        const __m256i under = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(background + i));
        const __m256i shown = _mm512_mask_cvtepi16_epi8(under, _mm512_cmpneq_epi16_mask(v, empty), v);
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + i), shown);
    }
    shown_pixels(out, sprites, background, i, n);
}

#undef AVX512

} // namespace

const KeyedCopy kSse2Copy = {sse2_sprite, sse2_masked, sse2_bytes, sse2_shown};
const KeyedCopy kAvx2Copy = {avx2_sprite, avx2_masked, avx2_bytes, avx2_shown};
const KeyedCopy kAvx512Copy = {avx512_sprite, avx512_masked, avx512_bytes, avx512_shown};

#endif
