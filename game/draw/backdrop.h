// Whole-screen fills from sheet 0: the sea backdrop, the pattern and the wipes.
#pragma once
#include <stdint.h>

void draw_backdrop(void);
void draw_wipe(int32_t step);
void fill_background(void);
