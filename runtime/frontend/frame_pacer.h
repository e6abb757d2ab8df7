// Fixed game steps (RT_FRAME_RATE a second) from a free-running tick counter, without drift and with a cap after a stall.
#pragma once
#include <stdint.h>
#include "runtime/core/runtime.h"

constexpr uint32_t PACER_RATE = RT_FRAME_RATE; // game frames per second
constexpr uint32_t PACER_MAX_BURST = 3;        // frames run at most in one go after a stall

struct FramePacer {
    uint64_t freq; // clock ticks per second
    uint64_t last; // clock reading at the previous call
    uint64_t owed; // elapsed time not yet turned into frames, in ticks x PACER_RATE
};

// Starts the pacer at clock reading now; the first frame falls due at once.
void pacer_start(FramePacer *pacer, uint64_t freq, uint64_t now);

// How many game frames to run now (0 to PACER_MAX_BURST). Time beyond the cap is dropped, so a
// stall costs a few frames of catch-up and then the game goes on at its normal pace.
uint32_t pacer_due(FramePacer *pacer, uint64_t now);

// Ticks from clock reading now until the next frame falls due (0 when one is due already);
// for sleeping between frames, after time spent drawing.
uint64_t pacer_ticks_to_next(const FramePacer *pacer, uint64_t now);
