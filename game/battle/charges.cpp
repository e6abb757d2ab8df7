// The player's depth charges: the drop below the ship and the sinking sweep.
#include <algorithm>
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

// Every slot is written and only a live one counted: no branch on which charges are sinking.
LiveCharges live_charges(void) {
    LiveCharges live = {};
    for (Charge &k : g_charges) {
        live.slot[live.count] = &k;
        live.count += k.active != 0;
    }
    if (live.count > 0) {
        int32_t x0 = live.slot[0]->x, x1 = x0, y0 = live.slot[0]->y, y1 = y0;
        for (int32_t i = 1; i < live.count; i++) {
            x0 = std::min(x0, live.slot[i]->x);
            x1 = std::max(x1, live.slot[i]->x);
            y0 = std::min(y0, live.slot[i]->y);
            y1 = std::max(y1, live.slot[i]->y);
        }
        live.x = x0;
        live.y = y0;
        live.w = x1 - x0 + CHARGE_W;
        live.h = y1 - y0 + CHARGE_H;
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
