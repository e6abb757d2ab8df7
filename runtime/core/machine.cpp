// The machine state itself, power-on reset and the start of each frame.
#include <cstring>
#include "runtime/core/core_state.h"

CoreState g_core;

namespace {
// Every byte of an empty sprite pixel is 0xFF, so one fill empties a span. Only the spans drawn
// on since the last emptying are filled: most frames draw on a small part of the layer.
static_assert(RT_SPRITE_EMPTY == -1);
constexpr int32_t RT_BANDS = RT_SCREEN_H / RT_DRAWN_BAND;
constexpr size_t RT_BAND_BYTES = RT_DRAWN_BAND * RT_SCREEN_W * sizeof(int16_t);
inline bool whole(const DrawnSpan &d) { return d.lo == 0 && d.hi == RT_SCREEN_W - 1; }
void clear_sprites(void) {
    for (int32_t b = 0; b < RT_BANDS;) {
        const DrawnSpan d = g_core.drawn[b];
        int16_t *row = g_core.sprites + b * RT_DRAWN_BAND * RT_SCREEN_W + d.lo;
        int32_t next = b + 1;
        if (whole(d)) { // with the whole bands after it, one fill (a full battle has most bands whole)
            for (; next < RT_BANDS && whole(g_core.drawn[next]); next++) {
            }
            std::memset(row, 0xFF, (next - b) * RT_BAND_BYTES);
        } else if (d.lo <= d.hi) {
            const size_t bytes = (d.hi - d.lo + 1) * sizeof(int16_t);
            for (int32_t y = 0; y < RT_DRAWN_BAND; y++, row += RT_SCREEN_W) {
                std::memset(row, 0xFF, bytes);
            }
        }
        for (; b < next; b++) {
            g_core.drawn[b] = {RT_SCREEN_W, -1};
        }
    }
}
} // namespace

void core_mark_all_drawn(void) { core_mark_drawn(0, RT_SCREEN_H - 1, 0, RT_SCREEN_W - 1); }

// Clears what a module run leaves behind; the sheets, the palette, the demo
// data and the sound hook are the machine's wiring and stay as set.
void rt_reset(void) {
    std::memset(g_core.background, 0, sizeof g_core.background);
    core_mark_all_drawn();
    clear_sprites();
    g_core.muted = 0;
    g_core.panel_pressed = g_core.panel_x = g_core.panel_y = 0;
    g_core.reading = {};
    core_restart_random();
    g_core.module = {};
    g_core.started = g_core.ended = g_core.paused = 0;
    g_core.frame_index = 0;
    g_core.recording = 0;
    g_core.draws = 0;
    g_core.calls.clear();
}

void rt_set_output(int32_t on) { g_core.output_off = !on; }

int32_t rt_output(void) { return !g_core.output_off; }

void rt_begin_frame(void) {
    if (!g_core.output_off) { // with output off nothing is drawn there
        clear_sprites();
    }
    g_core.calls.clear();
    g_core.draws = 0;
    core_latch_touch();
}

namespace {
// The sprite layer starts empty even before the first rt_reset.
struct PowerOn {
    PowerOn() { rt_reset(); }
} power_on;
} // namespace
