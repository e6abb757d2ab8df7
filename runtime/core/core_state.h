// The runtime core's machine state, shared by its source files, and the recorder hook.
#pragma once
#include <stdint.h>
#include <vector>
#include "runtime/core/runtime.h"

constexpr int32_t RT_PIXELS = RT_SCREEN_W * RT_SCREEN_H;

struct TouchReading {
    int32_t pressed, x, y, dx, dy;
};

// The columns of one band of sprite-layer rows drawn on since it was last emptied; lo > hi when
// none. A band of rows costs a copy one note where a row each would cost it one a row; emptying a
// band's span on rows nothing was drawn on is harmless.
struct DrawnSpan {
    int16_t lo, hi;
};
constexpr int32_t RT_DRAWN_BAND = 8; // rows to a band
static_assert(RT_SCREEN_H % RT_DRAWN_BAND == 0);

// Every member is listed in runtime/snapshot/state_table.cpp, as saved or as wiring.
struct CoreState {
    uint8_t background[RT_PIXELS];
    int16_t sprites[RT_PIXELS];
    DrawnSpan drawn[RT_SCREEN_H / RT_DRAWN_BAND]; // what the next frame must empty: only what was drawn
    uint8_t sheets[RT_SHEETS][RT_SHEET_SIZE * RT_SHEET_SIZE];
    uint8_t palette[256 * 3];

    const uint8_t *demo;
    int32_t demo_size;
    // The demo data's checksum, worked out by the first snapshot that needs it; a new demo clears it.
    int32_t demo_hashed;
    uint64_t demo_hash;
    RtSound sound;
    int32_t muted;

    // The panel as the driver last set it, and the reading latched for the frame.
    int32_t panel_pressed, panel_x, panel_y;
    TouchReading reading;

    uint64_t rand_state;

    RtModule module;
    int32_t started, ended, paused;
    uint32_t frame_index;

    int32_t output_off; // drawing and sound operations return at once (rt_set_output)
    int32_t recording;
    int32_t draws;
    std::vector<RtCall> calls;
};

extern CoreState g_core;

void core_record_call(RtOp op, int32_t result, const int32_t *args, int32_t argc);

// Records one host call, out of line so that the operations themselves stay small.
template <typename... Args> [[gnu::noinline, gnu::cold]] void core_record(RtOp op, int32_t result, Args... args) {
    const int32_t list[] = {0, static_cast<int32_t>(args)...};
    core_record_call(op, result, list + 1, static_cast<int32_t>(sizeof...(args)));
}

// Notes one host call while recording is on; a single test when it is off.
template <typename... Args> inline void core_note(RtOp op, int32_t result, Args... args) {
    if (g_core.recording) [[unlikely]] {
        core_record(op, result, args...);
    }
}

// Notes one drawing or sound call; false when output is off, and the call is then done: it
// changes nothing, so the module's calls, draws and the state they read run the same way.
template <typename... Args> inline bool core_output(RtOp op, Args... args) {
    core_note(op, 0, args...);
    return !g_core.output_off;
}

// A drawing or sound call with nothing to do: output off and nothing recorded, the verifier's
// case. The operations called thousands of times a frame test it first and keep their own work
// out of line, so that such a call is a test and a return.
inline bool core_quiet(void) { return g_core.output_off > g_core.recording; }

// Notes that the sprite layer's rows y0 to y1, columns x0 to x1 (on the screen, all included) may
// have been drawn on, so the next frame empties them.
inline void core_mark_drawn(int64_t y0, int64_t y1, int64_t x0, int64_t x1) {
    const uint64_t last = static_cast<uint64_t>(y1) / RT_DRAWN_BAND; // on the screen: no sign to round
    for (uint64_t b = static_cast<uint64_t>(y0) / RT_DRAWN_BAND; b <= last; b++) {
        DrawnSpan &d = g_core.drawn[b];
        if (x0 < d.lo) { // a band soon spans what is drawn on it: mostly no store at all
            d.lo = static_cast<int16_t>(x0);
        }
        if (x1 > d.hi) {
            d.hi = static_cast<int16_t>(x1);
        }
    }
}

// The same for a rectangle given by any two corners, clipped to the screen.
inline void core_mark_drawn_box(int64_t xa, int64_t ya, int64_t xb, int64_t yb) {
    const int64_t x0 = xa < xb ? xa : xb, x1 = xa < xb ? xb : xa;
    const int64_t y0 = ya < yb ? ya : yb, y1 = ya < yb ? yb : ya;
    const int64_t l = x0 < 0 ? 0 : x0, r = x1 >= RT_SCREEN_W ? RT_SCREEN_W - 1 : x1;
    const int64_t t = y0 < 0 ? 0 : y0, b = y1 >= RT_SCREEN_H ? RT_SCREEN_H - 1 : y1;
    if (l <= r && t <= b) {
        core_mark_drawn(t, b, l, r);
    }
}

// After the sprite layer was written whole (a restored snapshot): every row is emptied next.
void core_mark_all_drawn(void);

void core_latch_touch(void);
void core_restart_random(void);
