// The keyed copies and the shown frame as plain loops: the reference every vector kernel must match, and the path
// where no vector set is built or the processor has none.
#include "runtime/core/keyed_copy.h"

namespace {

template <bool Masked, typename Pixel> void copy_keyed(Pixel *layer, const Copy &c, uint8_t m) {
    for (int64_t j = 0; j < c.h; j++) {
        const uint8_t *s = c.src + j * RT_SHEET_SIZE;
        Pixel *d = layer + c.dst + j * RT_SCREEN_W;
        for (int64_t i = 0; i < c.w; i++) {
            if (s[i] != 0) {
                d[i] = Masked ? m : s[i];
            }
        }
    }
}

void sprite(int16_t *layer, const Copy &c) { copy_keyed<false>(layer, c, 0); }
void masked(int16_t *layer, const Copy &c, uint8_t m) { copy_keyed<true>(layer, c, m); }
void bytes(uint8_t *layer, const Copy &c) { copy_keyed<false>(layer, c, 0); }
void shown(uint8_t *out, const int16_t *sprites, const uint8_t *background, int64_t n) {
    shown_pixels(out, sprites, background, 0, n);
}

} // namespace

const KeyedCopy kPlainCopy = {sprite, masked, bytes, shown, shown_words<shown>, shown_rgb<shown>};
