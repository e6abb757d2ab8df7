// The demo play run in-process: one battle frame per input, with snapshots to branch from.
#pragma once
#include <stdint.h>
#include "game/battle/battle.h"
#include "game/state/demo_input.h"

// Everything a demo battle frame reads or changes: the battle block and the random sequence.
struct BattleSnapshot {
    BattleBlock battle;
    uint64_t rand_state;
};

// Starts a demo battle as the title scene does: runtime reset, recording off, fresh battle.
void replay_begin(void);
// Runs the battle frame that starts with the current g_frame on demo input v (0 or 1..240).
void replay_frame(int16_t v);
void replay_save(BattleSnapshot *s);
void replay_restore(const BattleSnapshot *s);
