// The touch panel: the driver sets it, each frame latches one reading, zol_touch reports it.
#include "game/host/zol.h"
#include "runtime/core/core_state.h"

void rt_set_touch(int32_t pressed, int32_t x, int32_t y) {
    g_core.panel_pressed = pressed != 0;
    g_core.panel_x = x;
    g_core.panel_y = y;
}

int32_t rt_touch_pressed(void) { return g_core.panel_pressed; }

namespace {
int32_t movement(int32_t now, int32_t before) {
    return static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(before));
}
} // namespace

// Movement counts only between two touched frames. A released panel keeps
// the last touched position, the place where the finger left the screen.
void core_latch_touch(void) {
    const TouchReading before = g_core.reading;
    TouchReading &now = g_core.reading;
    if (g_core.panel_pressed) {
        now = {1, g_core.panel_x, g_core.panel_y, 0, 0};
        if (before.pressed) {
            now.dx = movement(now.x, before.x);
            now.dy = movement(now.y, before.y);
        }
    } else {
        now = {0, before.x, before.y, 0, 0};
    }
}

extern "C" void zol_touch(int32_t *pressed, int32_t *x, int32_t *y, int32_t *dx, int32_t *dy) {
    const TouchReading &r = g_core.reading;
    core_note(RT_OP_TOUCH, r.pressed);
    if (pressed)
        *pressed = r.pressed;
    if (x)
        *x = r.x;
    if (y)
        *y = r.y;
    if (dx)
        *dx = r.dx;
    if (dy)
        *dy = r.dy;
}
