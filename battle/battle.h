// The battle block: records, pools, counters and the operations on them.
#pragma once
#include <stdint.h>

// An enemy or an enemy shot.
struct Actor {
    int32_t active;
    int32_t type;
    int32_t x, y;
    int32_t fx, fy;
    int32_t bank, u, v, w, h;
    int32_t param, timer, state, extra, phase;
};

struct Particle {
    int32_t life;
    int32_t color;
    int32_t x, y;
    int32_t fx, fy;
    int32_t vx, vy;
};

struct Charge {
    int32_t active;
    int32_t x, y;
};

struct Explosion {
    int32_t age;
    int32_t x, y;
};

// The ship's travel and the charges' fall, shared with tools that predict the battle.
constexpr int32_t SHIP_MAX_X = 216;   // the ship's left edge never passes this (24 wide, screen 240)
constexpr int32_t SHIP_MAX_STEP = 3;  // pixels a frame
constexpr int32_t CHARGE_SINK = 5;    // pixels a frame
constexpr int32_t SEA_FLOOR_Y = 298;  // a charge below this bursts on the floor

constexpr int32_t PARTICLE_SLOTS = 1024;
constexpr int32_t CHARGE_SLOTS = 8;
constexpr int32_t SHOT_SLOTS = 256;
constexpr int32_t ENEMY_SLOTS = 64;
constexpr int32_t EXPLOSION_SLOTS = 64;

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

// Everything reset_battle clears, in declaration order.
struct BattleBlock {
    uint16_t frame;
    int32_t level;
    int32_t level_timer;
    int32_t ship_x;
    int32_t ship_y;
    int32_t ship_dir;
    int32_t bob;
    int32_t touch_held;
    int32_t death;
    Particle particles[PARTICLE_SLOTS];
    int32_t particle_next;
    Charge charges[CHARGE_SLOTS];
    int32_t charge_next;
    Actor shots[SHOT_SLOTS];
    int32_t shot_next;
    Actor enemies[ENEMY_SLOTS];
    int32_t enemy_next;
    Explosion explosions[EXPLOSION_SLOTS];
    int32_t explosion_next;
    int32_t hits;
    int32_t misses;
    int32_t slide_x;
};

extern BattleBlock g_battle;

// The members under their own names.
inline uint16_t &g_frame = g_battle.frame;
inline int32_t &g_level = g_battle.level;
inline int32_t &g_level_timer = g_battle.level_timer;
inline int32_t &g_ship_x = g_battle.ship_x;
inline int32_t &g_ship_y = g_battle.ship_y;
inline int32_t &g_ship_dir = g_battle.ship_dir;
inline int32_t &g_bob = g_battle.bob;
inline int32_t &g_touch_held = g_battle.touch_held;
inline int32_t &g_death = g_battle.death;
inline Particle (&g_particles)[PARTICLE_SLOTS] = g_battle.particles;
inline int32_t &g_particle_next = g_battle.particle_next;
inline Charge (&g_charges)[CHARGE_SLOTS] = g_battle.charges;
inline int32_t &g_charge_next = g_battle.charge_next;
inline Actor (&g_shots)[SHOT_SLOTS] = g_battle.shots;
inline int32_t &g_shot_next = g_battle.shot_next;
inline Actor (&g_enemies)[ENEMY_SLOTS] = g_battle.enemies;
inline int32_t &g_enemy_next = g_battle.enemy_next;
inline Explosion (&g_explosions)[EXPLOSION_SLOTS] = g_battle.explosions;
inline int32_t &g_explosion_next = g_battle.explosion_next;
inline int32_t &g_hits = g_battle.hits;
inline int32_t &g_misses = g_battle.misses;
inline int32_t &g_slide_x = g_battle.slide_x;

using BehaviourFn = int32_t (*)(Actor *);

// Clears the slot and sets it live at (x, y) with its sheet-0 picture.
void place_actor(Actor *a, int32_t type, int32_t x, int32_t y, int32_t u, int32_t v, int32_t w, int32_t h);

// Battle hit boxes are open rectangles: boxes that only touch do not overlap.
inline bool boxes_overlap(int32_t ax, int32_t ay, int32_t aw, int32_t ah, int32_t bx, int32_t by, int32_t bw,
                          int32_t bh) {
    return ax < bx + bw && bx < ax + aw && ay < by + bh && by < ay + ah;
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
// (g_hits - g_misses) div 8 + 1, uncapped: the bonus gauge's length and,
// capped at 16, the bonus of every explosion's award.
int32_t hit_margin(void);

// Enemies.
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
