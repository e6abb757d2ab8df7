// Whole-number scaling of the shown frame into the window-sized image, margins black.
#include "runtime/sdl/scale_frame.h"
#include <string.h>
#include <algorithm>
#include "runtime/core/runtime.h"

namespace {
constexpr uint32_t BLACK = 0xFF000000u;

uint32_t *row_at(uint32_t *out, int32_t pitch, int64_t y) {
    return reinterpret_cast<uint32_t *>(reinterpret_cast<uint8_t *>(out) + y * pitch);
}
} // namespace

void scale_frame(const uint8_t *rgb, const Viewport &view, uint32_t *out, int32_t w, int32_t h, int32_t pitch) {
    const int64_t s = view.scale > 0 ? view.scale : 1;
    // The picture's columns and rows that land on the image.
    const int64_t x0 = std::max<int64_t>(view.x, 0), x1 = std::min<int64_t>(view.x + RT_SCREEN_W * s, w);
    const int64_t y0 = std::max<int64_t>(view.y, 0), y1 = std::min<int64_t>(view.y + RT_SCREEN_H * s, h);
    const bool any = x0 < x1 && y0 < y1;
    for (int64_t y = 0; y < h; y++) {
        uint32_t *row = row_at(out, pitch, y);
        if (!any || y < y0 || y >= y1) {
            std::fill(row, row + w, BLACK);
            continue;
        }
        std::fill(row, row + x0, BLACK);
        std::fill(row + x1, row + w, BLACK);
        // The first output row of a screen row is made pixel by pixel, the others copied from it.
        const int64_t sy = (y - view.y) / s;
        if (y > y0 && (y - view.y) % s != 0) {
            memcpy(row + x0, row_at(out, pitch, y - 1) + x0, static_cast<size_t>(x1 - x0) * sizeof(uint32_t));
            continue;
        }
        const uint8_t *src = rgb + sy * RT_SCREEN_W * 3;
        for (int64_t x = x0; x < x1;) {
            const int64_t sx = (x - view.x) / s;
            const uint8_t *p = src + sx * 3;
            const uint32_t colour = BLACK | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
            const int64_t end = std::min<int64_t>(view.x + (sx + 1) * s, x1);
            for (; x < end; x++) {
                row[x] = colour;
            }
        }
    }
}
