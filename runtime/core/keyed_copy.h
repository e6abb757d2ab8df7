// Keyed copies from a sheet onto a layer (sheet index 0 is see-through): one row driver, one set of kernels per instruction set.
#pragma once
#include <stdint.h>
#include "runtime/core/runtime.h"

#if defined(__x86_64__) || (defined(__i386__) && defined(__SSE2__))
#define TALVEN_COPY_X86 1
#endif
#if defined(__wasm_simd128__)
#define TALVEN_COPY_WASM 1
#endif

// The three keyed copies of one instruction set, and the shown frame: the sprite layer keyed on
// RT_SPRITE_EMPTY over the background, as palette indices. A copy puts w x h pixels from a sheet
// (stride: one sheet row) onto a layer (stride: one screen row), every argument in a register so
// that an operation can end in its copy.
struct KeyedCopy {
    void (*sprite)(int16_t *to, const uint8_t *from, int64_t w, int64_t h);            // sheet pixels where not 0
    void (*masked)(int16_t *to, const uint8_t *from, int64_t w, int64_t h, uint8_t m); // colour m where not 0
    void (*bytes)(uint8_t *to, const uint8_t *from, int64_t w, int64_t h); // sheet pixels where not 0, onto bytes
    void (*shown)(uint8_t *out, const int16_t *sprites, const uint8_t *background, int64_t n);
    // The shown frame through a table of 256 words: the words whole, or their first three bytes.
    void (*words)(uint32_t *out, const int16_t *sprites, const uint8_t *background, const uint32_t *table, int64_t n);
    void (*rgb)(uint8_t *out, const int16_t *sprites, const uint8_t *background, const uint32_t *table, int64_t n);
};

extern const KeyedCopy kPlainCopy;
#if TALVEN_COPY_X86
extern const KeyedCopy kSse2Copy, kAvx2Copy, kAvx512Copy;
#endif
#if TALVEN_COPY_WASM
extern const KeyedCopy kWasmCopy;
#endif

// The set in use: the fastest the processor has, unless rt_set_copy_path chose another; null
// until first use chooses it.
extern const KeyedCopy *g_keyed_copy;
const KeyedCopy &keyed_copy_chosen(void);
inline const KeyedCopy &keyed_copy(void) { return g_keyed_copy ? *g_keyed_copy : keyed_copy_chosen(); }

// One row of w pixels: whole steps of K::WIDE, then one of K::HALF where it fits, then a last
// half step overlapping the one before. Rows narrower than K::HALF go to the kernel's Narrower
// (one with smaller steps) where it has one, else pixel by pixel. The last step works on a copy
// of its layer pixels taken before the steps it overlaps store theirs: a load of what a store
// just wrote in part waits until that store is done, many times a plain step's cost. Its result
// on the shared pixels is theirs, as a keyed copy puts the same value on a pixel from the same
// sheet and layer pixels.
template <typename Pixel, typename K> inline void keyed_row(Pixel *d, const uint8_t *s, int64_t w, const K &k) {
    static_assert(K::WIDE == 2 * K::HALF); // so the steps cover a row exactly when it is whole halves
    if (w < K::HALF) {
        if constexpr (requires { typename K::Narrower; }) {
            keyed_row(d, s, w, k.narrower());
        } else {
            for (int64_t i = 0; i < w; i++) {
                k.one(d + i, s + i);
            }
        }
        return;
    }
    const auto steps = [&] {
        int64_t i = 0;
#pragma GCC unroll 4
        for (; i + K::WIDE <= w; i += K::WIDE) {
            k.wide(d + i, s + i);
        }
        if (i + K::HALF <= w) {
            k.half(d + i, s + i);
        }
    };
    if (w % K::HALF == 0) { // the steps cover the row exactly
        steps();
        return;
    }
    Pixel last[K::HALF];
    __builtin_memcpy(last, d + w - K::HALF, sizeof last);
    steps();
    k.half(last, s + w - K::HALF);
    __builtin_memcpy(d + w - K::HALF, last, sizeof last);
}

// Every row of a copy, Fixed pixels wide (0: any width w).
template <int64_t Fixed, typename Pixel, typename K>
inline void keyed_rows_of(Pixel *d, const uint8_t *s, int64_t w, int64_t h, const K &k) {
#pragma GCC unroll 4
    for (; h > 0; h--, s += RT_SHEET_SIZE, d += RT_SCREEN_W) {
        keyed_row(d, s, Fixed ? Fixed : w, k);
    }
}

// The widths with loops of their own in keyed_rows, narrowest first: those most of the game's
// sprites have (8, 16, the 48 of an explosion) and the 32 that most of an explosion's frames fit in.
constexpr int64_t KEYED_LAID_OUT[] = {8, 16, 32, 48};

// Drives a kernel over every row, the widths above (its cases) with their steps laid out at compile
// time. The caller flattens this into a function of its instruction set.
template <typename Pixel, typename K>
inline void keyed_rows(Pixel *to, const uint8_t *from, int64_t w, int64_t h, const K &k) {
    switch (w) {
    case 8: keyed_rows_of<8>(to, from, w, h, k); break;
    case 16: keyed_rows_of<16>(to, from, w, h, k); break;
    case 32: keyed_rows_of<32>(to, from, w, h, k); break;
    case 48: keyed_rows_of<48>(to, from, w, h, k); break;
    default: keyed_rows_of<0>(to, from, w, h, k); break;
    }
}

// A wide step of two half steps, for kernels whose vectors hold eight 16-bit pixels.
template <typename K> struct TwoHalves {
    static constexpr int64_t WIDE = 16, HALF = 8;
    void wide(int16_t *d, const uint8_t *s) const {
        static_cast<const K *>(this)->half(d, s);
        static_cast<const K *>(this)->half(d + 8, s + 8);
    }
};

// The shown frame pixel by pixel: the plain kernel, and the vector kernels' last pixels.
inline void shown_pixels(uint8_t *out, const int16_t *sprites, const uint8_t *background, int64_t from, int64_t n) {
    for (int64_t i = from; i < n; i++) {
        out[i] = sprites[i] == RT_SPRITE_EMPTY ? background[i] : static_cast<uint8_t>(sprites[i]);
    }
}

// The table lookups pixel by pixel: the plain kernels, and the vector kernels' last pixels. An
// RGB store takes four bytes, the spare one overwritten by the next pixel's, except the last's.
inline void table_words(uint32_t *out, const uint8_t *indices, const uint32_t *table, int64_t n) {
    for (int64_t i = 0; i < n; i++) {
        out[i] = table[indices[i]];
    }
}
inline void table_rgb(uint8_t *out, const uint8_t *indices, const uint32_t *table, int64_t n) {
    for (int64_t i = 0; i + 1 < n; i++) {
        __builtin_memcpy(out + 3 * i, &table[indices[i]], 4);
    }
    if (n > 0) {
        __builtin_memcpy(out + 3 * (n - 1), &table[indices[n - 1]], 3);
    }
}

// The shown frame through a table for the kernels without a vector lookup: their shown pixels a
// block at a time (small enough to stay in the first-level cache), each block then looked up by
// Lookup into Stride bytes or words a pixel.
constexpr int64_t SHOWN_BLOCK = 8 * RT_SCREEN_W;
template <void (*Shown)(uint8_t *, const int16_t *, const uint8_t *, int64_t), typename Out,
          void (*Lookup)(Out *, const uint8_t *, const uint32_t *, int64_t), int64_t Stride>
void shown_through(Out *out, const int16_t *sprites, const uint8_t *background, const uint32_t *table, int64_t n) {
    uint8_t block[SHOWN_BLOCK];
    for (int64_t at = 0; at < n; at += SHOWN_BLOCK) {
        const int64_t m = n - at < SHOWN_BLOCK ? n - at : SHOWN_BLOCK;
        Shown(block, sprites + at, background + at, m);
        Lookup(out + Stride * at, block, table, m);
    }
}
template <void (*Shown)(uint8_t *, const int16_t *, const uint8_t *, int64_t)> constexpr auto shown_words =
    shown_through<Shown, uint32_t, table_words, 1>;
template <void (*Shown)(uint8_t *, const int16_t *, const uint8_t *, int64_t)> constexpr auto shown_rgb =
    shown_through<Shown, uint8_t, table_rgb, 3>;

// The per-pixel rules every kernel's narrow rows fall back on.
struct SpritePixel {
    static void one(int16_t *d, const uint8_t *s) {
        if (*s != 0)
            *d = *s;
    }
};
struct BytePixel {
    static void one(uint8_t *d, const uint8_t *s) {
        if (*s != 0)
            *d = *s;
    }
};
struct MaskedPixel {
    uint8_t m;
    void one(int16_t *d, const uint8_t *s) const {
        if (*s != 0)
            *d = m;
    }
};
