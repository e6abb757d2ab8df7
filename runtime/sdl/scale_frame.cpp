// Whole-number scaling of the shown frame into the window-sized image, margins black.
#include "runtime/sdl/scale_frame.h"
#include <algorithm>
#include <string.h>
#include "runtime/core/runtime.h"

namespace {
constexpr uint32_t BLACK = 0xFF000000u;

uint32_t *row_at(uint32_t *out, int32_t pitch, int64_t y) {
    return reinterpret_cast<uint32_t *>(reinterpret_cast<uint8_t *>(out) + y * pitch);
}

uint32_t colour_at(const uint8_t *src, int64_t sx) {
    const uint8_t *p = src + sx * 3;
    return BLACK | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
}

// Screen pixels first to end - 1 of a row, each as S output pixels from d on; returns the end.
template <int S> uint32_t *repeat(uint32_t *d, const uint8_t *src, int64_t first, int64_t end) {
    for (int64_t sx = first; sx < end; sx++, d += S) {
        const uint32_t c = colour_at(src, sx);
        for (int k = 0; k < S; k++) {
            d[k] = c;
        }
    }
    return d;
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
        // Screen pixels wholly on the image take the fast loop; the cut ones at either end go
        // pixel by pixel.
        const int64_t first_whole = (x0 - view.x + s - 1) / s, end_whole = (x1 - view.x) / s;
        int64_t x = x0;
        for (; x < x1 && x < view.x + first_whole * s; x++) {
            row[x] = colour_at(src, (x - view.x) / s);
        }
        if (first_whole < end_whole) {
            switch (s) {
            case 2: x = repeat<2>(row + x, src, first_whole, end_whole) - row; break;
            case 3: x = repeat<3>(row + x, src, first_whole, end_whole) - row; break;
            case 4: x = repeat<4>(row + x, src, first_whole, end_whole) - row; break;
            default:
                for (int64_t sx = first_whole; sx < end_whole; sx++) {
                    std::fill(row + x, row + x + s, colour_at(src, sx));
                    x += s;
                }
            }
        }
        for (; x < x1; x++) {
            row[x] = colour_at(src, (x - view.x) / s);
        }
    }
}
