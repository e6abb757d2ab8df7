// Where the picture sits in the window (whole-pixel scale, centred) and window-to-screen mapping.
#pragma once
#include <stdint.h>

constexpr int32_t VIEW_MIN_AUTO_SCALE = 2; // the first window is never smaller than twice the screen
constexpr int32_t VIEW_MAX_SCALE = 16;

struct Viewport {
    int32_t x, y;  // top-left of the picture in the window, negative when the window is too small
    int32_t scale; // window pixels per screen pixel, at least 1
};

// The largest whole scale at which the picture fits an area (the usable desktop), at least
// VIEW_MIN_AUTO_SCALE and at most VIEW_MAX_SCALE.
int32_t pick_window_scale(int32_t area_w, int32_t area_h);

// A scale asked for, lowered to the largest whole scale whose window fits the area, but at least 1.
int32_t fit_window_scale(int32_t wanted, int32_t area_w, int32_t area_h);

// The picture in a window of that size: the largest whole scale that fits (1 when none does),
// centred.
Viewport fit_viewport(int32_t window_w, int32_t window_h);

// A window position as a screen pixel; positions outside the picture map to screen positions
// outside 0..239 / 0..319, as a touch panel larger than the picture would report them.
void window_to_screen(const Viewport &view, int32_t wx, int32_t wy, int32_t *sx, int32_t *sy);
