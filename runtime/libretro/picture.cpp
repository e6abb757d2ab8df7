// Colour conversion of the composed frame, and the cursor of the virtual finger.
#include "runtime/libretro/picture.h"
#include "runtime/core/runtime.h"

void picture_compose(uint32_t *pixels) {
    const uint8_t *rgb = rt_palette();
    uint32_t colour[256];
    for (int32_t i = 0; i < 256; ++i) {
        colour[i] =
            static_cast<uint32_t>(rgb[i * 3]) << 16 | static_cast<uint32_t>(rgb[i * 3 + 1]) << 8 | rgb[i * 3 + 2];
    }
    rt_compose_colours(pixels, colour);
}

static void put(uint32_t *pixels, int32_t x, int32_t y, uint32_t c) {
    if (x >= 0 && x < RT_SCREEN_W && y >= 0 && y < RT_SCREEN_H)
        pixels[y * RT_SCREEN_W + x] = c;
}

// The cross's arms reach kArm pixels from the centre; the edge is one pixel round them.
static constexpr int32_t kArm = 4;
static constexpr uint32_t kWhite = 0xFFFFFF;
static constexpr uint32_t kEdge = 0x101010;

void picture_draw_cursor(uint32_t *pixels, int32_t x, int32_t y, int32_t pressed) {
    for (int32_t d = -kArm - 1; d <= kArm + 1; ++d) {
        for (int32_t side = -1; side <= 1; ++side) {
            put(pixels, x + d, y + side, kEdge);
            put(pixels, x + side, y + d, kEdge);
        }
    }
    for (int32_t d = -kArm; d <= kArm; ++d) {
        put(pixels, x + d, y, kWhite);
        put(pixels, x, y + d, kWhite);
    }
    if (pressed) {
        for (int32_t dy = -1; dy <= 1; ++dy)
            for (int32_t dx = -1; dx <= 1; ++dx)
                put(pixels, x + dx, y + dy, kWhite);
    }
}
