// The ten digits as 3 x 5 bit rows.
#include "tools/sound_sheet/glyphs.h"

// Digit patterns looked up by value; digit_rows gives anything outside 0 to 9 the rows of 0,
// keeping the index in bounds.
static const uint8_t kDigits[10][5] = {
    {7, 5, 5, 5, 7},
    {2, 6, 2, 2, 7},
    {7, 1, 7, 4, 7},
    {7, 1, 3, 1, 7},
    {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7},
    {7, 1, 2, 2, 2},
    {7, 5, 7, 5, 7},
    {7, 5, 7, 1, 7},
};

const uint8_t *digit_rows(int32_t d) { return kDigits[d < 0 || d > 9 ? 0 : d]; }
