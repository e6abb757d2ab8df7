// Starting a battle from outside the scene flow, for a replay: a write entry of the static library.
#pragma once
#include <stdint.h>

// What a battle's course depends on besides its input: the four settings and the high score
// its status line shows.
struct BattleStart {
    int32_t sound, input, guide, quick_retry;
    uint32_t hiscore;
};

// Sets the game up as the get-ready screen leaves it after GAME START: the settings and high
// score as given, score 0, no attract sequence, the host muted as the sound setting says, the sea
// backdrop drawn and the battle block reset (which restarts the random sequence). The battle's
// first frame is the next frame. Call between frames, after the module has been started.
void start_battle(const BattleStart *start);
