// The constant tables behind the trigonometry and direction operations.
#pragma once
#include <stdint.h>

constexpr int32_t RT_QUARTER = 157;      // angle steps in a quarter turn (628 / 4)
constexpr int32_t RT_OCTANT_BOUNDS = 78; // step boundaries below the eighth of a turn

extern const int16_t kQuarterSine[RT_QUARTER + 1];
extern const uint32_t kOctantBounds[RT_OCTANT_BOUNDS];
