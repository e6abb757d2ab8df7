// The battle's sea backdrop and the menu screens' pattern background.
#include "game/draw/backdrop.h"
#include "game/host/zol.h"

// Paints the background layer: a sea scene of colour bands and tile rows, or one repeated pattern.
void draw_backdrop(void) {
    zol_clear(16);
    for (int32_t i = 0; i < 6; i++) {
        // Colour 6 at the top down to 1 for the band at y 60.
        zol_boxfBG(0, 12 * i, ZOL_SCREEN_W, 12 * i + 12, 6 - i);
    }
    for (int32_t x = 0; x < ZOL_SCREEN_W; x += 8) {
        // Stops short of 304 because the last two rows use other tiles.
        for (int32_t y = 112; y < 304; y += 8) {
            zol_putBG(0, 184, 72, 8, 8, x, y);
        }
    }
    for (int32_t x = 0; x < ZOL_SCREEN_W; x += 8) {
        zol_putBG(0, 192, 72, 8, 8, x, 304);
    }
    for (int32_t x = 0; x < ZOL_SCREEN_W; x += 8) {
        zol_putBG(0, 200, 72, 8, 8, x, 312);
    }
}

void fill_background(void) {
    for (int32_t x = 0; x < ZOL_SCREEN_W; x += 16) {
        for (int32_t y = 0; y < ZOL_SCREEN_H; y += 16) {
            zol_putBG(0, 184, 112, 16, 16, x, y);
        }
    }
}
