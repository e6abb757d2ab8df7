// The keyed copies and the shown frame as plain loops: the reference every vector kernel must match, and the path
// where no vector set is built or the processor has none.
#include "runtime/core/keyed_copy.h"

namespace {

template <bool Masked, typename Pixel>
void copy_keyed(Pixel *to, const uint8_t *from, int64_t w, int64_t h, uint8_t m) {
    for (int64_t j = 0; j < h; j++) {
        const uint8_t *s = from + j * RT_SHEET_SIZE;
        Pixel *d = to + j * RT_SCREEN_W;
        for (int64_t i = 0; i < w; i++) {
            if (s[i] != 0) {
                d[i] = Masked ? m : s[i];
            }
        }
    }
}

void sprite(int16_t *to, const uint8_t *from, int64_t w, int64_t h) { copy_keyed<false>(to, from, w, h, 0); }
void masked(int16_t *to, const uint8_t *from, int64_t w, int64_t h, uint8_t m) { copy_keyed<true>(to, from, w, h, m); }
void bytes(uint8_t *to, const uint8_t *from, int64_t w, int64_t h) { copy_keyed<false>(to, from, w, h, 0); }
void shown(uint8_t *out, const int16_t *sprites, const uint8_t *background, int64_t n) {
    shown_pixels(out, sprites, background, 0, n);
}

} // namespace

const KeyedCopy kPlainCopy = {sprite, masked, bytes, shown, shown_words<shown>, shown_rgb<shown>};
