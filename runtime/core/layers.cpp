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

// Through a table of r, g, b and a spare byte.
void rt_compose_rgb(uint8_t *rgb) {
    uint32_t colours[256];
    for (int32_t i = 0; i < 256; i++) {
        colours[i] = 0;
        std::memcpy(&colours[i], g_core.palette + 3 * i, 3);
    }
    keyed_copy().rgb(rgb, g_core.sprites, g_core.background, colours, RT_PIXELS);
}

void rt_compose_colours(uint32_t *pixels, const uint32_t *colours) {
    keyed_copy().words(pixels, g_core.sprites, g_core.background, colours, RT_PIXELS);
}

extern "C" void zol_clear(int32_t c) {
    if (!core_output(RT_OP_CLEAR, c)) {
        return;
    }
    std::memset(g_core.background, colour_index(c), sizeof g_core.background);
}

namespace {
inline void put_pixel(int32_t x, int32_t y, int32_t c) {
    if (x >= 0 && x < RT_SCREEN_W && y >= 0 && y < RT_SCREEN_H) {
        g_core.sprites[y * RT_SCREEN_W + x] = colour_index(c);
        core_mark_drawn(y, y, x, x);
    }
}

// The call recorded, then drawn unless output is off.
[[gnu::noinline, gnu::cold]] void noted_pixel(int32_t x, int32_t y, int32_t c) {
    if (core_output(RT_OP_PIXELSP, x, y, c)) {
        put_pixel(x, y, c);
    }
}

// A pixel that is drawn or recorded.
[[gnu::noinline]] void pixel_call(int32_t x, int32_t y, int32_t c) {
    if (g_core.recording) [[unlikely]] {
        noted_pixel(x, y, c);
        return;
    }
    put_pixel(x, y, c);
}
} // namespace

// Called a thousand times a frame: the common cases (quiet, or drawn unrecorded) save no register,
// and the quiet test alone is small enough for the link-time optimiser to put in the caller's loop.
extern "C" void zol_pixelSP(int32_t x, int32_t y, int32_t c) {
    if (!core_quiet()) {
        pixel_call(x, y, c);
    }
}
