// Battles for the server's tests and the verifier's benchmark: distinct, finished and truly scored replays made quickly by
// playing the game itself, each from its own seed.
#pragma once
#include <stdint.h>
#include <vector>
#include "runtime/replay/replay.h"

// A battle steered and fired at random until it ends; its replay holds the score and level it
// really ended with.
Replay made_battle(uint64_t seed);
std::vector<uint8_t> made_battle_bytes(uint64_t seed);
// A battle of at least the given frames, the ship kept alive by going back and steering another
// way, then played on until it is lost: a long battle at the highest levels.
Replay made_long_battle(uint64_t seed, size_t frames);
