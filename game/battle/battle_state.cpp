// The battle block, its reset at the start of every battle, and the level counter.
#include <string.h>
#include "game/battle/battle.h"
#include "game/host/zol.h"
#include "game/save/save.h"
#include "game/state/arith.h"
#include "game/state/state.h"

BattleBlock g_battle;

constexpr int32_t LEVEL_FRAMES = 2500;

void reset_battle(void) {
    memset(&g_battle, 0, sizeof g_battle);
    g_ship_x = 108;
    g_slide_x = g_ship_x + 12;
    g_ship_y = 91;
    // Every battle starts at the head of the random sequence; the demo play depends on it.
    zol_rands();
    note_battle_start();
}

void step_level(void) {
    if (g_level >= LEVEL_MAX) {
        return;
    }
    g_level_timer = wrap_add(g_level_timer, 1);
    if (g_level_timer > LEVEL_FRAMES) {
        g_level_timer = 0;
        g_level += 1;
    }
}

// Events keep adding at level 15, where nothing resets the timer, so the sum wraps.
void add_level_timer(int32_t n) { g_level_timer = wrap_add(g_level_timer, n); }
