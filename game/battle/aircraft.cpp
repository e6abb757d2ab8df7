// Aircraft: fly over the sea and drop a bomb when over the ship.
#include "game/battle/battle.h"
#include "game/host/zol.h"
#include "game/state/arith.h"

constexpr int32_t AIRCRAFT_SPEED = 300;

static int32_t run_aircraft(Actor *e, int32_t dir, int32_t first_u) {
    if (has_left_screen(e, dir)) {
        add_level_timer(10);
        return 0;
    }
    if (e->param == 0) {
        zol_eff(ZOL_EFF_AIRCRAFT);
    }
    e->param = (e->param + 1) % 16;
    e->u = first_u + 16 * (e->param / 8);

    // Bombs when one of its two middle columns lies over the ship.
    if (e->state == 0) {
        if (columns_over_ship(e->x + 8)) {
            spawn_shot(SHOT_BOMB, e->x + 4, e->y + 12, 300, 0, 0);
            e->state = RELOAD_PASSES;
        }
    } else {
        e->state -= 1;
    }
    e->fx = wrap_add(e->fx, dir * AIRCRAFT_SPEED);
    return 1;
}

int32_t aircraft_west_behaviour(Actor *e) { return run_aircraft(e, -1, 112); }
int32_t aircraft_east_behaviour(Actor *e) { return run_aircraft(e, +1, 144); }
