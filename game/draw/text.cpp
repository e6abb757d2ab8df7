// Bitmap text: formatted into a bounded buffer, one 8 x 8 font cell per byte.
#include "game/draw/text.h"
#include <stdarg.h>
#include <stdio.h>
#include "game/host/zol.h"

using PutFn = void (*)(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t);

static void draw_cells(PutFn put, int32_t x, int32_t y, const char *text) {
    for (const unsigned char *b = (const unsigned char *)text; *b != 0; b++) {
        // Codes from 32 come first in the font; 0..31 sit in its fourth row,
        // and 128..255 reuse the cells of the byte 128 lower.
        int32_t cell = (*b - 32) & 127;
        put(0, 8 * (cell % 32), 8 * (cell / 32), 8, 8, x, y);
        x = (int32_t)((uint32_t)x + 8);
    }
}

static void draw_text(PutFn put, int32_t x, int32_t y, const char *format, va_list args) {
    char text[256];
    vsnprintf(text, sizeof text, format, args);
    draw_cells(put, x, y, text);
}

void put_chars(int32_t x, int32_t y, const char *text) { draw_cells(zol_putSP, x, y, text); }

void put_text(int32_t x, int32_t y, const char *format, ...) {
    va_list args;
    va_start(args, format);
    draw_text(zol_putSP, x, y, format, args);
    va_end(args);
}

void put_text_bg(int32_t x, int32_t y, const char *format, ...) {
    va_list args;
    va_start(args, format);
    draw_text(zol_putBG2, x, y, format, args);
    va_end(args);
}
