// A read-only view of the game for front ends: the scene, the score and the settings they show or act on.
#pragma once
#include <stdint.h>

struct GameView {
    int32_t scene, attract, level, input, sound;
    uint32_t score, hiscore;
    uint32_t frame;
    int32_t guide, quick_retry; // the other two settings, for a replay's start
    int32_t closing;            // a lost battle's closing wipe has begun over its picture
};

// Copies the module's current values into *out; reads only, changes nothing.
void read_game_view(GameView *out);
