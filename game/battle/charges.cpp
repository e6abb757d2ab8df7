// The player's depth charges: the drop below the ship and the sinking sweep.
#include "game/battle/battle.h"
#include "game/host/zol.h"
#include "game/state/arith.h"

constexpr int32_t FLOOR_BURST = 64;

void drop_charge(int32_t x, int32_t y) {
    Charge *c = &g_charges[g_charge_next];
    if (c->active != 0) {
        return;
    }
    c->active = 1;
    c->x = x;
    c->y = y;
    g_charge_next = (g_charge_next + 1) & (CHARGE_SLOTS - 1);
    zol_eff(ZOL_EFF_CHARGE_DROP);
    add_level_timer(5);
}

LiveCharges live_charges(void) {
    LiveCharges live = {};
    for (Charge &k : g_charges) {
        if (k.active != 0) {
            live.slot[live.count++] = &k;
        }
    }
    return live;
}

// A charge that met nothing bursts on the floor and lowers later bonuses.
static void burst_on_floor(Charge *c) {
    for (int32_t i = 0; i < FLOOR_BURST; i++) {
        const int32_t r1 = zol_rand();
        const int32_t r2 = zol_rand();
        spawn_particle(1, c->x + 4, c->y + 5, (r2 % 1024) - 512, -(r1 % 1024));
    }
    g_misses = wrap_add(g_misses, 1);
    add_level_timer(200);
    c->active = 0;
    zol_eff(ZOL_EFF_CHARGE_BURST);
}

void update_charges(void) {
    for (Charge &c : g_charges) {
        if (c.active == 0) {
            continue;
        }
        const int32_t r1 = zol_rand();
        const int32_t r2 = zol_rand();
        spawn_particle(3, c.x + 4, c.y, (r2 % 512) - 256, (r1 % 256) - 256);
        zol_putSP(0, 96, 80, CHARGE_W, CHARGE_H, c.x, c.y);
        c.y += CHARGE_SINK;
        if (c.y > SEA_FLOOR_Y) {
            burst_on_floor(&c);
        }
    }
}
