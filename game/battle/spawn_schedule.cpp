// The spawn schedule of every hundredth battle frame: which enemies join, by level.
#include "game/battle/battle.h"
#include "game/host/zol.h"

// One test of a chain: passes when the level is above level_above and a
// draw mod 100 is below chance. The draw is made only once the level passes.
struct ChainTest {
    int32_t level_above;
    int32_t chance;
};

static bool chain_passes(const ChainTest (&chain)[3]) {
    for (const ChainTest &test : chain) {
        if (g_level > test.level_above && zol_rand() % 100 < test.chance) {
            return true;
        }
    }
    return false;
}

static const ChainTest AIRCRAFT_CHAIN[3] = {{6, 35}, {3, 30}, {0, 20}};
static const ChainTest HOPPER_CHAIN[3] = {{9, 30}, {6, 30}, {4, 20}};
static const ChainTest LEAPER_CHAIN[3] = {{4, 90}, {3, 60}, {2, 30}};

static void spawn_aircraft(void) {
    const int32_t side = zol_rand();
    const int32_t height = zol_rand();
    if (side % 100 < 50) {
        spawn_enemy(ENEMY_AIRCRAFT_WEST, ZOL_SCREEN_W, 12 + height % 24);
    } else {
        spawn_enemy(ENEMY_AIRCRAFT_EAST, -16, 12 + height % 24);
    }
}

static void spawn_hopper(void) {
    if (zol_rand() % 100 < 50) {
        spawn_enemy(ENEMY_HOPPER_WEST, ZOL_SCREEN_W, HOPPER_FLOOR_Y);
    } else {
        spawn_enemy(ENEMY_HOPPER_EAST, -16, HOPPER_FLOOR_Y);
    }
}

// Each spawn_enemy draws for itself after the draw of its height.
static void spawn_leaper_pair(void) {
    const int32_t west_depth = zol_rand();
    spawn_enemy(ENEMY_LEAPER_WEST, ZOL_SCREEN_W, 128 + west_depth % 48);
    const int32_t east_depth = zol_rand();
    spawn_enemy(ENEMY_LEAPER_EAST, -16, 128 + east_depth % 48);
}

static void spawn_submarine_pair(void) {
    const int32_t west_depth = zol_rand();
    spawn_enemy(ENEMY_SUBMARINE_WEST, ZOL_SCREEN_W, 128 + west_depth % 152);
    const int32_t east_depth = zol_rand();
    spawn_enemy(ENEMY_SUBMARINE_EAST, -24, 128 + east_depth % 152);
}

void run_spawn_schedule(void) {
    if (chain_passes(AIRCRAFT_CHAIN)) {
        spawn_aircraft();
    }
    if (chain_passes(HOPPER_CHAIN)) {
        spawn_hopper();
    }
    if (g_level > 5) {
        spawn_leaper_pair();
    }
    if (chain_passes(LEAPER_CHAIN)) {
        spawn_leaper_pair();
    }
    spawn_submarine_pair();
}
