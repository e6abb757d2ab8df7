// The explosion ring: blasts that score, spark, and chain through the enemies in their core.
#include "game/battle/battle.h"
#include "game/host/zol.h"
#include "game/state/arith.h"
#include "game/state/state.h"

constexpr int32_t CHAIN_FIRST_AGE = 19;
constexpr int32_t CHAIN_LAST_AGE = 29;
constexpr int32_t EXPLOSION_END_AGE = 45;

int32_t hit_margin(void) { return wrap_sub(g_hits, g_misses) / 8 + 1; }

// The score is unsigned: an award that would take it below zero leaves 0.
static void award_points(int32_t award) {
    const int64_t score = (int64_t)g_score + award;
    g_score = score < 0 ? 0u : (uint32_t)score;
}

void spawn_explosion(int32_t x, int32_t y) {
    Explosion *e = &g_explosions[g_explosion_next];
    e->age = 1;
    e->x = x;
    e->y = y;
    g_explosion_next = (g_explosion_next + 1) & (EXPLOSION_SLOTS - 1);
    zol_eff(ZOL_EFF_EXPLOSION);
    if (g_attract == 0) {
        int32_t bonus = hit_margin();
        if (bonus > 16) {
            bonus = 16;
        }
        award_points(bonus + g_level);
    }
}

// Destroys every live enemy that meets the 32 x 32 core of explosion e.
static void chain_through_enemies(const Explosion *e) {
    sweep_live(g_enemies, &Actor::active, [e](Actor &a) {
        if (!boxes_overlap(e->x + 8, e->y + 8, 32, 32, a.x, a.y, a.w, a.h)) {
            return;
        }
        a.active = 0;
        g_hits = wrap_add(g_hits, 1);
        add_level_timer(20);
        spawn_explosion(a.x + (a.w - 48) / 2, a.y + (a.h - 48) / 2);
    });
}

void update_explosions(void) {
    sweep_live(g_explosions, &Explosion::age, [](Explosion &e) {
        const int32_t cell = e.age / 3;
        const int32_t u = 48 * (cell % 5);
        const int32_t v = 48 * (cell / 5);
        e.y -= e.age & 1; // up a pixel on every odd age, without a branch on it
        const int32_t r1 = zol_rand();
        const int32_t r2 = zol_rand();
        spawn_particle(1, e.x + 24, e.y + 24, (r2 % 1024) - 512, (r1 % 1024) - 512);
        zol_putSP(1, u, v, 48, 48, e.x, e.y);
        e.age += 1;
        if (e.age >= CHAIN_FIRST_AGE && e.age <= CHAIN_LAST_AGE) {
            chain_through_enemies(&e);
        } else if (e.age >= EXPLOSION_END_AGE) {
            e.age = 0;
        }
    });
}
