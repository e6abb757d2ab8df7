// One reading of the touch panel, the record every screen and the battle keep.
#pragma once
#include <stdint.h>

// One reading of the touch panel, as zol_touch fills it.
struct TouchState {
    int32_t pressed;
    int32_t x;
    int32_t y;
    int32_t dx;
    int32_t dy;
};
