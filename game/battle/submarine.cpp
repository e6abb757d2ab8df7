// Submarines: cruise with propeller and bubbles, firing torpedoes up at the ship overhead.
#include "game/battle/battle.h"
#include "game/host/zol.h"
#include "game/state/arith.h"

constexpr int32_t ENGINE_LIMIT = 2047;

// What tells the two headings apart; dir is -1 westbound, +1 eastbound.
struct SubmarineForm {
    int32_t dir;
    int32_t propeller_u;
    int32_t propeller_dx;
    int32_t bubble_dx;
    bool chugs_on_propeller; // plays the engine sound each propeller turn
    bool torpedo_speeds_up;  // torpedo speed rises with the level
};

static const SubmarineForm SUBMARINE_WEST = {-1, 192, 22, 26, true, true};
static const SubmarineForm SUBMARINE_EAST = {+1, 224, -6, -2, false, false};

static int32_t run_submarine(Actor *e, const SubmarineForm &f) {
    if (has_left_screen(e, f.dir)) {
        add_level_timer(50);
        return 0;
    }
    if (f.chugs_on_propeller && e->timer == 0) {
        zol_eff(ZOL_EFF_SUBMARINE);
    }
    e->timer = (e->timer + 1) % 16;
    zol_putSP(0, f.propeller_u + 8 * (e->timer / 4), 80, 8, 16, e->x + f.propeller_dx, e->y);

    const int32_t r1 = zol_rand();
    const int32_t r2 = zol_rand();
    const int32_t r3 = zol_rand();
    spawn_particle(3, e->x + f.bubble_dx, e->y + (r3 % 16), -f.dir * (r2 % 512), (r1 % 128) - 64);

    e->fx = wrap_add(e->fx, f.dir * e->param);

    // Fires when one of its two middle columns lies under the ship.
    if (e->state == 0) {
        if (columns_over_ship(e->x + 12)) {
            const int32_t speed = f.torpedo_speeds_up ? 300 + 16 * g_level : 300;
            spawn_shot(SHOT_TORPEDO, e->x + 8, e->y - 4, speed, 0, 0);
            e->state = RELOAD_PASSES;
        }
    } else {
        e->state -= 1;
    }

    e->extra += e->param;
    if (e->extra > ENGINE_LIMIT) {
        e->extra = 0;
        zol_eff(ZOL_EFF_SUBMARINE);
    }
    return 1;
}

int32_t submarine_west_behaviour(Actor *e) { return run_submarine(e, SUBMARINE_WEST); }
int32_t submarine_east_behaviour(Actor *e) { return run_submarine(e, SUBMARINE_EAST); }
