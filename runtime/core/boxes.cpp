// Filled and outlined boxes between two corners, both included, in either order.
#include <algorithm>
#include "game/host/zol.h"
#include "runtime/core/core_state.h"
#include "runtime/core/screen_clip.h"

namespace {

// Draws boxes on the sprite layer or the background. Each operation first passes core_output,
// which notes the call and ends it there when output is off. The corners are then put in order,
// and the box is drawn as spans and columns. Sprite boxes also mark their area beforehand, so that
// the next frame empties it.
struct Corners {
    int64_t x1, y1, x2, y2; // x1 <= x2, y1 <= y2
};

Corners order(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

template <typename Pixel> void fill_box(Pixel *layer, Corners b, uint8_t c) {
    // Only rows on the screen are walked, however tall the box: y from -5 to 3 gives rows 0 to 3,
    // and a box wholly above or below gives top > bottom and no row.
    const int64_t top = std::max<int64_t>(b.y1, 0);
    const int64_t bottom = std::min<int64_t>(b.y2, RT_SCREEN_H - 1);
    for (int64_t y = top; y <= bottom; y++) {
        fill_span(layer, y, b.x1, b.x2, c);
    }
}

template <typename Pixel> void outline_box(Pixel *layer, Corners b, uint8_t c) {
    // Sides and rows share the corner pixels, and a flat box draws one row twice; the colour is
    // the same, so neither shows.
    fill_span(layer, b.y1, b.x1, b.x2, c);
    fill_span(layer, b.y2, b.x1, b.x2, c);
    fill_column(layer, b.x1, b.y1, b.y2, c);
    fill_column(layer, b.x2, b.y1, b.y2, c);
}

} // namespace

extern "C" void zol_boxSP(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t c) {
    if (!core_output(RT_OP_BOXSP, x1, y1, x2, y2, c)) {
        return;
    }
    // Takes the corners unordered and marks the whole rectangle, inside included, though only its
    // edges are drawn.
    core_mark_drawn_box(x1, y1, x2, y2);
    outline_box(g_core.sprites, order(x1, y1, x2, y2), colour_index(c));
}

extern "C" void zol_boxfSP(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t c) {
    if (!core_output(RT_OP_BOXFSP, x1, y1, x2, y2, c)) {
        return;
    }
    core_mark_drawn_box(x1, y1, x2, y2);
    fill_box(g_core.sprites, order(x1, y1, x2, y2), colour_index(c));
}

extern "C" void zol_boxBG(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t c) {
    if (!core_output(RT_OP_BOXBG, x1, y1, x2, y2, c)) {
        return;
    }
    // No mark is made, as the drawn spans concern the sprite layer only.
    outline_box(g_core.background, order(x1, y1, x2, y2), colour_index(c));
}

extern "C" void zol_boxfBG(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t c) {
    if (!core_output(RT_OP_BOXFBG, x1, y1, x2, y2, c)) {
        return;
    }
    fill_box(g_core.background, order(x1, y1, x2, y2), colour_index(c));
}
