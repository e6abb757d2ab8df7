// Tap detection against a screen's saved reading, and the screen hit box.
#include "game/front/tap.h"
#include "game/host/zol.h"

int32_t read_tap(TouchState *saved, TouchState *t, TapForm form) {
    zol_touch(&t->pressed, &t->x, &t->y, &t->dx, &t->dy);
    int32_t tap = t->pressed == 0 && saved->pressed != 0;
    if (tap) {
        // The tap happens where the finger last rested, not where it lifted.
        t->x = saved->x;
        t->y = saved->y;
        if (form == TAP_FORM_B) {
            t->pressed = 1;
        }
    }
    *saved = *t;
    return tap;
}

int32_t hit_box(const TouchState *t, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // Compared in 64 bits: a position near the int32 limits must not overflow.
    int64_t x = t->x, y = t->y;
    return x + 2 > x1 && x - 2 < x2 && y + 2 > y1 && y - 2 < y2;
}
