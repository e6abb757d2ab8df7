// The ranking and settings files SCORE.DAT and CONFIG.DAT: loading, the ranking insertion, the date stamp.
#pragma once
#include <stdint.h>
#include <time.h>
#include "game/state/state.h"

void load_saved_data(void);
void record_score(void);
void save_config(void);
const char *month_abbrev(int32_t month);

// The clock and its conversion to local time, replaceable so that the date
// stamp can be tested. Defaults: time() and localtime().
extern time_t (*g_save_clock)(time_t *);
extern struct tm *(*g_save_localtime)(const time_t *);
