// One battle frame with every pool full, the call recording off.
#include <benchmark/benchmark.h>

#include "battle/battle.h"
#include "runtime/core/runtime.h"
#include "save/save.h"
#include "scene/scene.h"

namespace {

BattleBlock full_block;

// Fills every slot of every pool with a live object spread over the field,
// kept clear of the ship so that the frame runs its full course.
void fill_pools(void) {
    reset_battle();
    for (int32_t i = 0; i < PARTICLE_SLOTS; i++) {
        spawn_particle(i % 7, (i * 37) % 240, 112 + (i * 53) % 190, (i % 9) * 40 - 160, (i % 5) * 50 - 100);
    }
    for (int32_t i = 0; i < CHARGE_SLOTS; i++) {
        drop_charge(8 + 28 * i, 120 + 20 * i);
    }
    for (int32_t i = 0; i < SHOT_SLOTS; i++) {
        const int32_t type = i % SHOT_TYPES;
        const int32_t y = type == SHOT_BOMB ? 20 + i % 60 : 130 + i % 150;
        spawn_shot(type, (i * 29) % 232, y, type == SHOT_HOMING ? (i * 41) % 628 : 300, i % 70, 0);
    }
    for (int32_t i = 0; i < ENEMY_SLOTS; i++) {
        const int32_t type = i % ENEMY_TYPES;
        const int32_t y = type <= 1 ? 130 + i * 2 : type <= 3 ? 12 + i % 24 : type <= 5 ? 128 + i % 48 : 290;
        spawn_enemy(type, 16 + (i * 13) % 200, y);
    }
    for (int32_t i = 0; i < EXPLOSION_SLOTS; i++) {
        spawn_explosion((i * 31) % 200, 120 + (i * 17) % 150);
        g_explosions[i].age = 1 + i % 44;
    }
    g_frame = 50;
    full_block = g_battle;
}

void BM_BattleFrameAllPoolsFull(benchmark::State &state) {
    rt_reset();
    rt_set_recording(0);
    g_attract = 0;
    g_scene = SCENE_BATTLE;
    g_config = Config{0, 0, 1, 0};
    fill_pools();
    rt_set_touch(1, 200, 100);
    for (auto _ : state) {
        state.PauseTiming();
        g_battle = full_block;
        g_scene = SCENE_BATTLE;
        rt_begin_frame();
        state.ResumeTiming();
        scene_battle();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BattleFrameAllPoolsFull)->Unit(benchmark::kMicrosecond);

} // namespace
