// The shown frame scaled by a whole number into an image of the window's size, for renderers that
// draw with the processor: one copy at the output's size costs far less than their own scaling.
#pragma once
#include <stdint.h>
#include "runtime/frontend/viewport.h"

// Writes the RT_SCREEN_W x RT_SCREEN_H frame of r, g, b bytes into out, w x h pixels of
// 0xFFRRGGBB (pitch bytes a row), each screen pixel a view.scale square with its top left at
// (view.x, view.y); every pixel outside the picture is black. Parts off the image are skipped.
void scale_frame(const uint8_t *rgb, const Viewport &view, uint32_t *out, int32_t w, int32_t h, int32_t pitch);
