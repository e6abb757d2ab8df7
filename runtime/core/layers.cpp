// The two screen layers, the palette, the shown frame, zol_clear and zol_pixelSP.
#include <cstring>
#include "game/host/zol.h"
#include "runtime/core/core_state.h"
#include "runtime/core/screen_clip.h"

const uint8_t *rt_background(void) { return g_core.background; }

const int16_t *rt_sprites(void) { return g_core.sprites; }

void rt_set_palette(const uint8_t *rgb) {
    if (rgb) {
        std::memcpy(g_core.palette, rgb, sizeof g_core.palette);
    } else {
        std::memset(g_core.palette, 0, sizeof g_core.palette);
    }
}

const uint8_t *rt_palette(void) { return g_core.palette; }

namespace {
// The palette index shown at pixel i: the sprite drawn there, else the background.
inline uint8_t shown_index(int32_t i) {
    const int16_t s = g_core.sprites[i];
    return s == RT_SPRITE_EMPTY ? g_core.background[i] : static_cast<uint8_t>(s);
}
} // namespace

void rt_compose(uint8_t *indices) {
    for (int32_t i = 0; i < RT_PIXELS; i++) {
        indices[i] = shown_index(i);
    }
}

void rt_compose_rgb(uint8_t *rgb) {
    for (int32_t i = 0; i < RT_PIXELS; i++) {
        std::memcpy(rgb + 3 * i, g_core.palette + 3 * shown_index(i), 3);
    }
}

extern "C" void zol_clear(int32_t c) {
    if (!core_output(RT_OP_CLEAR, c)) {
        return;
    }
    std::memset(g_core.background, colour_index(c), sizeof g_core.background);
}

extern "C" void zol_pixelSP(int32_t x, int32_t y, int32_t c) {
    if (!core_output(RT_OP_PIXELSP, x, y, c)) {
        return;
    }
    if (x >= 0 && x < RT_SCREEN_W && y >= 0 && y < RT_SCREEN_H) {
        g_core.sprites[y * RT_SCREEN_W + x] = colour_index(c);
    }
}
