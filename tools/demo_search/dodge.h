// Steering clear of enemy shots: where the ship may stand while shots cross its waterline.
#pragma once
#include <stdint.h>

// The ship x to steer to this frame: towards home_x as far as the way is clear
// of shots that reach the ship soon, or out of their way if it stands in one.
int32_t dodge_target(int32_t home_x);
