// Homing shots: launched sideways by hoppers, they steer towards the ship, then fly straight.
#include "game/battle/battle.h"
#include "game/host/zol.h"
#include "game/state/arith.h"

constexpr int32_t STEER_PASSES = 80;
constexpr int32_t TURN = 10;
constexpr int32_t FULL_TURN = 628;

// Turns the heading by the shorter way towards the ship: t is the angle
// from the ship to the shot, so the ship lies at t + half a turn.
static void steer_towards_ship(Actor *s) {
    const int32_t t = zol_kkd2rad(zol_kkd(g_ship_x + 12, g_ship_y + 8, s->x + 4, wrap_add(s->y, 4)));
    int32_t d1 = t - s->param;
    if (d1 == 0) {
        return;
    }
    int32_t d2 = s->param - t;
    if (d1 < 0) {
        d1 += FULL_TURN;
    }
    if (d2 < 0) {
        d2 += FULL_TURN;
    }
    s->param += d1 < d2 ? -TURN : TURN;
}

// Nothing removes a shot below the screen, so its position wraps.
int32_t homing_behaviour(Actor *s) {
    if (s->x < -8 || s->x > ZOL_SCREEN_W || s->y < -8) {
        return 0;
    }
    if (s->timer & 1) {
        spawn_particle(1, s->x + 4, wrap_add(s->y, 4), 0, 0);
    }
    rise_through_surface(s);
    s->timer = wrap_add(s->timer, 1);
    if (s->timer % 3 == 0) {
        s->u = s->u == 208 ? 216 : 208;
    }
    if (s->timer < STEER_PASSES && s->timer % 4 == 0) {
        steer_towards_ship(s);
    }
    s->fx = wrap_add(s->fx, 3 * zol_sin(s->param));
    s->fy = wrap_add(s->fy, 3 * zol_cos(s->param));
    return 1;
}
