// The kept bounds of sheet rectangles: the scan that finds them and the table that keeps them.
#include "runtime/core/sheet_bounds.h"
#include <cstring>
#include "runtime/core/core_state.h"
#include "runtime/core/keyed_copy.h"

SheetBoundsEntry g_sheet_bounds[SHEET_BOUNDS_SLOTS];

namespace {

int32_t g_kept; // entries in use

SheetBounds scan(const uint8_t *sheet, int32_t w, int32_t h) {
    int32_t top = h, bottom = -1, left = w, right = -1;
    for (int32_t j = 0; j < h; j++) {
        const uint8_t *row = sheet + j * RT_SHEET_SIZE;
        for (int32_t i = 0; i < w; i++) {
            if (row[i] != 0) {
                top = j < top ? j : top;
                bottom = j;
                left = i < left ? i : left;
                right = i > right ? i : right;
            }
        }
    }
    if (bottom < 0) {
        return {0, 0, 0, 0};
    }
    // The narrowest laid-out width that holds the drawn columns, where narrower than the rectangle;
    // else the rectangle's own columns.
    int32_t cols = w;
    for (int64_t fast : KEYED_LAID_OUT) {
        if (fast >= right - left + 1 && fast < w) {
            cols = fast;
            break;
        }
    }
    left = cols == w ? 0 : left < w - cols ? left : w - cols;
    return {static_cast<int16_t>(top),
            static_cast<int16_t>(bottom - top + 1),
            static_cast<int16_t>(left),
            static_cast<int16_t>(cols)};
}

} // namespace

SheetBounds sheet_bounds_found(uint64_t key, int32_t bank, int32_t u, int32_t v, int32_t w, int32_t h) {
    const SheetBounds b = scan(g_core.sheets[bank] + v * RT_SHEET_SIZE + u, w, h);
    if (g_kept >= SHEET_BOUNDS_SLOTS / 2) {
        sheet_bounds_forget();
    }
    uint32_t slot = sheet_bounds_home(key);
    while (g_sheet_bounds[slot].key != 0) {
        slot = (slot + 1) % SHEET_BOUNDS_SLOTS;
    }
    g_sheet_bounds[slot] = {key, b};
    g_kept++;
    return b;
}

void sheet_bounds_forget(void) {
    std::memset(g_sheet_bounds, 0, sizeof g_sheet_bounds);
    g_kept = 0;
}
