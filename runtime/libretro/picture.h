// The frame handed to the frontend: the runtime's picture in XRGB8888, with the pad's cursor over it.
#pragma once
#include <stdint.h>

// The shown frame of the runtime core, 0x00RRGGBB per pixel, RT_SCREEN_W pixels a row.
void picture_compose(uint32_t *pixels);

// The virtual finger's cursor centred on (x, y): a small cross, white with a dark edge, with a
// filled middle while the finger is down. Clipped to the screen.
void picture_draw_cursor(uint32_t *pixels, int32_t x, int32_t y, int32_t pressed);
