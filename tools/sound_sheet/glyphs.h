// Digits for the sheet's labels: 3 x 5 cells, drawn at any scale.
#pragma once
#include <stdint.h>

// Rows of digit d (0-9), top first; bit 2 is the left column.
const uint8_t *digit_rows(int32_t d);
