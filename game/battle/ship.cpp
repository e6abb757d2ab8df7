// The player's ship: picture and bobbing, steering, and the move with its wake.
#include "game/battle/battle.h"
#include "game/host/zol.h"

// Draws and bobs the ship, turns a target column into a bounded step, and applies a step with its
// wake. move_ship adds what it is given unchecked, so the screen limits hold only for steps from
// steer_ship. Once a shot hit sets g_death to 1, update_ship counts it up instead of drawing, so
// the explosion comes once.
void update_ship(void) {
    if (g_death != 0) {
        if (g_death == 1) {
            spawn_explosion(g_ship_x - 12, g_ship_y - 16);
            zol_eff(ZOL_EFF_SHIP_LOST);
        }
        g_death += 1;
        return;
    }
    zol_putSP(0, SHIP_W * g_ship_dir, 80, SHIP_W, SHIP_H, g_ship_x, g_ship_y);
    g_bob = (g_bob + 1) % 32;
    // Two moves down and two up cancel out over 32 frames, so bobbing causes no drift.
    if (g_bob == 7 || g_bob == 15) {
        g_ship_y += 1;
    } else if (g_bob == 23 || g_bob == 31) {
        g_ship_y -= 1;
    }
}

int32_t steer_ship(int32_t target_x) {
    int32_t step = target_x - (g_ship_x + 12);
    if (step < -SHIP_MAX_STEP) {
        step = -SHIP_MAX_STEP;
    } else if (step > SHIP_MAX_STEP) {
        step = SHIP_MAX_STEP;
    }
    // Applied after the speed limit: at x 1, a step of -2 becomes -1.
    if (g_ship_x + step < 0) {
        step = -g_ship_x;
    } else if (g_ship_x + step > SHIP_MAX_X) {
        step = SHIP_MAX_X - g_ship_x;
    }
    return step;
}

// The wake trails from the stern, the end opposite to the heading.
void move_ship(int32_t step) {
    g_ship_x += step;
    if (step < 0) {
        g_ship_dir = 0;
        for (int32_t i = 0; i < -step; i++) {
            const int32_t r1 = zol_rand();
            const int32_t r2 = zol_rand();
            spawn_particle(3, g_ship_x + 22, g_ship_y + 16, r2 % 1024, -(r1 % 512));
        }
    } else {
        g_ship_dir = 1;
        for (int32_t i = 0; i < step; i++) {
            const int32_t r1 = zol_rand();
            const int32_t r2 = zol_rand();
            spawn_particle(3, g_ship_x + 2, g_ship_y + 16, -(r2 % 1024), -(r1 % 512));
        }
    }
    zol_eff(step > 2 || step < -2 ? ZOL_EFF_SHIP_FAST : ZOL_EFF_TICK);
}
