// Hoppers: jump along the sea floor, launching two homing shots at the top of every jump.
#include "game/battle/battle.h"
#include "game/host/zol.h"
#include "game/state/arith.h"

// Cycles a hopper through take-off, flight and rest, with the phase kept in param. The timer is
// the upward speed in flight and a countdown at rest; state marks that this jump's shots are out.
// Take-off runs straight on into the first flight pass.
enum HopperPhase : int32_t {
    HOPPER_TAKE_OFF = 0,
    HOPPER_AIRBORNE = 1,
    HOPPER_RESTING = 2,
};

constexpr int32_t HOP_SPEED = 512;
constexpr int32_t HOP_GRAVITY = 16;
constexpr int32_t REST_PASSES = 80;

static int32_t run_hopper(Actor *e, int32_t dir) {
    if (has_left_screen(e, dir)) {
        add_level_timer(100);
        return 0;
    }
    if (e->param == HOPPER_TAKE_OFF) {
        zol_eff(ZOL_EFF_HOPPER);
        e->param = HOPPER_AIRBORNE;
        e->timer = HOP_SPEED;
        e->state = 0;
        e->u += 16;
    }
    if (e->param == HOPPER_AIRBORNE) {
        e->fy = wrap_sub(e->fy, e->timer);
        e->timer -= HOP_GRAVITY;
        e->fx = wrap_add(e->fx, dir * 256);
        // The floor is tested only while falling, or a hopper would land as it takes off. Speed
        // goes below 0 on pass 33, after rising 33 pixels.
        if (e->timer < 0) {
            if (e->state == 0) {
                e->state = 1;
                // Headings a quarter and three quarters of the 628-unit turn point opposite ways.
                spawn_shot(SHOT_HOMING, e->x + 16, e->y + 4, 157, 0, 0);
                spawn_shot(SHOT_HOMING, e->x - 8, e->y + 4, 471, 0, 0);
            }
            if (e->y >= HOPPER_FLOOR_Y) {
                e->y = HOPPER_FLOOR_Y;
                // The sweep recomputes y from fy, so both are set.
                e->fy = HOPPER_FLOOR_Y * 256;
                e->param = HOPPER_RESTING;
                e->u -= 16;
                e->timer = REST_PASSES;
            }
        }
    } else if (e->param == HOPPER_RESTING) {
        if (e->timer != 0) {
            e->timer -= 1;
        } else {
            e->param = HOPPER_TAKE_OFF;
        }
    }
    return 1;
}

int32_t hopper_west_behaviour(Actor *e) { return run_hopper(e, -1); }
int32_t hopper_east_behaviour(Actor *e) { return run_hopper(e, +1); }
