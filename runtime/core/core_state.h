// The runtime core's machine state, shared by its source files, and the recorder hook.
#pragma once
#include <stdint.h>
#include <vector>
#include "runtime/core/runtime.h"

constexpr int32_t RT_PIXELS = RT_SCREEN_W * RT_SCREEN_H;

struct TouchReading {
    int32_t pressed, x, y, dx, dy;
};

// Every member is listed in runtime/snapshot/state_table.cpp, as saved or as wiring.
struct CoreState {
    uint8_t background[RT_PIXELS];
    int16_t sprites[RT_PIXELS];
    uint8_t sheets[RT_SHEETS][RT_SHEET_SIZE * RT_SHEET_SIZE];
    uint8_t palette[256 * 3];

    const uint8_t *demo;
    int32_t demo_size;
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

// Notes one host call while recording is on; a single test when it is off.
template <typename... Args> inline void core_note(RtOp op, int32_t result, Args... args) {
    if (!g_core.recording) [[likely]] {
        return;
    }
    const int32_t list[] = {0, static_cast<int32_t>(args)...};
    core_record_call(op, result, list + 1, static_cast<int32_t>(sizeof...(args)));
}

// Notes one drawing or sound call; false when output is off, and the call is then done: it
// changes nothing, so the module's calls, draws and the state they read run the same way.
template <typename... Args> inline bool core_output(RtOp op, Args... args) {
    core_note(op, 0, args...);
    return !g_core.output_off;
}

void core_latch_touch(void);
void core_restart_random(void);
