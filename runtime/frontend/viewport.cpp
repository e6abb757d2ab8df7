// Whole-pixel scaling, letterbox and window-to-screen mapping for the desktop player.
#include "runtime/frontend/viewport.h"
#include "runtime/core/runtime.h"

static int32_t largest_fit(int32_t w, int32_t h) {
    const int32_t sx = w / RT_SCREEN_W;
    const int32_t sy = h / RT_SCREEN_H;
    return sx < sy ? sx : sy;
}

int32_t pick_window_scale(int32_t area_w, int32_t area_h) {
    int32_t s = largest_fit(area_w, area_h);
    if (s < VIEW_MIN_AUTO_SCALE)
        s = VIEW_MIN_AUTO_SCALE;
    if (s > VIEW_MAX_SCALE)
        s = VIEW_MAX_SCALE;
    return s;
}

int32_t fit_window_scale(int32_t wanted, int32_t area_w, int32_t area_h) {
    const int32_t fits = largest_fit(area_w, area_h);
    if (wanted > fits)
        wanted = fits;
    return wanted < 1 ? 1 : wanted;
}

Viewport fit_viewport(int32_t window_w, int32_t window_h) {
    int32_t s = largest_fit(window_w, window_h);
    if (s < 1)
        s = 1;
    // Halving the spare room in 64 bits keeps odd and huge sizes exact.
    const int64_t x = (static_cast<int64_t>(window_w) - static_cast<int64_t>(RT_SCREEN_W) * s) / 2;
    const int64_t y = (static_cast<int64_t>(window_h) - static_cast<int64_t>(RT_SCREEN_H) * s) / 2;
    return Viewport{static_cast<int32_t>(x), static_cast<int32_t>(y), s};
}

// Division rounding towards minus infinity, so the pixel left of the picture is -1, not 0;
// results beyond the 32-bit range stop at its ends.
static int32_t floor_div(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        q -= 1;
    if (q < INT32_MIN)
        return INT32_MIN;
    if (q > INT32_MAX)
        return INT32_MAX;
    return static_cast<int32_t>(q);
}

void window_to_screen(const Viewport &view, int32_t wx, int32_t wy, int32_t *sx, int32_t *sy) {
    const int64_t s = view.scale > 0 ? view.scale : 1;
    *sx = floor_div(static_cast<int64_t>(wx) - view.x, s);
    *sy = floor_div(static_cast<int64_t>(wy) - view.y, s);
}
