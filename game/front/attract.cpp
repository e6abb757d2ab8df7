// The start of the attract sequence and the logo with its sweeping highlight.
#include "game/battle/battle.h"
#include "game/front/front.h"
#include "game/host/zol.h"

// Starts the attract sequence, then shows the logo. Both scenes advance by adding one to g_scene,
// so they rely on the order of the scene numbers.
constexpr int32_t LOGO_Y = 136;
constexpr int32_t LOGO_LAST_FRAME = 121;
constexpr int32_t LOGO_SWEEP_FRAMES = 32;

int32_t scene_attract_start(void) {
    g_frame = 0;
    zol_effstopA();
    zol_bstop();
    zol_eff(ZOL_EFF_ATTRACT);
    zol_clear(5);
    g_scene += 1;
    g_attract = 1;
    return 0;
}

int32_t scene_logo(void) {
    int32_t f = g_frame;
    zol_putSP(0, 0, 24, ZOL_SCREEN_W, 48, 0, LOGO_Y);
    if (f < LOGO_SWEEP_FRAMES) {
        // The strip moves its own width each frame: frame 5 covers x 40 to 47.
        zol_putSPM(0, 8 * f, 24, 8, 48, 8 * f, LOGO_Y, 255);
    }
    g_frame += 1;
    if (f >= LOGO_LAST_FRAME) {
        g_scene += 1;
    }
    return 0;
}
