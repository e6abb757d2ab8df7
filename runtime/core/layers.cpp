// The two screen layers, the palette, the shown frame in each front end's format, zol_clear and zol_pixelSP.
#include <cstring>
#include "game/host/zol.h"
#include "runtime/core/core_state.h"
#include "runtime/core/keyed_copy.h"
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

void rt_compose(uint8_t *indices) { keyed_copy().shown(indices, g_core.sprites, g_core.background, RT_PIXELS); }

namespace {
// Frames in colour go through a block of indices small enough to stay in the first-level cache.
constexpr int32_t kBlock = 8 * RT_SCREEN_W;
static_assert(RT_PIXELS % kBlock == 0);

// Each block's pixels through `put`, the block's indices composed by the vector kernel first.
template <typename Put> void compose_through(Put put) {
    uint8_t block[kBlock];
    const KeyedCopy &k = keyed_copy();
    for (int32_t at = 0; at < RT_PIXELS; at += kBlock) {
        k.shown(block, g_core.sprites + at, g_core.background + at, kBlock);
        put(at, block);
    }
}
} // namespace

// Four bytes a pixel from a table of r, g, b and a spare byte, each store's spare byte overwritten
// by the next; the frame's last pixel takes three.
void rt_compose_rgb(uint8_t *rgb) {
    uint32_t colours[256];
    for (int32_t i = 0; i < 256; i++) {
        colours[i] = 0;
        std::memcpy(&colours[i], g_core.palette + 3 * i, 3);
    }
    compose_through([&](int32_t at, const uint8_t *block) {
        const bool last = at + kBlock == RT_PIXELS;
        const int32_t n = last ? kBlock - 1 : kBlock;
        uint8_t *out = rgb + 3 * at;
        for (int32_t i = 0; i < n; i++) {
            std::memcpy(out + 3 * i, &colours[block[i]], 4);
        }
        if (last) {
            std::memcpy(out + 3 * n, &colours[block[n]], 3);
        }
    });
}

void rt_compose_colours(uint32_t *pixels, const uint32_t *colours) {
    compose_through([&](int32_t at, const uint8_t *block) {
        for (int32_t i = 0; i < kBlock; i++) {
            pixels[at + i] = colours[block[i]];
        }
    });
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
        core_mark_drawn(y, y, x, x);
    }
}
