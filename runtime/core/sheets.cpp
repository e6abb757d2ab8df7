// The two sprite sheets and the four copy operations from them onto the layers.
#include <algorithm>
#include <cstring>
#include "game/host/zol.h"
#include "runtime/core/core_state.h"
#include "runtime/core/keyed_copy.h"
#include "runtime/core/screen_clip.h"
#include "runtime/core/sheet_bounds.h"

namespace {
uint8_t *sheet_of(int32_t bank) { return bank == 0 || bank == 1 ? g_core.sheets[bank] : nullptr; }
} // namespace

void rt_set_sheet(int32_t bank, const uint8_t *pixels) {
    uint8_t *sheet = sheet_of(bank);
    if (!sheet) {
        return;
    }
    if (pixels) {
        std::memcpy(sheet, pixels, sizeof g_core.sheets[0]);
    } else {
        std::memset(sheet, 0, sizeof g_core.sheets[0]);
    }
    sheet_bounds_forget();
}

const uint8_t *rt_sheet(int32_t bank) { return sheet_of(bank); }

namespace {

// A copy clipped to the screen and to the sheet at once: w x h pixels from src (stride: one sheet
// row) to the screen from (left, top); w is 0 when nothing lands.
struct Clipped {
    const uint8_t *src;
    int64_t left, top, w, h;
    int64_t dst(void) const { return top * RT_SCREEN_W + left; } // index of the first screen pixel
};

Clipped clip_copy(int32_t bank, int32_t u, int32_t v, int32_t w, int32_t h, int32_t x, int32_t y) {
    const uint8_t *sheet = rt_sheet(bank);
    if (!sheet || w <= 0 || h <= 0) {
        return {nullptr, 0, 0, 0, 0};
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

// Whether first to first + extent - 1 lies within 0 to size - 1, extent at least 1: two unsigned
// tests, a negative number wrapping past every size.
inline bool within(int32_t first, int32_t extent, uint32_t size) {
    return static_cast<uint32_t>(extent) - 1u < size &&
           static_cast<uint32_t>(first) <= size - static_cast<uint32_t>(extent);
}

// Most copies need no clipping: a sheet, a rectangle, wholly on the screen and on the sheet.
inline bool wholly_inside(int32_t bank, int32_t u, int32_t v, int32_t w, int32_t h, int32_t x, int32_t y) {
    return static_cast<uint32_t>(bank) < RT_SHEETS && within(x, w, RT_SCREEN_W) && within(y, h, RT_SCREEN_H) &&
           within(u, w, RT_SHEET_SIZE) && within(v, h, RT_SHEET_SIZE);
}

// The sprite-layer copies end in their kernel with no register saved when the call is neither
// recorded nor clipped and the kernels are chosen, the common case thousands of times a second;
// the rest goes through put_sprite, out of line.
inline bool plain_call(int32_t bank, int32_t u, int32_t v, int32_t w, int32_t h, int32_t x, int32_t y) {
    return !g_core.recording && !g_core.output_off && g_keyed_copy && wholly_inside(bank, u, v, w, h, x, y);
}

inline void mark_copy(int64_t left, int64_t top, int64_t w, int64_t h) {
    core_mark_drawn(top, top + h - 1, left, left + w - 1);
}

// Any copy onto the sprite layer: noted, then clipped, drawn on and marked, unless output is off.
template <typename... Mask> [[gnu::noinline]] void put_sprite(RtOp op, int32_t bank, int32_t u, int32_t v, int32_t w,
                                                              int32_t h, int32_t x, int32_t y, Mask... m) {
    if (!core_output(op, bank, u, v, w, h, x, y, m...)) {
        return;
    }
    const Clipped c = clip_copy(bank, u, v, w, h, x, y);
    if (c.w <= 0) {
        return;
    }
    mark_copy(c.left, c.top, c.w, c.h);
    if constexpr (sizeof...(Mask) == 0) {
        keyed_copy().sprite(g_core.sprites + c.dst(), c.src, c.w, c.h);
    } else {
        keyed_copy().masked(g_core.sprites + c.dst(), c.src, c.w, c.h, colour_index(m...));
    }
}

void copy_opaque(uint8_t *layer, const Clipped &c) {
    for (int64_t j = 0; j < c.h; j++) {
        std::memcpy(layer + c.dst() + j * RT_SCREEN_W, c.src + j * RT_SHEET_SIZE, c.w);
    }
}

// A plain call's copy, narrowed to its rectangle's drawn part where it is wide enough for that to
// pay (sheet_bounds), and marked; false when nothing in it is drawn.
struct Narrowed {
    int16_t *to;
    const uint8_t *from;
    int64_t w, h;
};
inline bool narrow(int32_t bank, int32_t u, int32_t v, int32_t w, int32_t h, int32_t x, int32_t y, Narrowed *n) {
    const SheetBounds b = w < SHEET_BOUNDS_MIN_W ? SheetBounds{0, static_cast<int16_t>(h), 0, static_cast<int16_t>(w)}
                                                 : sheet_bounds(bank, u, v, w, h);
    if (b.rows == 0) {
        return false;
    }
    const int64_t left = x + b.left, top = y + b.top;
    mark_copy(left, top, b.cols, b.rows);
    *n = {g_core.sprites + top * RT_SCREEN_W + left,
          g_core.sheets[bank] + (v + b.top) * RT_SHEET_SIZE + u + b.left,
          b.cols,
          b.rows};
    return true;
}

// A copy that is drawn or recorded.
[[gnu::noinline]] void sprite_call(int32_t bank, int32_t u, int32_t v, int32_t w, int32_t h, int32_t x, int32_t y) {
    if (!plain_call(bank, u, v, w, h, x, y)) [[unlikely]] {
        put_sprite(RT_OP_PUTSP, bank, u, v, w, h, x, y);
        return;
    }
    Narrowed n;
    if (narrow(bank, u, v, w, h, x, y, &n)) {
        g_keyed_copy->sprite(n.to, n.from, n.w, n.h);
    }
}

[[gnu::noinline]] void masked_call(int32_t bank, int32_t u, int32_t v, int32_t w, int32_t h, int32_t x, int32_t y,
                                   int32_t m) {
    if (!plain_call(bank, u, v, w, h, x, y)) [[unlikely]] {
        put_sprite(RT_OP_PUTSPM, bank, u, v, w, h, x, y, m);
        return;
    }
    Narrowed n;
    if (narrow(bank, u, v, w, h, x, y, &n)) {
        g_keyed_copy->masked(n.to, n.from, n.w, n.h, colour_index(m));
    }
}

} // namespace

// Called hundreds of times a frame: as with zol_pixelSP, the quiet test (core_quiet) alone is small
// enough for the link-time optimiser to put in the caller's loop, and everything else is out of line.
extern "C" void zol_putSP(int32_t bank, int32_t u, int32_t v, int32_t w, int32_t h, int32_t x, int32_t y) {
    if (!core_quiet()) {
        sprite_call(bank, u, v, w, h, x, y);
    }
}

extern "C" void zol_putSPM(int32_t bank, int32_t u, int32_t v, int32_t w, int32_t h, int32_t x, int32_t y, int32_t m) {
    if (!core_quiet()) {
        masked_call(bank, u, v, w, h, x, y, m);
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
