// The player's overlay, drawn into the frame after the game's layers are composed.
#include "runtime/sdl/overlay.h"
#include <stdio.h>
#include <string.h>
#include "runtime/core/runtime.h"

static void put(uint8_t *rgb, int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b) {
    if (x < 0 || y < 0 || x >= RT_SCREEN_W || y >= RT_SCREEN_H)
        return;
    uint8_t *p = &rgb[(static_cast<size_t>(y) * RT_SCREEN_W + x) * 3];
    p[0] = r, p[1] = g, p[2] = b;
}

// A 9 x 9 ring with a dot: 1 light, 2 dark edge.
// clang-format off
static const char kCursor[9][10] = {
    "..22222..",
    ".2111112.",
    "212222212",
    "212.2.212",
    "212212212",
    "212.2.212",
    "212222212",
    ".2111112.",
    "..22222..",
};
// clang-format on

void overlay_cursor(uint8_t *rgb, int32_t x, int32_t y) {
    for (int32_t j = 0; j < 9; ++j) {
        for (int32_t i = 0; i < 9; ++i) {
            const char c = kCursor[j][i];
            if (c == '1')
                put(rgb, x - 4 + i, y - 4 + j, 255, 255, 255);
            if (c == '2')
                put(rgb, x - 4 + i, y - 4 + j, 0, 0, 0);
        }
    }
}

void overlay_text(uint8_t *rgb, int32_t y, const char *text) {
    const int32_t n = static_cast<int32_t>(strlen(text));
    const int32_t left = (RT_SCREEN_W - n * 8) / 2;
    for (int32_t j = -3; j < 11; ++j) {
        for (int32_t i = -4; i < n * 8 + 4; ++i)
            put(rgb, left + i, y + j, 16, 16, 32);
    }
    // The game's font: 8 x 8 cells in sheet 0, 32 to a row from code 32; index 0 is no ink.
    const uint8_t *sheet = rt_sheet(0);
    if (!sheet)
        return;
    for (int32_t k = 0; k < n; ++k) {
        const int32_t code = static_cast<unsigned char>(text[k]);
        if (code < 32 || code > 127)
            continue;
        const int32_t u = (code - 32) % 32 * 8, v = (code - 32) / 32 * 8;
        for (int32_t j = 0; j < 8; ++j) {
            for (int32_t i = 0; i < 8; ++i) {
                if (sheet[(v + j) * RT_SHEET_SIZE + u + i] != 0)
                    put(rgb, left + k * 8 + i, y + j, 255, 255, 255);
            }
        }
    }
}

void overlay_level_text(int32_t volume, int32_t muted, char *text, size_t size) {
    if (muted) {
        snprintf(text, size, "SOUND MUTED");
    } else {
        snprintf(text, size, "VOLUME %d%%", volume);
    }
}
