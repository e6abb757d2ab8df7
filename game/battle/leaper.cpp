// Leapers: swim, rise, leap out of the water in an arc and fall back in, trailing bubbles.
#include "game/battle/battle.h"
#include "game/host/zol.h"
#include "game/state/arith.h"

// How a stage counts its passes towards its end.
enum StageCount : int32_t {
    COUNT_DOWN,      // timer falls to 0
    COUNT_8,         // timer wraps after 8 passes
    COUNT_8_HIGH,    // as COUNT_8, and only ends high enough above the sea
    COUNT_16,        // timer wraps after 16 passes
    COUNT_SUBMERGED, // counts passes below the surface until extra
    COUNT_NONE,      // never ends
};

struct LeaperStage {
    int32_t bubble_vy; // bubble vertical speed before the drawn -32..31
    int32_t move_fy;   // vertical move per pass
    StageCount count;
};

static const LeaperStage LEAPER_STAGES[] = {
    // bubble_vy  move_fy  count
    {0, 0, COUNT_DOWN},           // 0 swim
    {80, -144, COUNT_8},          // 1 rise
    {160, -208, COUNT_8},         // 2 rise
    {240, -272, COUNT_8},         // 3 rise
    {320, -336, COUNT_8_HIGH},    // 4 rise
    {0, -64, COUNT_8},            // 5 top
    {0, 16, COUNT_16},            // 6 turn
    {-200, 300, COUNT_SUBMERGED}, // 7 fall
    {0, 0, COUNT_NONE},           // 8 swim on
};
constexpr int32_t LEAPER_STAGE_COUNT = sizeof LEAPER_STAGES / sizeof LEAPER_STAGES[0];

constexpr int32_t LEAP_HEIGHT_Y = 64;
constexpr int32_t SPLASH_PARTICLES = 64;

enum LeaperPhase : int32_t {
    LEAPER_UNDER_WATER = 0,
    LEAPER_IN_AIR = 1,
    LEAPER_BACK_IN = 2,
};

static bool stage_ends(Actor *e, StageCount count) {
    switch (count) {
    case COUNT_DOWN: e->timer = wrap_sub(e->timer, 1); return e->timer == 0;
    case COUNT_8: e->timer = (e->timer + 1) % 8; return e->timer == 0;
    case COUNT_8_HIGH: e->timer = (e->timer + 1) % 8; return e->timer == 0 && e->y < LEAP_HEIGHT_Y;
    case COUNT_16: e->timer = (e->timer + 1) % 16; return e->timer == 0;
    case COUNT_SUBMERGED:
        if (e->y > SURFACE_Y) {
            e->timer = wrap_add(e->timer, 1);
        }
        return e->timer == e->extra;
    case COUNT_NONE: return false;
    }
    return false;
}

static void splash_through_surface(Actor *e, int32_t next_phase) {
    spawn_splash(SPLASH_PARTICLES, e->x + 8, e->y + 8);
    zol_eff(ZOL_EFF_LEAPER);
    e->phase = next_phase;
}

// dir is -1 westbound, +1 eastbound; base_u is the cell of stage 0.
static int32_t run_leaper(Actor *e, int32_t dir, int32_t base_u) {
    if (has_left_screen(e, dir)) {
        add_level_timer(30);
        return 0;
    }
    if (e->phase == LEAPER_UNDER_WATER && e->y < SURFACE_Y) {
        splash_through_surface(e, LEAPER_IN_AIR);
    }
    if (e->phase == LEAPER_IN_AIR && e->y > SURFACE_Y) {
        splash_through_surface(e, LEAPER_BACK_IN);
    }
    e->fx = wrap_add(e->fx, dir * (e->param + 256));

    if (e->state < 0 || e->state >= LEAPER_STAGE_COUNT) {
        return 1;
    }
    const LeaperStage &stage = LEAPER_STAGES[e->state];
    const int32_t r1 = zol_rand();
    const int32_t r2 = zol_rand();
    spawn_particle(0, e->x + 8, e->y + 8, -dir * (r2 % 256), stage.bubble_vy + (r1 % 64) - 32);
    e->fy = wrap_add(e->fy, stage.move_fy);
    if (!stage_ends(e, stage.count)) {
        return 1;
    }
    e->state += 1;
    if (e->state == 7) {
        e->u += 16;
        e->extra = (zol_rand() % 64) + 16;
    } else if (e->state == 8) {
        e->u = base_u;
    } else {
        e->u += 16;
    }
    return 1;
}

int32_t leaper_west_behaviour(Actor *e) { return run_leaper(e, -1, 0); }
int32_t leaper_east_behaviour(Actor *e) { return run_leaper(e, +1, 128); }
