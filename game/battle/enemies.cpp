// The enemy ring: spawner, behaviour table, and the sweep with charge hits and ship contact.
#include "game/battle/battle.h"
#include "game/host/zol.h"
#include "game/state/arith.h"

// The picture each type is spawned with, all in sheet 0.
struct EnemyLook {
    int32_t u, v, w, h;
};

static const EnemyLook ENEMY_LOOKS[ENEMY_TYPES] = {
    // u    v   w   h
    {48, 80, 24, 16},   // ENEMY_SUBMARINE_WEST
    {72, 80, 24, 16},   // ENEMY_SUBMARINE_EAST
    {112, 80, 16, 16},  // ENEMY_AIRCRAFT_WEST
    {144, 80, 16, 16},  // ENEMY_AIRCRAFT_EAST
    {0, 96, 16, 16},    // ENEMY_LEAPER_WEST
    {128, 96, 16, 16},  // ENEMY_LEAPER_EAST
    {152, 112, 16, 16}, // ENEMY_HOPPER_WEST
    {152, 112, 16, 16}, // ENEMY_HOPPER_EAST
};

const BehaviourFn enemy_behaviour[ENEMY_TYPES] = {
    submarine_west_behaviour, // ENEMY_SUBMARINE_WEST
    submarine_east_behaviour, // ENEMY_SUBMARINE_EAST
    aircraft_west_behaviour,  // ENEMY_AIRCRAFT_WEST
    aircraft_east_behaviour,  // ENEMY_AIRCRAFT_EAST
    leaper_west_behaviour,    // ENEMY_LEAPER_WEST
    leaper_east_behaviour,    // ENEMY_LEAPER_EAST
    hopper_west_behaviour,    // ENEMY_HOPPER_WEST
    hopper_east_behaviour,    // ENEMY_HOPPER_EAST
};

constexpr int32_t SPARKS_PER_KILL = 35;

// Only the eight types exist; any other number makes nothing, so the sweep
// can index its table with every stored type.
void spawn_enemy(int32_t type, int32_t x, int32_t y) {
    if (type < 0 || type >= ENEMY_TYPES) {
        return;
    }
    Actor *e = &g_enemies[g_enemy_next];
    const EnemyLook &look = ENEMY_LOOKS[type];
    place_actor(e, type, x, y, look.u, look.v, look.w, look.h);
    if (type == ENEMY_SUBMARINE_WEST || type == ENEMY_SUBMARINE_EAST) {
        e->param = (zol_rand() % 512) + 128;
    } else if (type == ENEMY_LEAPER_WEST || type == ENEMY_LEAPER_EAST) {
        const int32_t r1 = zol_rand();
        const int32_t r2 = zol_rand();
        e->param = r1 % 256;
        e->timer = (r2 % 64) + 30;
    }
    g_enemy_next = (g_enemy_next + 1) & (ENEMY_SLOTS - 1);
}

// The first live charge on the enemy destroys it with an explosion centred
// on the enemy and a burst of sparks from the charge.
static void hit_by_charges(Actor *e, const LiveCharges &live) {
    if (!near_live_charges(live, e)) {
        return;
    }
    for (int32_t i = 0; i < live.count; i++) {
        Charge &k = *live.slot[i];
        if (k.active == 0 || !boxes_overlap(e->x, e->y, e->w, e->h, k.x, k.y, CHARGE_W, CHARGE_H)) {
            continue;
        }
        k.active = 0;
        e->active = 0;
        add_level_timer(10);
        g_hits = wrap_add(g_hits, 1);
        spawn_explosion(e->x + (e->w - 48) / 2, e->y + (e->h - 48) / 2);
        for (int32_t i = 0; i < SPARKS_PER_KILL; i++) {
            const int32_t r1 = zol_rand();
            const int32_t r2 = zol_rand();
            spawn_particle(6, k.x + 4, k.y + 8, (r2 % 512) - 256, (r1 % 512) - 256);
        }
        return;
    }
}

void update_enemies(void) {
    const LiveCharges live = live_charges();
    sweep_live(g_enemies, &Actor::active, [&live](Actor &e) {
        if (enemy_behaviour[e.type](&e) == 0) {
            e.active = 0;
            return;
        }
        zol_putSP(e.bank, e.u, e.v, e.w, e.h, e.x, e.y);
        hit_by_charges(&e, live);
        // Even an enemy that a charge has just destroyed still reaches the ship.
        if (g_death == 0 && boxes_overlap(g_ship_x + 4, g_ship_y + 4, 16, 8, e.x, e.y, e.w, e.h)) {
            g_death = 1;
        }
        e.x = e.fx >> 8;
        e.y = e.fy >> 8;
    });
}
