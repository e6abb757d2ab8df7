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

[[gnu::flatten]] void sse2_sprite(int16_t *to, const uint8_t *from, int64_t w, int64_t h) {
    keyed_rows(to, from, w, h, Sse2Sprite{});
}
[[gnu::flatten]] void sse2_masked(int16_t *to, const uint8_t *from, int64_t w, int64_t h, uint8_t m) {
    keyed_rows(to, from, w, h, Sse2Masked{{m}, {}});
}
[[gnu::flatten]] void sse2_bytes(uint8_t *to, const uint8_t *from, int64_t w, int64_t h) {
    keyed_rows(to, from, w, h, Sse2Bytes{});
}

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

[[gnu::flatten, AVX2]] void avx2_sprite(int16_t *to, const uint8_t *from, int64_t w, int64_t h) {
    keyed_rows(to, from, w, h, Avx2Sprite{});
}
[[gnu::flatten, AVX2]] void avx2_masked(int16_t *to, const uint8_t *from, int64_t w, int64_t h, uint8_t m) {
    keyed_rows(to, from, w, h, Avx2Masked{{m}});
}
[[gnu::flatten, AVX2]] void avx2_bytes(uint8_t *to, const uint8_t *from, int64_t w, int64_t h) {
    keyed_rows(to, from, w, h, Avx2Bytes{});
}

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

// AVX-512 (byte and word instructions): thirty-two sprite pixels or sixty-four background bytes a
// step, blended in registers and stored whole (this set's masked stores are slow on some
// processors); rows narrower than a step go to the AVX2 kernels.
#define AVX512 gnu::target("avx512bw,avx512vl,avx2")

[[AVX512]] inline __m512i sheet32(const uint8_t *s) {
    return _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(s)));
}

// A kernel with steps twice as wide as its AVX2 kernel N, whose whole step is its half step and
// which takes the rows narrower than that.
template <typename N> struct TwiceAvx2 : N {
    static constexpr int64_t WIDE = 2 * N::WIDE, HALF = N::WIDE;
    using Narrower = N;
    const N &narrower() const { return *this; }
    template <typename Pixel> [[AVX512]] void half(Pixel *d, const uint8_t *s) const { N::wide(d, s); }
};

struct Avx512Sprite : TwiceAvx2<Avx2Sprite> {
    [[AVX512]] void wide(int16_t *d, const uint8_t *s) const {
        const __m512i v = sheet32(s);
        _mm512_storeu_si512(d, _mm512_mask_mov_epi16(_mm512_loadu_si512(d), _mm512_test_epi16_mask(v, v), v));
    }
};

struct Avx512Masked : TwiceAvx2<Avx2Masked> {
    [[AVX512]] void wide(int16_t *d, const uint8_t *s) const {
        const __m512i v = sheet32(s);
        const __m512i colour = _mm512_set1_epi16(m);
        _mm512_storeu_si512(d, _mm512_mask_mov_epi16(_mm512_loadu_si512(d), _mm512_test_epi16_mask(v, v), colour));
    }
};

struct Avx512Bytes : TwiceAvx2<Avx2Bytes> {
    [[AVX512]] void wide(uint8_t *d, const uint8_t *s) const {
        const __m512i v = _mm512_loadu_si512(s);
        _mm512_storeu_si512(d, _mm512_mask_mov_epi8(_mm512_loadu_si512(d), _mm512_test_epi8_mask(v, v), v));
    }
};

[[gnu::flatten, AVX512]] void avx512_sprite(int16_t *to, const uint8_t *from, int64_t w, int64_t h) {
    keyed_rows(to, from, w, h, Avx512Sprite{});
}

[[gnu::flatten, AVX512]] void avx512_masked(int16_t *to, const uint8_t *from, int64_t w, int64_t h, uint8_t m) {
    keyed_rows(to, from, w, h, Avx512Masked{{{m}}});
}

[[gnu::flatten, AVX512]] void avx512_bytes(uint8_t *to, const uint8_t *from, int64_t w, int64_t h) {
    keyed_rows(to, from, w, h, Avx512Bytes{});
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

// The table lookups with byte permutes (VBMI): each byte of the 256 words is a table of 256 bytes,
// four vectors, looked up for 64 pixels by two two-vector permutes and a blend on the index's top
// bit; the four byte planes are then interleaved into words and the 128-bit lanes put in order.
#define VBMI gnu::target("avx512bw,avx512vl,avx512vbmi,avx2")
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized" // GCC 12's intrinsics leave an unused merge source undefined
#endif

struct BytePlanes {
    __m512i part[4][4]; // plane p, indices 64 k to 64 k + 63
    [[VBMI]] explicit BytePlanes(const uint32_t *table) {
        alignas(64) uint8_t bytes[4][256];
        for (int32_t i = 0; i < 256; i++) {
            for (int32_t p = 0; p < 4; p++) {
                bytes[p][i] = static_cast<uint8_t>(table[i] >> (8 * p));
            }
        }
        for (int32_t p = 0; p < 4; p++) {
            for (int32_t k = 0; k < 4; k++) {
                part[p][k] = _mm512_load_si512(bytes[p] + 64 * k);
            }
        }
    }
    [[VBMI]] __m512i plane(int32_t p, __m512i indices, __mmask64 high) const {
        const __m512i low = _mm512_permutex2var_epi8(part[p][0], indices, part[p][1]);
        const __m512i top = _mm512_permutex2var_epi8(part[p][2], indices, part[p][3]);
        return _mm512_mask_blend_epi8(high, low, top);
    }
    // The 64 pixels' words, sixteen to a vector, in pixel order.
    [[VBMI]] void words(__m512i v, __m512i out[4]) const {
        const __mmask64 high = _mm512_movepi8_mask(v);
        const __m512i b0 = plane(0, v, high), b1 = plane(1, v, high), b2 = plane(2, v, high), b3 = plane(3, v, high);
        const __m512i lo01 = _mm512_unpacklo_epi8(b0, b1), hi01 = _mm512_unpackhi_epi8(b0, b1);
        const __m512i lo23 = _mm512_unpacklo_epi8(b2, b3), hi23 = _mm512_unpackhi_epi8(b2, b3);
        // q[k] holds, in lane L, pixels 16 L + 4 k to 16 L + 4 k + 3.
        const __m512i q0 = _mm512_unpacklo_epi16(lo01, lo23), q1 = _mm512_unpackhi_epi16(lo01, lo23);
        const __m512i q2 = _mm512_unpacklo_epi16(hi01, hi23), q3 = _mm512_unpackhi_epi16(hi01, hi23);
        const __m512i a = _mm512_shuffle_i32x4(q0, q1, 0x44), b = _mm512_shuffle_i32x4(q2, q3, 0x44);
        const __m512i c = _mm512_shuffle_i32x4(q0, q1, 0xEE), d = _mm512_shuffle_i32x4(q2, q3, 0xEE);
        out[0] = _mm512_shuffle_i32x4(a, b, 0x88);
        out[1] = _mm512_shuffle_i32x4(a, b, 0xDD);
        out[2] = _mm512_shuffle_i32x4(c, d, 0x88);
        out[3] = _mm512_shuffle_i32x4(c, d, 0xDD);
    }
};

// Sixty-four shown pixels as palette indices in one vector.
[[VBMI]] inline __m512i shown64(const int16_t *sprites, const uint8_t *background) {
    const __m512i empty = _mm512_set1_epi16(RT_SPRITE_EMPTY);
    const __m512i a = _mm512_loadu_si512(sprites), b = _mm512_loadu_si512(sprites + 32);
    const __m256i under_a = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(background));
    const __m256i under_b = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(background + 32));
    const __m256i lo = _mm512_mask_cvtepi16_epi8(under_a, _mm512_cmpneq_epi16_mask(a, empty), a);
    const __m256i hi = _mm512_mask_cvtepi16_epi8(under_b, _mm512_cmpneq_epi16_mask(b, empty), b);
    return _mm512_inserti64x4(_mm512_castsi256_si512(lo), hi, 1);
}

[[VBMI]] void vbmi_words(uint32_t *out, const int16_t *sprites, const uint8_t *background, const uint32_t *table,
                         int64_t n) {
    const BytePlanes planes(table);
    int64_t i = 0;
    for (; i + 64 <= n; i += 64) {
        __m512i w[4];
        planes.words(shown64(sprites + i, background + i), w);
        for (int32_t k = 0; k < 4; k++) {
            _mm512_storeu_si512(out + i + 16 * k, w[k]);
        }
    }
    shown_words<avx512_shown>(out + i, sprites + i, background + i, table, n - i);
}

// As the words, but only the first three byte planes looked up, then woven straight into the 192
// bytes of r, g, b of the 64 pixels: output byte g is byte g % 3 of pixel g / 3. Each output vector
// takes planes 0 and 1 in one two-vector permute and plane 2 over it in a masked one.
[[VBMI]] void vbmi_rgb(uint8_t *out, const int16_t *sprites, const uint8_t *background, const uint32_t *table,
                       int64_t n) {
    const BytePlanes planes(table);
    alignas(64) uint8_t order[3][64];
    __mmask64 third[3] = {0, 0, 0};
    for (int32_t k = 0; k < 3; k++) {
        for (int32_t j = 0; j < 64; j++) {
            const int32_t g = 64 * k + j, plane = g % 3;
            order[k][j] = static_cast<uint8_t>(g / 3 + (plane == 1 ? 64 : 0));
            third[k] |= static_cast<__mmask64>(plane == 2) << j;
        }
    }
    const __m512i weave[3] = {_mm512_load_si512(order[0]), _mm512_load_si512(order[1]), _mm512_load_si512(order[2])};
    int64_t i = 0;
    for (; i + 64 <= n; i += 64) {
        const __m512i v = shown64(sprites + i, background + i);
        const __mmask64 high = _mm512_movepi8_mask(v);
        const __m512i r = planes.plane(0, v, high), g = planes.plane(1, v, high), b = planes.plane(2, v, high);
        for (int32_t k = 0; k < 3; k++) {
            const __m512i rg = _mm512_permutex2var_epi8(r, weave[k], g);
            _mm512_storeu_si512(out + 3 * i + 64 * k, _mm512_mask_permutexvar_epi8(rg, third[k], weave[k], b));
        }
    }
    shown_rgb<avx512_shown>(out + 3 * i, sprites + i, background + i, table, n - i);
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#undef VBMI
#undef AVX512

} // namespace

const KeyedCopy kSse2Copy = {
    sse2_sprite, sse2_masked, sse2_bytes, sse2_shown, shown_words<sse2_shown>, shown_rgb<sse2_shown>};
const KeyedCopy kAvx2Copy = {
    avx2_sprite, avx2_masked, avx2_bytes, avx2_shown, shown_words<avx2_shown>, shown_rgb<avx2_shown>};
const KeyedCopy kAvx512Copy = {avx512_sprite, avx512_masked, avx512_bytes, avx512_shown, vbmi_words, vbmi_rgb};

#endif
