// The battle block: its records, pools and counters, and the names that refer into it.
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

constexpr int32_t PARTICLE_SLOTS = 1024;
constexpr int32_t PARTICLE_WORDS = PARTICLE_SLOTS / 64; // of the live-slot bitmap
constexpr int32_t CHARGE_SLOTS = 8;
constexpr int32_t SHOT_SLOTS = 256;
constexpr int32_t ENEMY_SLOTS = 64;
constexpr int32_t EXPLOSION_SLOTS = 64;
constexpr int32_t DEATH_WIPE_START = 120; // frames of a lost ship's death before the closing wipe

// The pools are rings whose next slot is advanced with & (SLOTS - 1): each size a power of two.
constexpr bool is_power_of_two(int32_t n) { return n > 0 && (n & (n - 1)) == 0; }
static_assert(is_power_of_two(PARTICLE_SLOTS) && is_power_of_two(CHARGE_SLOTS) && is_power_of_two(SHOT_SLOTS) &&
                  is_power_of_two(ENEMY_SLOTS) && is_power_of_two(EXPLOSION_SLOTS),
              "a ring pool's size is a power of two");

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
    uint64_t particle_live[PARTICLE_WORDS]; // bit i set while slot i is alive: a frame visits only those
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
inline uint64_t (&g_particle_live)[PARTICLE_WORDS] = g_battle.particle_live;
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
