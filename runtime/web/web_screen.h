// The shown frame as RGBA bytes for the page's canvas.
#pragma once
#include <stdint.h>

// Composes the shown frame into a static 240 x 320 x 4 RGBA buffer and returns it.
const uint8_t *web_compose_rgba(void);
