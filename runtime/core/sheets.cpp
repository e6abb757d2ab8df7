// The two sprite sheets and the four copy operations from them onto the layers.
#include <algorithm>
#include <cstring>
#include "game/host/zol.h"
#include "runtime/core/core_state.h"
#include "runtime/core/keyed_copy.h"
#include "runtime/core/screen_clip.h"

void rt_set_sheet(int32_t bank, const uint8_t *pixels) {
    uint8_t *sheet = rt_sheet(bank);
    if (!sheet) {
        return;
    }
    if (pixels) {
        std::memcpy(sheet, pixels, sizeof g_core.sheets[0]);
    } else {
        std::memset(sheet, 0, sizeof g_core.sheets[0]);
    }
}

uint8_t *rt_sheet(int32_t bank) { return bank == 0 || bank == 1 ? g_core.sheets[bank] : nullptr; }

namespace {

// A copy clipped to the screen and to the sheet at once: w x h pixels from src (stride: one sheet
// row) to the screen from (left, top); w is 0 when nothing lands.
struct Clipped {
    const uint8_t *src;
    int64_t left, top, w, h;
    int64_t dst(void) const { return top * RT_SCREEN_W + left; } // index of the first screen pixel
};

[[gnu::always_inline]] inline Clipped clip_copy(int32_t bank, int32_t u, int32_t v, int32_t w, int32_t h, int32_t x,
                                                int32_t y) {
    if ((bank != 0 && bank != 1) || w <= 0 || h <= 0) {
        return {nullptr, 0, 0, 0, 0};
    }
    const uint8_t *sheet = g_core.sheets[bank];
    // Most copies lie wholly on the screen and on the sheet.
    if (x >= 0 && y >= 0 && u >= 0 && v >= 0 && w <= RT_SCREEN_W - x && h <= RT_SCREEN_H - y &&
        w <= RT_SHEET_SIZE - u && h <= RT_SHEET_SIZE - v) [[likely]] {
        return {sheet + v * RT_SHEET_SIZE + u, x, y, w, h};
    }
    // Offsets i into the rectangle with 0 <= x + i < screen and 0 <= u + i < sheet.
    const int64_t i0 = std::max<int64_t>({0, -int64_t{x}, -int64_t{u}});
    const int64_t i1 = std::min<int64_t>({w, RT_SCREEN_W - int64_t{x}, RT_SHEET_SIZE - int64_t{u}});
    const int64_t j0 = std::max<int64_t>({0, -int64_t{y}, -int64_t{v}});
    const int64_t j1 = std::min<int64_t>({h, RT_SCREEN_H - int64_t{y}, RT_SHEET_SIZE - int64_t{v}});
    if (i0 >= i1 || j0 >= j1) {
        return {nullptr, 0, 0, 0, 0};
    }
    return {sheet + (v + j0) * RT_SHEET_SIZE + (u + i0), x + i0, y + j0, i1 - i0, j1 - j0};
}

void copy_opaque(uint8_t *layer, const Clipped &c) {
    for (int64_t j = 0; j < c.h; j++) {
        std::memcpy(layer + c.dst() + j * RT_SCREEN_W, c.src + j * RT_SHEET_SIZE, c.w);
    }
}

// The copy's rectangle noted as drawn on the sprite layer.
inline void mark_copy(const Clipped &c) { core_mark_drawn(c.top, c.top + c.h - 1, c.left, c.left + c.w - 1); }

} // namespace

extern "C" void zol_putSP(int32_t bank, int32_t u, int32_t v, int32_t w, int32_t h, int32_t x, int32_t y) {
    if (!core_output(RT_OP_PUTSP, bank, u, v, w, h, x, y)) {
        return;
    }
    const Clipped c = clip_copy(bank, u, v, w, h, x, y);
    if (c.w > 0) {
        mark_copy(c);
        keyed_copy().sprite(g_core.sprites + c.dst(), c.src, c.w, c.h);
    }
}

extern "C" void zol_putSPM(int32_t bank, int32_t u, int32_t v, int32_t w, int32_t h, int32_t x, int32_t y, int32_t m) {
    if (!core_output(RT_OP_PUTSPM, bank, u, v, w, h, x, y, m)) {
        return;
    }
    const Clipped c = clip_copy(bank, u, v, w, h, x, y);
    if (c.w > 0) {
        mark_copy(c);
        keyed_copy().masked(g_core.sprites + c.dst(), c.src, c.w, c.h, colour_index(m));
    }
}

extern "C" void zol_putBG(int32_t bank, int32_t u, int32_t v, int32_t w, int32_t h, int32_t x, int32_t y) {
    if (!core_output(RT_OP_PUTBG, bank, u, v, w, h, x, y)) {
        return;
    }
    copy_opaque(g_core.background, clip_copy(bank, u, v, w, h, x, y));
}

extern "C" void zol_putBG2(int32_t bank, int32_t u, int32_t v, int32_t w, int32_t h, int32_t x, int32_t y) {
    if (!core_output(RT_OP_PUTBG2, bank, u, v, w, h, x, y)) {
        return;
    }
    const Clipped c = clip_copy(bank, u, v, w, h, x, y);
    if (c.w > 0) {
        keyed_copy().bytes(g_core.background + c.dst(), c.src, c.w, c.h);
    }
}
