// Aiming a depth charge: where the ship must stand, and when to release, to hit a target.
#pragma once
#include <stdint.h>

// Release on the frame `release` frames from now with the ship at `ship_x`.
struct Intercept {
    int32_t release;
    int32_t ship_x;
};

// Up to max intercepts of the submarines and torpedoes now in the water,
// found by extrapolating their straight courses; the replay decides whether they hit.
int32_t find_intercepts(Intercept *out, int32_t max, int32_t horizon);
