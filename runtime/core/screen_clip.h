// Helpers shared by the drawing operations: colour bytes and clipped spans.
#pragma once
#include <algorithm>
#include <stdint.h>
#include "runtime/core/core_state.h"

// A colour argument names a palette entry by its low byte.
inline uint8_t colour_index(int32_t c) { return static_cast<uint8_t>(c & 0xFF); }

// Fills x from lo to hi (both included, any 64-bit values) of row y of a layer;
// parts off the screen are skipped.
template <typename Pixel> inline void fill_span(Pixel *layer, int64_t y, int64_t lo, int64_t hi, uint8_t c) {
    if (y < 0 || y >= RT_SCREEN_H) {
        return;
    }
    lo = std::max<int64_t>(lo, 0);
    hi = std::min<int64_t>(hi, RT_SCREEN_W - 1);
    Pixel *row = layer + y * RT_SCREEN_W;
    for (int64_t x = lo; x <= hi; x++) {
        row[x] = c;
    }
}

// Fills column x from lo to hi (both included) of a layer, clipped.
template <typename Pixel> inline void fill_column(Pixel *layer, int64_t x, int64_t lo, int64_t hi, uint8_t c) {
    if (x < 0 || x >= RT_SCREEN_W) {
        return;
    }
    lo = std::max<int64_t>(lo, 0);
    hi = std::min<int64_t>(hi, RT_SCREEN_H - 1);
    for (int64_t y = lo; y <= hi; y++) {
        layer[y * RT_SCREEN_W + x] = c;
    }
}
