// The demo input's length: one signed 16-bit value for every frame of the demo play.
#pragma once
#include <stdint.h>

constexpr int32_t DEMO_FRAMES = 1262;
constexpr int32_t DEMO_BYTES = 2 * DEMO_FRAMES;
