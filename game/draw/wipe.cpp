// The tile wipe: one of 32 tiles stamped over the whole sprite layer.
#include "game/draw/backdrop.h"
#include "game/host/zol.h"

void draw_wipe(int32_t step) {
    int32_t u = 16 * (step % 16);
    int32_t v = 184 + 16 * (step / 16);
    for (int32_t x = 0; x < ZOL_SCREEN_W; x += 16) {
        for (int32_t y = 0; y < ZOL_SCREEN_H; y += 16) {
            zol_putSP(0, u, v, 16, 16, x, y);
        }
    }
}
