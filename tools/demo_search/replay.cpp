// The demo play run in-process: one battle frame per input, with snapshots to branch from.
#include "tools/demo_search/replay.h"

#include <string.h>
#include "game/scene/scene.h"
#include "runtime/core/runtime.h"

namespace {

// The single frame of input that the next battle frame reads, at its own index.
uint8_t g_input[2 * DEMO_FRAMES];

} // namespace

void replay_begin(void) {
    rt_reset();
    rt_set_recording(0);
    memset(g_input, 0, sizeof g_input);
    g_demo = g_input;
    g_demo_size = sizeof g_input;
    g_attract = 1;
    g_scene = SCENE_BATTLE;
    reset_battle();
}

void replay_frame(int16_t v) {
    const int32_t n = g_frame;
    if (n < DEMO_FRAMES) {
        g_input[2 * n] = (uint8_t)(v & 0xFF);
        g_input[2 * n + 1] = (uint8_t)((uint16_t)v >> 8);
    }
    scene_battle();
}

void replay_save(BattleSnapshot *s) {
    memcpy(&s->battle, &g_battle, sizeof g_battle);
    s->rand_state = rt_rand_state();
}

void replay_restore(const BattleSnapshot *s) {
    memcpy(&g_battle, &s->battle, sizeof g_battle);
    rt_set_rand_state(s->rand_state);
    g_scene = SCENE_BATTLE;
}
