// One battle frame: input, level, spawns, sweeps, steering, drop, death, demo overlay, status.
#include "game/battle/battle.h"
#include "game/draw/backdrop.h"
#include "game/draw/text.h"
#include "game/host/zol.h"
#include "game/save/save.h"
#include "game/state/arith.h"
#include "game/state/scene_id.h"
#include "game/state/touch_state.h"

constexpr int32_t SPAWN_PERIOD = 100;
constexpr int32_t GAUGE_MAX_ICONS = 29;
constexpr int32_t DEATH_END = 182;
constexpr int32_t DEMO_WIPE_START = 1200;

// This frame's touch: whether it is held, and the x the ship steers towards.
struct BattleInput {
    int32_t pressed;
    int32_t target_x;
};

static int32_t limit_to_screen(int32_t x) { return x < 0 ? 0 : x > ZOL_SCREEN_W - 1 ? ZOL_SCREEN_W - 1 : x; }

int32_t demo_entry(int32_t n) {
    // Counted in 64 bits: n + 1 must not overflow for the largest n.
    if (g_demo == nullptr || n < 0 || 2 * ((int64_t)n + 1) > g_demo_size) {
        return 0;
    }
    return (int16_t)(g_demo[2 * n] | g_demo[2 * n + 1] << 8);
}

// Demo entry v holds the touch at target x v - 1; 0 is no touch.
static BattleInput read_demo_input(void) {
    const int32_t v = demo_entry(g_frame);
    if (v == 0) {
        return {0, 0};
    }
    return {1, limit_to_screen(v - 1)};
}

// SLIDE moves a cursor by the finger's travel, starting from the ship's
// centre; POINT steers towards the finger itself.
static BattleInput read_touch_input(void) {
    TouchState t = {};
    zol_touch(&t.pressed, &t.x, &t.y, &t.dx, &t.dy);
    BattleInput in = {t.pressed != 0, 0};
    if (g_config.input != 0) {
        if (in.pressed) {
            g_slide_x = wrap_add(g_slide_x, t.dx);
            in.target_x = limit_to_screen(g_slide_x);
        } else {
            g_slide_x = g_ship_x + 12;
        }
    } else if (in.pressed) {
        in.target_x = limit_to_screen(t.x);
    }
    return in;
}

static void spawn_sky_particle(void) {
    const int32_t r1 = zol_rand();
    const int32_t r2 = zol_rand();
    const int32_t r3 = zol_rand();
    spawn_particle(4, r3 % ZOL_SCREEN_W, r2 % 80, 0, r1 % 80);
}

static void draw_bonus_gauge(void) {
    int32_t icons = hit_margin();
    if (icons > GAUGE_MAX_ICONS) {
        icons = GAUGE_MAX_ICONS;
    }
    for (int32_t i = 0; i < icons; i++) {
        zol_putSP(0, 224, 72, 8, 8, 4 + 8 * i, 308);
    }
}

static void draw_waves(void) {
    const int32_t u = 152 + 8 * ((g_frame / 8) % 4);
    for (int32_t i = 0; i < 30; i++) {
        zol_putSP(0, u, 72, 8, 8, 8 * i, 104);
    }
}

// A death in the demo play ends it like its closing wipe does, so the last
// game's score is not entered into the ranking a second time.
static void run_death_sequence(void) {
    if (g_death % 40 > 20) {
        put_text(84, 156, "GAME OVER");
    }
    if (g_death > DEATH_WIPE_START) {
        draw_wipe((g_death - DEATH_WIPE_START) / 2);
    }
    if (g_death == DEATH_END) {
        if (g_attract != 0) {
            g_scene = SCENE_ATTRACT_START;
        } else {
            record_score();
            g_scene = SCENE_RESULT;
        }
        g_frame = 0;
    }
}

static void run_demo_overlay(void) {
    if (g_frame % 40 > 20) {
        put_text(84, 148, "DEMO PLAY");
        put_text(64, 168, "TOUCH TO START");
    }
    if (g_frame > DEMO_WIPE_START) {
        draw_wipe((g_frame - DEMO_WIPE_START) / 2);
    }
    if (g_frame == DEMO_FRAMES) {
        g_scene = SCENE_ATTRACT_START;
        g_frame = 0;
    }
}

int32_t scene_battle(void) {
    const BattleInput in = g_attract != 0 ? read_demo_input() : read_touch_input();
    g_frame += 1;
    step_level();
    if (g_frame % SPAWN_PERIOD == 0) {
        run_spawn_schedule();
    }
    spawn_sky_particle();
    draw_bonus_gauge();
    update_particles();
    update_ship();
    draw_waves();
    update_charges();
    update_explosions();
    update_shots();
    update_enemies();

    int32_t step = 0;
    if (in.pressed) {
        if (g_config.guide != 0) {
            zol_lineSP(in.target_x, 0, in.target_x, ZOL_SCREEN_H, 60);
        }
        step = steer_ship(in.target_x);
    }
    if (g_death == 0 && step != 0) {
        move_ship(step);
    }
    if (g_death == 0 && g_touch_held != 0 && !in.pressed) {
        drop_charge(g_ship_x + CHARGE_DROP_DX, g_ship_y + CHARGE_DROP_DY);
    }
    g_touch_held = in.pressed;

    if (g_death != 0) {
        run_death_sequence();
    }
    if (g_attract != 0) {
        run_demo_overlay();
    }
    draw_status();
    return 0;
}
