// The battle's operations and what only the battle and the tools that predict it use.
#pragma once
#include <stdint.h>
#include "game/host/zol.h"
#include "game/state/battle_block.h"

// The ship's size, its travel and the charges' fall, shared with tools that predict the battle.
constexpr int32_t SHIP_W = 24; // the ship's picture and its box against shots
constexpr int32_t SHIP_H = 16;
constexpr int32_t SHIP_MAX_X = ZOL_SCREEN_W - SHIP_W; // the ship's left edge never passes this
constexpr int32_t SHIP_MAX_STEP = 3;                  // pixels a frame
constexpr int32_t CHARGE_SINK = 5;                    // pixels a frame
constexpr int32_t SEA_FLOOR_Y = 298;                  // a charge below this bursts on the floor

// The field and what moves on it.
constexpr int32_t SURFACE_Y = 100;      // the surface line: above it is air, below it the sea
constexpr int32_t HOPPER_FLOOR_Y = 290; // where hoppers rest and start
constexpr int32_t CHARGE_W = 8;         // a charge's picture and hit box
constexpr int32_t CHARGE_H = 16;
constexpr int32_t CHARGE_DROP_DX = 8; // a dropped charge starts here from the ship's corner
constexpr int32_t CHARGE_DROP_DY = 16;
constexpr int32_t RELOAD_PASSES = 60; // a submarine's or an aircraft's passes between two shots

enum EnemyType : int32_t {
    ENEMY_SUBMARINE_WEST = 0,
    ENEMY_SUBMARINE_EAST = 1,
    ENEMY_AIRCRAFT_WEST = 2,
    ENEMY_AIRCRAFT_EAST = 3,
    ENEMY_LEAPER_WEST = 4,
    ENEMY_LEAPER_EAST = 5,
    ENEMY_HOPPER_WEST = 6,
    ENEMY_HOPPER_EAST = 7,
    ENEMY_TYPES = 8,
};

enum ShotType : int32_t {
    SHOT_TORPEDO = 0,
    SHOT_BOMB = 1,
    SHOT_HOMING = 2,
    SHOT_TYPES = 3,
};

using BehaviourFn = int32_t (*)(Actor *);

// Clears the slot and sets it live at (x, y) with its sheet-0 picture.
void place_actor(Actor *a, int32_t type, int32_t x, int32_t y, int32_t u, int32_t v, int32_t w, int32_t h);

// Battle hit boxes are open rectangles: boxes that only touch do not overlap. All four comparisons
// are made (&, not &&): they cost less than the branches between them, which nothing predicts.
inline bool boxes_overlap(int32_t ax, int32_t ay, int32_t aw, int32_t ah, int32_t bx, int32_t by, int32_t bw,
                          int32_t bh) {
    return (ax < bx + bw) & (bx < ax + aw) & (ay < by + bh) & (by < ay + ah);
}

// The pools are mostly free, so a sweep looks at eight slots at once and passes over them when none
// is live, then calls visit on each live one in index order. A group is looked at when the sweep
// reaches it: a slot that the sweep itself fills ahead of where it is (a chained explosion) is
// still visited in the same pass.
constexpr int32_t SWEEP_GROUP = 8;

template <typename T, int32_t N, typename Visit> inline void sweep_live(T (&pool)[N], int32_t T::*live, Visit visit) {
    static_assert(N % SWEEP_GROUP == 0, "a pool is swept in whole groups");
    for (T *group = pool; group != pool + N; group += SWEEP_GROUP) {
        int32_t any = 0;
#pragma GCC unroll 8
        for (int32_t k = 0; k < SWEEP_GROUP; k++) {
            any |= group[k].*live;
        }
        if (any == 0) {
            continue;
        }
        for (T *slot = group; slot != group + SWEEP_GROUP; slot++) {
            if (slot->*live != 0) {
                visit(*slot);
            }
        }
    }
}

// Battle state and reset.
void reset_battle(void);
void step_level(void);
void add_level_timer(int32_t n);

// Battle frame and the player's weapon.
int32_t scene_battle(void);
void drop_charge(int32_t x, int32_t y);
int32_t demo_entry(int32_t n);
void update_charges(void);
// The charges sinking as the shot or the enemy sweep begins, in slot order: the sweeps only use
// charges up, so each shot or enemy is tested against these alone (and each one's active flag),
// and only when it meets the box around them all. They sink in a narrow column below the ship.
struct LiveCharges {
    Charge *slot[CHARGE_SLOTS];
    int32_t count;
    int32_t x, y, w, h; // the box around them, when count > 0
};
LiveCharges live_charges(void);
inline bool near_live_charges(const LiveCharges &live, const Actor *a) {
    return live.count > 0 && boxes_overlap(a->x, a->y, a->w, a->h, live.x, live.y, live.w, live.h);
}
void run_spawn_schedule(void);

// The ship: its picture and bobbing, steering towards a target x, and the
// move with its wake and sound. steer_ship returns the step for move_ship.
void update_ship(void);
int32_t steer_ship(int32_t target_x);
void move_ship(int32_t step);

// Particles and explosions.
void spawn_particle(int32_t ramp, int32_t x, int32_t y, int32_t vx, int32_t vy);
void update_particles(void);
void spawn_explosion(int32_t x, int32_t y);
void update_explosions(void);
// The water thrown up where something breaks the surface: count particles of
// ramp 3 flying up and sideways from (x, y), two draws each.
void spawn_splash(int32_t count, int32_t x, int32_t y);
// The splash of a shot at (s->x + 4, s->y + dy) with its sound.
void splash_shot(const Actor *s, int32_t dy);
// A rising shot's splash, once, on the first pass above the surface line.
void rise_through_surface(Actor *s);
// (g_hits - g_misses) div 8 + 1, uncapped: the bonus gauge's length and,
// capped at 16, the bonus of every explosion's award.
int32_t hit_margin(void);

// Enemies.
// An enemy heading dir (-1 west, +1 east) has wholly left the screen. Without a branch on dir: one
// function runs both directions of a kind, enemy after enemy.
inline bool has_left_screen(const Actor *e, int32_t dir) {
    return ((dir < 0) & (e->x < -e->w)) | ((dir > 0) & (e->x > ZOL_SCREEN_W));
}
// One of the two pixel columns from x lies over (or under) the ship, and the ship is on the screen:
// when a submarine or an aircraft fires.
inline bool columns_over_ship(int32_t x) {
    return x < g_ship_x + SHIP_W && g_ship_x < x + 2 && g_ship_y + SHIP_H > 0 && g_ship_y < ZOL_SCREEN_H;
}
void spawn_enemy(int32_t type, int32_t x, int32_t y);
void update_enemies(void);
extern const BehaviourFn enemy_behaviour[ENEMY_TYPES];
int32_t submarine_west_behaviour(Actor *e);
int32_t submarine_east_behaviour(Actor *e);
int32_t aircraft_west_behaviour(Actor *e);
int32_t aircraft_east_behaviour(Actor *e);
int32_t leaper_west_behaviour(Actor *e);
int32_t leaper_east_behaviour(Actor *e);
int32_t hopper_west_behaviour(Actor *e);
int32_t hopper_east_behaviour(Actor *e);

// Enemy shots.
void spawn_shot(int32_t type, int32_t x, int32_t y, int32_t param, int32_t timer, int32_t state);
void update_shots(void);
extern const BehaviourFn shot_behaviour[SHOT_TYPES];
int32_t torpedo_behaviour(Actor *s);
int32_t bomb_behaviour(Actor *s);
int32_t homing_behaviour(Actor *s);
