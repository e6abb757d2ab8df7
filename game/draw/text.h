// Bitmap text on either layer and the status line.
#pragma once
#include <stdint.h>

void put_text(int32_t x, int32_t y, const char *format, ...) __attribute__((format(printf, 3, 4)));
void put_text_bg(int32_t x, int32_t y, const char *format, ...) __attribute__((format(printf, 3, 4)));
// A text drawn as it stands, for one built without formatting (as put_text with "%s" draws it).
void put_chars(int32_t x, int32_t y, const char *text);
void draw_status(void);
