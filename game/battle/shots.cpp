// The enemy-shot ring: spawner, behaviour table, and the sweep with ship and charge hits.
#include "game/battle/battle.h"
#include "game/host/zol.h"
#include "game/state/arith.h"

// The picture and launch sound of each shot type, all 8 x 8 in sheet 0.
struct ShotLook {
    int32_t u, v, effect;
};

static const ShotLook SHOT_LOOKS[SHOT_TYPES] = {
    // u    v  effect
    {176, 80, ZOL_EFF_TORPEDO}, // SHOT_TORPEDO
    {176, 88, ZOL_EFF_BOMB},    // SHOT_BOMB
    {208, 72, ZOL_EFF_HOMING},  // SHOT_HOMING
};

const BehaviourFn shot_behaviour[SHOT_TYPES] = {
    torpedo_behaviour, // SHOT_TORPEDO
    bomb_behaviour,    // SHOT_BOMB
    homing_behaviour,  // SHOT_HOMING
};

// Only the three types exist; any other number makes nothing.
void spawn_shot(int32_t type, int32_t x, int32_t y, int32_t param, int32_t timer, int32_t state) {
    Actor *s = &g_shots[g_shot_next];
    if (s->active != 0 || type < 0 || type >= SHOT_TYPES) {
        return;
    }
    const ShotLook &look = SHOT_LOOKS[type];
    place_actor(s, type, x, y, look.u, look.v, 8, 8);
    s->param = param;
    s->timer = timer;
    s->state = state;
    zol_eff(look.effect);
    g_shot_next = (g_shot_next + 1) & (SHOT_SLOTS - 1);
}

constexpr int32_t SHOT_SPLASH = 30; // particles

void splash_shot(const Actor *s, int32_t dy) {
    spawn_splash(SHOT_SPLASH, s->x + 4, s->y + dy);
    zol_eff(ZOL_EFF_SPLASH);
}

void rise_through_surface(Actor *s) {
    if (s->state == 0 && s->y < SURFACE_Y) {
        splash_shot(s, 6);
        s->state = 1;
    }
}

// Every live charge on the shot is used up, each with its own explosion.
static void hit_by_charges(Actor *s, const LiveCharges &live) {
    if (!near_live_charges(live, s)) {
        return;
    }
    for (int32_t i = 0; i < live.count; i++) {
        Charge &k = *live.slot[i];
        if (k.active == 0 || !boxes_overlap(s->x, s->y, s->w, s->h, k.x, k.y, CHARGE_W, CHARGE_H)) {
            continue;
        }
        s->active = 0;
        k.active = 0;
        g_hits = wrap_add(g_hits, 1);
        add_level_timer(100);
        spawn_explosion(k.x - 20, k.y - 16);
    }
}

void update_shots(void) {
    const LiveCharges live = live_charges();
    sweep_live(g_shots, &Actor::active, [&live](Actor &s) {
        if (g_death == 0 && boxes_overlap(g_ship_x, g_ship_y, SHIP_W, SHIP_H, s.x, s.y, s.w, s.h)) {
            s.active = 0;
            g_death = 1;
            return;
        }
        hit_by_charges(&s, live);
        if (s.active == 0) {
            return;
        }
        if (shot_behaviour[s.type](&s) == 0) {
            s.active = 0;
            return;
        }
        zol_putSP(s.bank, s.u, s.v, s.w, s.h, s.x, s.y);
        s.x = s.fx >> 8;
        s.y = s.fy >> 8;
    });
}
