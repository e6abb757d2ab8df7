// The search for a demo play: chooses, decision by decision, where to steer and when to release.
#pragma once
#include <stdint.h>
#include <vector>

// What a finished search found, counted over the whole demo play.
struct SearchResult {
    std::vector<int16_t> inputs; // one demo entry per battle frame
    int32_t alive;               // 1 when the ship lives through every frame
    int32_t hits, misses, drops;
    int32_t enemies_destroyed, enemies_met; // enemies sunk or shot down, and all that appeared
    int32_t final_level;
    int32_t decisions, backtracks, frames_simulated;
};

SearchResult search_demo(void);
