// The web player's finished battles: the shared recorder watching every frame of real play.
#pragma once
#include <stdint.h>

// Around each frame of real play, with the panel given to it.
void web_record_before(int32_t pressed, int32_t x, int32_t y);
void web_record_after(void);
