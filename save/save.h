// The ranking and settings records and their files SCORE.DAT and CONFIG.DAT.
#pragma once
#include <stdint.h>
#include <time.h>

struct Config {
    int32_t sound;
    int32_t input;
    int32_t guide;
    int32_t quick_retry;
};

struct RankEntry {
    char date[12];
    int32_t level;
    uint32_t score;
};

static_assert(sizeof(Config) == 16, "CONFIG.DAT is 16 bytes");
static_assert(sizeof(RankEntry) == 20, "a ranking row is 20 bytes");

constexpr int32_t RANK_ROWS = 16;

extern Config g_config;
extern RankEntry g_ranking[RANK_ROWS];

void load_saved_data(void);
void record_score(void);
void save_config(void);
const char *month_abbrev(int32_t month);

// The clock and its conversion to local time, replaceable so that the date
// stamp can be tested. Defaults: time() and localtime().
extern time_t (*g_save_clock)(time_t *);
extern struct tm *(*g_save_localtime)(const time_t *);
