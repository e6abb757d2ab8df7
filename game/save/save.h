// The ranking and settings files SCORE.DAT and CONFIG.DAT: loading, the ranking insertion, the date stamp.
#pragma once
#include <stdint.h>
#include <time.h>
#include "game/state/state.h"

void load_saved_data(void);
void record_score(void);
// Marks the battle now beginning as the one record_score will rank, so that the same battle
// finishing again (a state restored, frames run twice) replaces its row instead of adding one.
void note_battle_start(void);
// Forgets the battles ranked so far: the module starts afresh (zol_init).
void forget_ranked_battles(void);
// The moment (g_loops) the last battle began, part of the game's state.
extern uint32_t g_battle_began;
void save_config(void);
const char *month_abbrev(int32_t month);

// The clock and its conversion to local time, replaceable so that the date
// stamp can be tested. Defaults: time() and localtime().
extern time_t (*g_save_clock)(time_t *);
extern struct tm *(*g_save_localtime)(const time_t *);
