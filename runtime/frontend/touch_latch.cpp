// Press, drag and release events folded into one touch-panel reading per game frame.
#include "runtime/frontend/touch_latch.h"

void latch_press(TouchLatch *latch, int32_t x, int32_t y) {
    latch->down = 1;
    latch->pending = 1;
    latch->x = x;
    latch->y = y;
}

void latch_move(TouchLatch *latch, int32_t x, int32_t y) {
    if (!latch->down)
        return;
    latch->x = x;
    latch->y = y;
}

void latch_release(TouchLatch *latch) { latch->down = 0; }

TouchSample latch_take(TouchLatch *latch) {
    const TouchSample sample{latch->down || latch->pending ? 1 : 0, latch->x, latch->y};
    latch->pending = 0;
    return sample;
}
