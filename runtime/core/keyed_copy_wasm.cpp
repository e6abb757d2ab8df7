// The keyed copies and the shown frame with WebAssembly SIMD, built into the web player where the compiler targets it.
#include "runtime/core/keyed_copy.h"

#if TALVEN_COPY_WASM
#include <wasm_simd128.h>

namespace {

// Reads exactly eight bytes and zeroes the upper eight, so a half step does not read past its own
// eight sheet pixels.
inline v128_t load8(const void *p) { return wasm_v128_load64_zero(p); }

// Where clear is all ones (sheet 0), the layer's pixel; elsewhere the new one.
inline v128_t keep_or_put(v128_t clear, v128_t layer, v128_t put) { return wasm_v128_bitselect(layer, put, clear); }

inline void put8(int16_t *d, v128_t bytes8, v128_t put) {
    // Widening before the compare gives each mask lane the layer's 16 bits: sheet byte 0 gives
    // 0xFFFF, byte 5 gives 0.
    const v128_t clear = wasm_i16x8_eq(wasm_u16x8_extend_low_u8x16(bytes8), wasm_i16x8_splat(0));
    wasm_v128_store(d, keep_or_put(clear, wasm_v128_load(d), put));
}

struct WasmSprite : SpritePixel, TwoHalves<WasmSprite> {
    void half(int16_t *d, const uint8_t *s) const {
        const v128_t v = load8(s);
        put8(d, v, wasm_u16x8_extend_low_u8x16(v));
    }
};

struct WasmMasked : MaskedPixel, TwoHalves<WasmMasked> {
    // The sheet byte only decides whether a pixel is drawn; the colour put there is m.
    void half(int16_t *d, const uint8_t *s) const { put8(d, load8(s), wasm_i16x8_splat(m)); }
};

struct WasmBytes : BytePixel {
    static constexpr int64_t WIDE = 16, HALF = 8;
    void wide(uint8_t *d, const uint8_t *s) const {
        const v128_t v = wasm_v128_load(s);
        wasm_v128_store(d, keep_or_put(wasm_i8x16_eq(v, wasm_i8x16_splat(0)), wasm_v128_load(d), v));
    }
    void half(uint8_t *d, const uint8_t *s) const {
        const v128_t v = load8(s);
        // The zeroed upper halves are computed too, but only lane 0 is stored, so the bytes from d
        // + 8 on stay untouched.
        wasm_v128_store64_lane(d, keep_or_put(wasm_i8x16_eq(v, wasm_i8x16_splat(0)), load8(d), v), 0);
    }
};

void sprite(int16_t *to, const uint8_t *from, int64_t w, int64_t h) { keyed_rows(to, from, w, h, WasmSprite{}); }
void masked(int16_t *to, const uint8_t *from, int64_t w, int64_t h, uint8_t m) {
    keyed_rows(to, from, w, h, WasmMasked{{m}, {}});
}
void bytes(uint8_t *to, const uint8_t *from, int64_t w, int64_t h) { keyed_rows(to, from, w, h, WasmBytes{}); }

// Sixteen shown pixels a step: the sprite pixels narrowed to bytes, the background where empty.
void shown(uint8_t *out, const int16_t *sprites, const uint8_t *background, int64_t n) {
    const v128_t empty = wasm_i16x8_splat(RT_SPRITE_EMPTY), low = wasm_i16x8_splat(0xFF);
    int64_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const v128_t a = wasm_v128_load(sprites + i), b = wasm_v128_load(sprites + i + 8);
        // The narrowing must be signed: 0xFFFF is -1 and stays 0xFF, where an unsigned one would
        // clamp it to 0 and lose the mask.
        const v128_t clear = wasm_i8x16_narrow_i16x8(wasm_i16x8_eq(a, empty), wasm_i16x8_eq(b, empty));
        // This narrowing saturates, so the high byte goes first: 0x0105 becomes 0x05, not 0xFF.
        const v128_t put = wasm_u8x16_narrow_i16x8(wasm_v128_and(a, low), wasm_v128_and(b, low));
        wasm_v128_store(out + i, keep_or_put(clear, wasm_v128_load(background + i), put));
    }
    // Finishes the pixels short of a full step: n = 40 leaves 32 to 39, and n below 16 leaves them
    // all.
    shown_pixels(out, sprites, background, i, n);
}

} // namespace

const KeyedCopy kWasmCopy = {sprite, masked, bytes, shown, shown_words<shown>, shown_rgb<shown>};

#endif
