// A generated session that passes every screen: the input it chose each frame, and the game it drove.
#pragma once
#include <deque>
#include <stdint.h>
#include <string>
#include <vector>
#include "tests/support/test_random.h"

struct TourInput {
    int32_t pressed, x, y;
    int32_t pause; // the host starts a pause before this frame
};

// The sound choice, the whole attract sequence with its demo play, the
// configuration (quick retry on), the ranking, a game paused and resumed and
// then lost, its quick retry left by the pause's RESET, and the attract
// sequence again into its demo play. In the battles the touches are drawn
// from a fixed sequence. Chooses each frame's input from the game's state.
class Tour {
public:
    explicit Tour(uint64_t seed) : random_(seed) {}
    TourInput next(void);
    bool done(void) const;

private:
    void tap(int32_t x, int32_t y);
    TourInput battle_touch(void);

    TestRandom random_;
    std::deque<TourInput> queued_;
    int32_t scene_ = -1, in_scene_ = 0;
    int32_t attract_starts_ = 0, menu_visits_ = 0, games_ = 0;
    int32_t hold_ = 0, hold_x_ = 0, hold_y_ = 0, rest_ = 0;
    bool paused_this_game_ = false;
};

// The fixture's demo input: the ship sweeps the sea and drops a charge every 28 frames.
std::vector<int16_t> tour_demo(void);
