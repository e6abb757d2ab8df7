// Where the drawn pixels of a sheet rectangle lie, kept for the rectangles the game copies again and again.
#pragma once
#include <stdint.h>

// The part of a sheet rectangle a keyed copy needs, offsets into it: rows top to top + rows - 1
// (the first and last holding a drawn pixel), columns left to left + cols - 1 (every drawn pixel
// between). An explosion's frames are mostly see-through around a round middle. The columns are
// widened, within the rectangle, to the next width the kernels lay out at compile time, where that
// is narrower than the rectangle. rows is 0 for a rectangle wholly see-through.
struct SheetBounds {
    int16_t top, rows, left, cols;
};

// Narrower rectangles are copied whole: their look-up would cost about what narrowing saves.
constexpr int32_t SHEET_BOUNDS_MIN_W = 32;

struct SheetBoundsEntry {
    uint64_t key; // 0: empty
    SheetBounds bounds;
};
constexpr int32_t SHEET_BOUNDS_SLOTS = 256; // open addressing, emptied whole when half full
extern SheetBoundsEntry g_sheet_bounds[SHEET_BOUNDS_SLOTS];

// The rectangle's bounds found by scanning it, and kept.
SheetBounds sheet_bounds_found(uint64_t key, int32_t bank, int32_t u, int32_t v, int32_t w, int32_t h);

// After a sheet changed: every kept bounds forgotten.
void sheet_bounds_forget(void);

// The slot a key's search starts from.
inline uint32_t sheet_bounds_home(uint64_t key) { return static_cast<uint32_t>((key * 0x9E3779B97F4A7C15u) >> 56); }

// For a w x h rectangle at (u, v) wholly on sheet bank (w and h from 1 to 256): a lookup, or a
// scan the first time.
inline SheetBounds sheet_bounds(int32_t bank, int32_t u, int32_t v, int32_t w, int32_t h) {
    const uint64_t key = uint64_t{1} << 40 | uint64_t(bank) << 34 | uint64_t(u) << 26 | uint64_t(v) << 18 |
                         uint64_t(w) << 9 | uint64_t(h);
    for (uint32_t slot = sheet_bounds_home(key);; slot = (slot + 1) % SHEET_BOUNDS_SLOTS) {
        const SheetBoundsEntry &e = g_sheet_bounds[slot];
        if (e.key == key) {
            return e.bounds;
        }
        if (e.key == 0) {
            return sheet_bounds_found(key, bank, u, v, w, h);
        }
    }
}
