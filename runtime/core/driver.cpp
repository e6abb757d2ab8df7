// The frame driver: starts a module, runs its loop or pause each frame, ends it.
#include "game/host/zol.h"
#include "game/state/game_view.h"
#include "runtime/core/core_state.h"
#include "runtime/core/vector_state.h"

int32_t rt_start(const RtModule *module) {
    if (!module) {
        return 0;
    }
    g_core.module = *module;
    g_core.started = 1;
    g_core.ended = 0;
    g_core.paused = 0;
    g_core.frame_index = 0;
    rt_begin_frame();
    return g_core.module.init ? g_core.module.init() : 0;
}

int32_t rt_game_view(GameView *out) {
    *out = GameView{};
    if (!g_core.module.view)
        return 0;
    g_core.module.view(out);
    return 1;
}

namespace {
void end_module(void) {
    g_core.ended = 1;
    if (g_core.module.term) {
        g_core.module.term();
    }
}
} // namespace

// A pause frame that returns -1 ends the module on the spot; any other
// result of loop or pause is ignored.
int32_t rt_frame(void) {
    if (!g_core.started || g_core.ended) {
        return 0;
    }
    rt_begin_frame();
    rt_clean_vector_state(); // after the layer's clear, which may have used them
    if (g_core.paused) {
        const int32_t result = g_core.module.pause ? g_core.module.pause() : 0;
        g_core.frame_index++;
        if (result == -1) {
            end_module();
            return 0;
        }
        return 1;
    }
    if (g_core.module.loop) {
        g_core.module.loop();
    }
    g_core.frame_index++;
    return 1;
}

void rt_stop(void) {
    if (g_core.started && !g_core.ended) {
        end_module();
    }
}

int32_t rt_ended(void) { return g_core.ended; }

uint32_t rt_frame_index(void) { return g_core.frame_index; }

void rt_request_pause(void) { g_core.paused = 1; }

int32_t rt_paused(void) { return g_core.paused; }

// The choice between loop and pause is made as a frame begins, so a change
// here shows from the next frame.
extern "C" void zol_setPause(int32_t p) {
    core_note(RT_OP_SETPAUSE, 0, p);
    g_core.paused = p != 0;
}
